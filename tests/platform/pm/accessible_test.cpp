// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's windows as the host's accessibility bridge sees them: a client's
// drawn text as rows named by the buttons beside them, and their change events.

#include "tests/platform/pm/controls_fixture.h"

#include "platform/pm/menu_item.h"

#include <QAccessible>

#include <map>
#include <string>
#include <vector>

namespace numora::pm::testing {
namespace {

// What the text client draws: text by baseline (layer y), all at x = 10.
std::map<LONG, std::string> Drawn;

MRESULT TextClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL update{};
        WinQueryUpdateRect(hwnd, &update);
        HPS hps = WinBeginPaint(hwnd, nullptr, nullptr);
        WinFillRect(hps, &update, CLR_WHITE);
        GpiSetColor(hps, CLR_BLACK);
        for (const auto& [y, text] : Drawn) {
            POINTL at{10, y};
            GpiCharStringAt(hps, &at, static_cast<LONG>(text.size()), text.c_str());
        }
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class Accessible : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        WinRegisterClass(LayerEnvironment::hab, "TextClient", TextClientProc, 0, 0);
        text = WinCreateWindow(client, "TextClient", nullptr, WS_VISIBLE, 0, 0, 380, 200, client,
                               HWND_TOP, 7, nullptr, nullptr);
        ASSERT_NE(text, nullptr);
        // Two labelled rows: Dec at the top, Hex below it; their texts stand left of them.
        dec = WinCreateWindow(text, WC_BUTTON, "~Dec", WS_VISIBLE | BS_PUSHBUTTON, 300, 150, 60, 24,
                              text, HWND_TOP, 111, nullptr, nullptr);
        hex = WinCreateWindow(text, WC_BUTTON, "~Hex", WS_VISIBLE | BS_PUSHBUTTON, 300, 120, 60, 24,
                              text, HWND_TOP, 112, nullptr, nullptr);
        Drawn = {{156, "255"}, {126, "FF"}, {40, "a note"}};
        Paint();
    }
    void TearDown() override {
        Drawn.clear();
        ControlTest::TearDown();
    }
    // Paints all of the client now, or only the band of one row.
    void Paint(const RECTL* band = nullptr) {
        Window* w = FromHandle(text);
        if (band)
            w->widget->repaint(ToHost(*w, *band));
        else
            w->widget->repaint();
    }
    QAccessibleInterface* Client() const {
        return QAccessible::queryAccessibleInterface(Widget(text));
    }
    // The names of the client's text rows, top to bottom.
    QStringList RowNames() const {
        QStringList names;
        QAccessibleInterface* c = Client();
        for (int i = 0; i < c->childCount(); ++i)
            if (QAccessibleInterface* r = c->child(i); r->role() == QAccessible::StaticText) {
                EXPECT_EQ(c->indexOfChild(r), i);
                EXPECT_EQ(r->parent(), c);
                names << r->text(QAccessible::Name);
            }
        return names;
    }

    HWND text = nullptr, dec = nullptr, hex = nullptr;
};

TEST_F(Accessible, DrawnTextBecomesRowsNamedByTheButtonsBesideThem) {
    QAccessibleInterface* c = Client();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->role(), QAccessible::Client);
    EXPECT_EQ(RowNames(), (QStringList{"Dec, 255", "Hex, FF", "a note"}));
    // Each row's text, and the client's, through the text interface.
    QAccessibleInterface* row = c->child(1);
    ASSERT_NE(row->textInterface(), nullptr);
    EXPECT_EQ(row->textInterface()->text(0, -1), QStringLiteral("FF"));
    EXPECT_EQ(c->textInterface()->text(0, -1), QStringLiteral("255\nFF\na note"));
    // It stands where its text is drawn: inside the client, left of its button.
    const QRect hexButton = QAccessible::queryAccessibleInterface(Widget(hex))->rect();
    EXPECT_TRUE(c->rect().contains(row->rect())) << row->rect().x() << "," << row->rect().y();
    EXPECT_LT(row->rect().right(), hexButton.left());
    EXPECT_GE(row->rect().bottom(), hexButton.top());
    EXPECT_LE(row->rect().top(), hexButton.bottom());
    // The buttons stay children of their own, after the rows.
    EXPECT_EQ(c->childCount(), 5);
    EXPECT_EQ(c->child(3)->role(), QAccessible::Button);
    EXPECT_EQ(c->child(3)->text(QAccessible::Name), QStringLiteral("Dec"));
}

// A paint of one row changes that row alone; a row whose text goes keeps its
// label and its interface. (That the change is announced, once, is read over
// AT-SPI by tests/ui/screen_reader_probe.py: without a bridge the host sends
// no events.)
TEST_F(Accessible, ARepaintedRowChangesAloneAndKeepsItsInterface) {
    QAccessibleInterface* hexRow = Client()->child(1);
    Drawn[126] = "FE";
    Drawn[156] = "254"; // drawn, but outside the band: the old text stays on the screen
    RECTL hexBand{5, 120, 295, 144};
    Paint(&hexBand);
    EXPECT_EQ(RowNames(), (QStringList{"Dec, 255", "Hex, FE", "a note"}));
    EXPECT_EQ(Client()->child(1), hexRow);

    Drawn.erase(156);
    Paint();
    EXPECT_EQ(RowNames(), (QStringList{"Dec", "Hex, FE", "a note"}));
    EXPECT_EQ(Client()->child(1), hexRow);
}

// A hidden row's button labels nothing; the rows go with their window.
TEST_F(Accessible, HiddenLabelsAndDestroyedWindowsLeaveNoRows) {
    WinShowWindow(hex, FALSE);
    Paint();
    EXPECT_EQ(RowNames(), (QStringList{"Dec, 255", "FF", "a note"}));
    QAccessible::Id id = QAccessible::uniqueId(Client()->child(0));
    ASSERT_NE(QAccessible::accessibleInterface(id), nullptr);
    WinDestroyWindow(text);
    text = nullptr;
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

// The frame's buttons, which show no text, are named from the layer's texts;
// the system menu's items are children of its button.
TEST_F(Accessible, FrameButtonsAndTheSystemMenuHaveNames) {
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON;
    HWND main = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "RecordingClient", "Numora", 0, nullptr,
                                   0, nullptr);
    ASSERT_NE(main, nullptr);
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(Widget(main));
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Numora"));
    QAccessibleInterface* sys =
        QAccessible::queryAccessibleInterface(Widget(WinWindowFromID(main, FID_SYSMENU)));
    QAccessibleInterface* min =
        QAccessible::queryAccessibleInterface(Widget(WinWindowFromID(main, FID_MINMAX)));
    ASSERT_TRUE(sys && min);
    EXPECT_EQ(sys->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(sys->text(QAccessible::Name), QStringLiteral("System menu"));
    EXPECT_EQ(min->role(), QAccessible::Button);
    EXPECT_EQ(min->text(QAccessible::Name), QStringLiteral("Minimize"));

    ASSERT_EQ(sys->childCount(), 1);
    QAccessibleInterface* menu = sys->child(0);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->parent(), sys);
    QStringList items;
    for (int i = 0; i < menu->childCount(); ++i)
        if (menu->child(i)->role() == QAccessible::MenuItem)
            items << menu->child(i)->text(QAccessible::Name);
    EXPECT_EQ(items, (QStringList{"Restore", "Move", "Size", "Minimize", "Font...", "Close"}));
    EXPECT_EQ(menu->child(0)->text(QAccessible::Accelerator), QStringLiteral("Alt+F5"));
    EXPECT_EQ(menu->indexOfChild(menu->child(2)), 2);
    WinDestroyWindow(main);
}

// Items that share an id are told apart: separators and the help item all have
// id 0, and the help item reads as the item it is, and does what it does.
TEST_F(Accessible, ItemsOfOneIdReadAsWhatTheyAre) {
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
    HWND main = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "RecordingClient", "Numora", 0, nullptr,
                                   0, nullptr);
    ASSERT_NE(main, nullptr);
    HWND sysmenu = WinWindowFromID(main, FID_SYSMENU);
    MENUITEM top{};
    WinSendMsg(sysmenu, MM_QUERYITEM,
               MPFROM2SHORT(SHORT1FROMMR(WinSendMsg(sysmenu, MM_ITEMIDFROMPOSITION, 0, 0)), FALSE),
               &top);
    AppendMenuItem(top.hwndSubMenu, MIS_SEPARATOR, 0, 0, nullptr, nullptr);
    AppendMenuItem(top.hwndSubMenu, MIS_HELP, 0, 0, nullptr, "~Help");
    AppendMenuItem(top.hwndSubMenu, MIS_SEPARATOR, 0, 0, nullptr, nullptr);

    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(Widget(sysmenu))->child(0);
    const int count = menu->childCount();
    ASSERT_GE(count, 3);
    EXPECT_EQ(menu->child(count - 3)->role(), QAccessible::Separator);
    QAccessibleInterface* help = menu->child(count - 2);
    EXPECT_EQ(help->role(), QAccessible::MenuItem);
    EXPECT_EQ(help->text(QAccessible::Name), QStringLiteral("Help"));
    EXPECT_EQ(menu->child(count - 1)->role(), QAccessible::Separator);

    help->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QMSG posted{};
    EXPECT_TRUE(WinPeekMsg(LayerEnvironment::hab, &posted, main, WM_HELP, WM_HELP, PM_REMOVE))
        << "the press asks for help";
    WinDestroyWindow(main);
}

} // namespace
} // namespace numora::pm::testing
