// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's keys and system menu, and presentation parameters with their inheritance.

#include "platform/pm/menu_item.h"
#include "pm_test_support.h"

#include "platform/pm/canvas.h"
#include "platform/pm/layer.h"
#include "platform/pm/window.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

using namespace pmtest;
using namespace numora::pm;

namespace {

// Drives a frame window with messages, key events and its own menus and dialogs, then checks the
// messages its client recorded, the pixels it drew and the fonts its windows report. FrameTest
// gives its tests a shown frame with a recording client and an empty log. An open menu or dialog
// keeps control until it closes, so a test first arms WhenMenuOpens or WhenFontDialogOpens, whose
// timer acts on it from inside, and then makes the request and pumps the queue. The log is shared,
// so tests clear it or allow for what earlier steps left in it.
constexpr ULONG MainFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                            FCF_DLGBORDER | FCF_TASKLIST | FCF_NOBYTEALIGN;

struct FrameTest : ::testing::Test {
    HWND frame = nullptr, client = nullptr;
    void SetUp() override {
        // The class has to be registered before WinCreateStdWindow can create a client of it by
        // name.
        RegisterRecordingClass("FrameClient");
        ULONG flags = MainFlags;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "FrameClient", "Frame", 0, nullptr, 1,
                                   &client);
        WinSetWindowPos(frame, nullptr, 50, 50, 300, 160, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        // Creating, placing and showing the frame leaves messages behind; the tests count from
        // here.
        Log().clear();
    }
    void TearDown() override {
        // Tolerates a frame that is already gone by the end of the test.
        if (WinIsWindow(Hab(), frame)) WinDestroyWindow(frame);
        Pump();
    }
    // Sends the key straight to the window, bypassing the host's focus and key events. Pump then
    // delivers what the handler posted, such as a request to open the menu.
    void Key(HWND to, USHORT fs, USHORT ch, USHORT vk) {
        WinSendMsg(to, WM_CHAR, MPFROMSHORT(fs), MPFROM2SHORT(ch, vk));
        Pump();
    }
    std::string Font(HWND w, ULONG fs = 0) {
        // A query that finds nothing returns 0, which becomes an empty string. With QPF_NOINHERIT
        // in fs, a font that the window merely inherits counts as nothing found.
        char buffer[64] = {};
        ULONG n = WinQueryPresParam(w, PP_FONTNAMESIZE, 0, nullptr, sizeof buffer, buffer, fs);
        return n ? std::string(buffer) : std::string();
    }
    void SetFont(HWND w, const char* value) {
        // The length includes the terminating zero. The cast is there because the parameter is not
        // declared const.
        WinSetPresParam(w, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(value) + 1),
                        const_cast<char*>(value));
    }
};

// The system menu as the program extends it: the pull-down of item 0.
HWND PullDown(HWND frame) {
    // Goes from position 0 to the item's ID, and from the ID to the item's data, which holds the
    // handle of the pull-down.
    HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU);
    USHORT id = SHORT1FROMMR(WinSendMsg(sysmenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr));
    MENUITEM top{};
    // FALSE limits the search to the system menu itself. The result is null when the item cannot
    // be queried.
    if (!WinSendMsg(sysmenu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &top)) return nullptr;
    return top.hwndSubMenu;
}

// Runs f on the host menu once it is open.
void WhenMenuOpens(std::function<void(QMenu*)> f) {
    // The open menu holds up the caller, so f has to run from a timer that fires inside the menu's
    // loop. It looks every 5 ms and acts the first time a menu is the active popup.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Stopped before f runs, because f may process events itself and the timer would then
            // call it a second time.
            timer->stop();
            // The timer is still emitting its signal here, so it may only be deleted later.
            timer->deleteLater();
            f(menu);
        }
    });
    timer->start();
}

// Opens the system menu and picks the item whose text starts with prefix (a submenu path
// separated by '/').
void ChooseFromSystemMenu(HWND frame, QString path) {
    WhenMenuOpens([path](QMenu* menu) {
        // "Buttons/Hex" becomes two parts: the first finds a submenu to go into, the second the
        // item to trigger.
        QStringList parts = path.split('/');
        for (int i = 0; i < parts.size(); ++i) {
            QAction* found = nullptr;
            // The ampersand that marks the shortcut letter is removed before comparing, so
            // "B&uttons" matches "Buttons". If several items match, the last one wins.
            for (QAction* a : menu->actions())
                if (a->text().remove('&').startsWith(parts[i])) found = a;
            if (!found) {
                ADD_FAILURE() << parts[i].toStdString();
                // Leaves the loop but not the function, so the menu is still closed below and the
                // test can go on after the failure.
                break;
            }
            if (i + 1 < parts.size()) {
                // The search continues in the submenu, which does not have to be open on the
                // screen for its items to be triggered.
                menu = found->menu();
                if (!menu) break;
            } else {
                found->trigger();
            }
        }
        // Triggering an action from code does not close the menu; closing it ends its loop and
        // lets Pump return.
        QApplication::activePopupWidget()->close();
    });
    // The request is posted and not sent, so the menu opens from within Pump, when the timer is
    // already running.
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(CMDSRC_ACCELERATOR, 0));
    Pump();
}

TEST_F(FrameTest, SystemMenuItemsSendCommandsToTheClient) {
    HWND pull = PullDown(frame);
    ASSERT_TRUE(pull);
    LONG standard = LONGFROMMR(WinSendMsg(pull, MM_QUERYITEMCOUNT, nullptr, nullptr));
    EXPECT_GE(standard, 5);
    // The submenu is a menu window of its own; its ID 150 is also the ID of the item that opens
    // it.
    HWND buttons = WinCreateWindow(frame, WC_MENU, nullptr, 0, 0, 0, 1, 1, frame, HWND_TOP, 150,
                                   nullptr, nullptr);
    AppendMenuItem(pull, MIS_SEPARATOR, 0, 0, nullptr, nullptr);
    AppendMenuItem(pull, MIS_TEXT, 0, 120, nullptr, "~About");
    // A help item reports with WM_HELP instead of WM_COMMAND, as the expected list below shows.
    AppendMenuItem(pull, MIS_HELP, 0, 0, nullptr, "~Help");
    AppendMenuItem(pull, MIS_SUBMENU, 0, 150, buttons, "B~uttons");
    AppendMenuItem(buttons, MIS_TEXT, MIA_CHECKED, 151, nullptr, "~Dec");
    AppendMenuItem(buttons, MIS_TEXT, MIA_CHECKED, 152, nullptr, "~Hex");

    // The last item is the submenu, found from the top menu with submenus included.
    MENUITEM q{};
    HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU);
    // Item 152 sits two levels down: TRUE includes the submenus and finds it, FALSE looks in the
    // top menu alone and does not.
    EXPECT_TRUE(WinSendMsg(sysmenu, MM_QUERYITEM, MPFROM2SHORT(152, TRUE), &q));
    EXPECT_FALSE(WinSendMsg(sysmenu, MM_QUERYITEM, MPFROM2SHORT(152, FALSE), &q));
    // mp2 names the attribute to change first and its new value second, so this unchecks 152. Item
    // 151 must stay checked.
    WinSendMsg(buttons, MM_SETITEMATTR, MPFROM2SHORT(152, TRUE), MPFROM2SHORT(MIA_CHECKED, 0));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(buttons, MM_QUERYITEMATTR, MPFROM2SHORT(152, TRUE),
                                      MPFROMSHORT(MIA_CHECKED))),
              0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(buttons, MM_QUERYITEMATTR, MPFROM2SHORT(151, TRUE),
                                      MPFROMSHORT(MIA_CHECKED))),
              MIA_CHECKED);

    ChooseFromSystemMenu(frame, "About");
    ChooseFromSystemMenu(frame, "Help");
    ChooseFromSystemMenu(frame, "Buttons/Hex");
    std::vector<std::pair<ULONG, USHORT>> got;
    // Other windows and other messages share the log; what is left after filtering keeps the order
    // in which the items were chosen.
    for (const Record& r : Log())
        if (r.hwnd == client && (r.msg == WM_COMMAND || r.msg == WM_HELP))
            got.emplace_back(r.msg, SHORT1FROMMP(r.mp1));
    EXPECT_EQ(got, (std::vector<std::pair<ULONG, USHORT>>{
                       {WM_COMMAND, 120}, {WM_HELP, 0}, {WM_COMMAND, 152}}));
    for (const Record& r : Log())
        if (r.hwnd == client && r.msg == WM_COMMAND) {
            // The source is the menu, although the request that opened the menu named an
            // accelerator.
            EXPECT_EQ(SHORT1FROMMP(r.mp2), CMDSRC_MENU);
        }
}

TEST_F(FrameTest, CloseFromTheMenuAndFromAltF4EndsTheLoop) {
    // Both ways run on the same frame, so WM_CLOSE must not destroy it, and the log grows to one
    // WM_CLOSE after the first round and two after the second.
    for (int way = 0; way < 2; ++way) {
        if (way == 0)
            ChooseFromSystemMenu(frame, "Close");
        else
            Key(client, KC_VIRTUALKEY | KC_ALT, 0, VK_F4); // travels from the client to the frame
        EXPECT_EQ(Messages(client, {WM_CLOSE}).size(), static_cast<size_t>(way + 1));
        QMSG q{};
        // WinGetMsg returns FALSE for WM_QUIT and takes it off the queue, so the second round
        // needs a new one to pass.
        EXPECT_FALSE(WinGetMsg(Hab(), &q, nullptr, 0, 0));
        EXPECT_EQ(q.msg, WM_QUIT);
    }
}

TEST_F(FrameTest, AltF9MinimisesAndShiftEscOpensTheSystemMenu) {
    Key(client, KC_VIRTUALKEY | KC_ALT, 0, VK_F9);
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
    // Back to normal size first, so that the menu is asked of a restored frame.
    WinSetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_RESTORE);

    bool opened = false;
    WhenMenuOpens([&](QMenu* menu) {
        opened = true;
        // Without this the menu would stay open and the Key call below would not return.
        menu->close();
    });
    Key(client, KC_VIRTUALKEY | KC_SHIFT | KC_CHAR, 27, VK_ESC);
    EXPECT_TRUE(opened);
}

// A child whose widget hands its keys to its own window and leaves them unaccepted, as an entry
// field does with the keys it does not edit with; the host then offers them to the parent too.
class ForwardingWidget : public QWidget {
  public:
    ForwardingWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        // A key that TranslateKey turns down sends no message.
        KeyMessage k;
        if (TranslateKey(e->key(), e->modifiers(), e->text(), false, false, 0, k))
            WinSendMsg(hwnd_, WM_CHAR, KeyMp1(k), KeyMp2(k));
        // An ignored key event goes on to the parent widget. The key can thus reach the client by
        // two roads, through the owner chain and through Qt, and that is the situation the test
        // needs.
        e->ignore();
    }

  private:
    HWND hwnd_;
};

// A popup menu is a top-level widget in Qt, so stacked menus show up here as a count above 1.
int VisibleMenus() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(w) && w->isVisible()) ++n;
    return n;
}

TEST_F(FrameTest, KeyHandedOnByAFocusedChildReachesTheFrameOnceAndOpensOneMenu) {
    ClassInfo info;
    info.name = "ForwardingChild";
    info.proc = WinDefWindowProc; // unused keys travel to the owner
    // The class brings its own widget: the layer calls this for a new window, and the widget gets
    // the window's handle to send its keys to.
    info.createWidget = [](Window& w, QWidget* parent, const CREATESTRUCT&) -> QWidget* {
        return new ForwardingWidget(w.hwnd, parent);
    };
    RegisterLayerClass(info);
    HWND child = WinCreateWindow(client, "ForwardingChild", "", WS_VISIBLE, 0, 0, 50, 20, client,
                                 HWND_TOP, 7, nullptr, nullptr);
    QWidget* widget = FromHandle(child)->widget;
    FromHandle(frame)->widget->activateWindow();
    widget->setFocus();
    // Qt delivers keys by focus, and activation can take a moment, so the test waits for it and
    // stops if it does not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FromHandle(frame)->widget));
    Log().clear();

    // A press without a release, so one WM_CHAR is the right count; two would mean that both roads
    // delivered the key.
    QTest::keyPress(widget, Qt::Key_Return);
    Pump();
    EXPECT_EQ(Messages(client, {WM_CHAR}).size(), 1u);

    // The starting values fail the checks below if no menu opens at all.
    int menus = -1, opened = 0;
    WhenMenuOpens([&](QMenu*) {
        ++opened;
        // Gives a second request, if there is one, the chance to open its menu before the count is
        // taken.
        QApplication::processEvents();
        menus = VisibleMenus();
        // Closes all visible menus and not just the first, as a stacked one left open would keep
        // Pump from returning.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible()) w->close();
    });
    QTest::keyPress(widget, Qt::Key_Escape, Qt::ShiftModifier);
    Pump();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(menus, 1);
}

TEST_F(FrameTest, SecondMenuRequestWhileTheMenuIsOpenStacksNoSecondMenu) {
    int menus = -1;
    WhenMenuOpens([&](QMenu*) {
        QApplication::processEvents(); // the open menu's loop dispatches the second request
        menus = VisibleMenus();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible()) w->close();
    });
    // Both requests are in the queue before anything is dispatched, so the second comes up while
    // the first one's menu is open.
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(CMDSRC_ACCELERATOR, 0));
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(CMDSRC_ACCELERATOR, 0));
    Pump();
    EXPECT_EQ(menus, 1);
    // Checked after Pump has returned: the second request must not open a menu late either.
    EXPECT_EQ(VisibleMenus(), 0);
}

// Contrast of two colours as the readability guidelines define it (1 to 21).
double Contrast(QColor a, QColor b) {
    // Relative luminance: each channel is scaled to 0 to 1, made linear and weighted. The weights
    // add up to 1, so white gives 1 and black 0.
    auto lum = [](QColor c) {
        auto ch = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * ch(c.red()) + 0.7152 * ch(c.green()) + 0.0722 * ch(c.blue());
    };
    const double la = lum(a), lb = lum(b);
    // Taking the lighter colour first makes the order of the arguments irrelevant. White on black
    // gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of a rectangle of the image that stand out from its commonest colour.
int Marks(const QImage& img, QRect r, QColor* background = nullptr) {
    // Counts the pixels of each colour; the commonest is taken as the background.
    std::map<QRgb, int> count;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++count[img.pixel(x, y)];
    // The rectangle must hold at least one pixel, since the result is dereferenced without a
    // check.
    QRgb common = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                  })->first;
    if (background) *background = QColor(common);
    int marks = 0;
    // Pixels below a contrast of 3, such as the faint edges of smoothed letters, do not count as
    // marks.
    for (auto [rgb, n] : count)
        if (Contrast(QColor(rgb), QColor(common)) >= 3) marks += n;
    return marks;
}

// The frame as the layer draws it, with the light and with a dark palette: a border, and a title
// bar with the system-menu button at the left, the title in readable text and the minimise button
// at the right.
TEST_F(FrameTest, FrameDrawsBorderTitleAndButtonsReadablyInLightAndDarkPalettes) {
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const QPalette saved = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    for (const QPalette& palette : {saved, dark}) {
        QApplication::setPalette(palette);
        QWidget* host = FromHandle(frame)->widget;
        // Renders the frame's widget into an image, so the checks do not depend on what covers the
        // window on the screen.
        const QImage img = host->grab().toImage();
        // Gives the rectangle of one of the frame's controls and checks that it lies inside the
        // image, as Marks reads each of its pixels.
        auto at = [&](ULONG id) {
            const QRect r = HostGeometry(*FromHandle(WinWindowFromID(frame, id)));
            EXPECT_TRUE(img.rect().contains(r)) << id;
            return r;
        };
        const QRect title = at(FID_TITLEBAR), sysmenu = at(FID_SYSMENU), minmax = at(FID_MINMAX);
        // From left to right: system-menu button, title, minimise button, without overlap and with
        // their tops in line.
        EXPECT_LT(sysmenu.right(), title.left());
        EXPECT_GT(minmax.left(), title.right());
        EXPECT_EQ(sysmenu.top(), title.top());
        EXPECT_EQ(minmax.top(), title.top());
        QColor band;
        // The numbers are lower bounds that tell drawn text or a symbol from an empty area; they
        // do not describe its shape.
        EXPECT_GT(Marks(img, title, &band), 30) << "title text";
        EXPECT_GT(Marks(img, sysmenu), 10) << "system-menu button";
        EXPECT_GT(Marks(img, minmax), 5) << "minimise button";
        // The border: a few pixels all round, one colour, that is not the title bar's inside.
        const QRgb border = img.pixel(1, img.height() / 2);
        // Samples one pixel in from the right and the bottom edge, to compare with the one taken
        // at the left edge.
        EXPECT_EQ(img.pixel(img.width() - 2, img.height() / 2), border);
        EXPECT_EQ(img.pixel(img.width() / 2, img.height() - 2), border);
        EXPECT_GE(title.left(), 2);
    }
    QApplication::setPalette(saved);
}

TEST_F(FrameTest, IconGoesToTheHostWindowInTaskbarSizes) {
    HPOINTER icon = WinLoadPointer(HWND_DESKTOP, nullptr, 1);
    ASSERT_TRUE(icon);
    WinSendMsg(frame, WM_SETICON, MPFROMP(icon), nullptr);
    // The query must give back the very handle that was set.
    EXPECT_EQ(WinSendMsg(frame, WM_QUERYICON, nullptr, nullptr), MPFROMP(icon));
    const QList<QSize> sizes = FromHandle(frame)->widget->windowIcon().availableSizes();
    // These sizes must be there as such, so that the host need not scale another one; below, no
    // size may be wider than 128.
    for (int edge : {16, 32, 48})
        EXPECT_TRUE(sizes.contains(QSize(edge, edge))) << edge;
    for (QSize size : sizes)
        EXPECT_LE(size.width(), 128);
    // Takes the icon off the frame before the pointer is destroyed, so the frame is not left with
    // a dead handle.
    WinSendMsg(frame, WM_SETICON, nullptr, nullptr);
    WinDestroyPointer(icon);
}

TEST_F(FrameTest, FontParameterIsInheritedUntilAChildSetsItsOwn) {
    HWND button = WinCreateWindow(client, "FrameClient", "b", WS_VISIBLE, 0, 0, 10, 10, client,
                                  HWND_TOP, 111, nullptr, nullptr);
    HWND own = WinCreateWindow(client, "FrameClient", "o", WS_VISIBLE, 0, 0, 10, 10, client,
                               HWND_TOP, 112, nullptr, nullptr);
    // Set before the log is cleared, so that its own change message is not mistaken for one caused
    // by the client's font.
    SetFont(own, "8.Helv");
    Log().clear();
    SetFont(client, "12.System VIO");
    // The window and the child that inherits hear of it; the child with its own value does not.
    EXPECT_EQ(Messages(client, {WM_PRESPARAMCHANGED}).size(), 1u);
    EXPECT_EQ(Messages(button, {WM_PRESPARAMCHANGED}).size(), 1u);
    EXPECT_TRUE(Messages(own, {WM_PRESPARAMCHANGED}).empty());
    EXPECT_EQ(Font(button), "12.System VIO");
    // Without inheritance the button has no font of its own, which shows that the value above came
    // from the client and was not copied to it.
    EXPECT_EQ(Font(button, QPF_NOINHERIT), "");
    EXPECT_EQ(Font(own), "8.Helv");
    // The widgets draw in the font the windows have.
    EXPECT_EQ(FromHandle(button)->widget->font().pointSize(), 12);
    // QFontInfo describes the font that is really used, so this tests the face found for System
    // VIO and not just the request.
    EXPECT_TRUE(QFontInfo(FromHandle(button)->widget->font()).fixedPitch());
    EXPECT_EQ(FromHandle(own)->widget->font().pointSize(), 8);
}

TEST_F(FrameTest, CtrlPlusMinusAndWheelChangeTheClientFont) {
    SetFont(client, "12.System VIO");
    // The key comes as a character with Ctrl and without a virtual key; one such key changes the
    // size by one point.
    Key(client, KC_CHAR | KC_CTRL, '+', 0);
    EXPECT_EQ(Font(client), "13.System VIO");
    Key(client, KC_CHAR | KC_CTRL, '-', 0);
    Key(client, KC_CHAR | KC_CTRL, '-', 0);
    EXPECT_EQ(Font(client), "11.System VIO");
    QWidget* canvas = FromHandle(client)->widget;
    // A wheel notch is 120 units, so 240 is two notches and takes the font from 11 to 13 points.
    QWheelEvent wheel(QPointF(5, 5), canvas->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_EQ(Font(client), "13.System VIO");
    // One change each from SetFont, the plus and the wheel, and two from the minus keys. The
    // wheel's two notches arrive as a single change.
    EXPECT_EQ(Messages(client, {WM_PRESPARAMCHANGED}).size(), 5u);
}

// Ctrl with the keypad's + and - in a focused entry field sizes the client font like Ctrl++.
TEST_F(FrameTest, CtrlWithKeypadPlusAndMinusInTheInputLineChangeTheClientFont) {
    SetFont(client, "12.System VIO");
    ENTRYFDATA data{8, 255, 0, 0};
    HWND box = WinCreateWindow(client, WC_COMBOBOX, nullptr, WS_VISIBLE | CBS_DROPDOWN, 5, 80, 200,
                               40, client, HWND_TOP, 110, &data, nullptr);
    // The keys go to the entry field inside the box and have to find their way from there to the
    // client.
    WinSetFocus(HWND_DESKTOP, box);
    QWidget* entry = FromHandle(box)->widget->findChild<QLineEdit*>();
    ASSERT_NE(entry, nullptr);
    QTest::keyClick(entry, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    Pump();
    EXPECT_EQ(Font(client), "13.System VIO");
    // Two steps down from 13 give 11, so the minus works from the size the plus has set.
    QTest::keyClick(entry, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(entry, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    Pump();
    EXPECT_EQ(Font(client), "11.System VIO");
    char text[16] = {};
    // The field must stay empty: the keys were commands and not input.
    EXPECT_EQ(WinQueryWindowText(box, sizeof text, text), 0) << text;
}

// Runs f on the host font dialog once it is open, then answers it: OK when f returns true.
void WhenFontDialogOpens(std::function<bool(QFontDialog*)> f) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        // The dialog is modal, so it is found as the active modal widget, where WhenMenuOpens asks
        // for the active popup.
        if (auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            // The answer closes the dialog, which lets the waiting test continue.
            if (f(dialog))
                dialog->accept();
            else
                dialog->reject();
        }
    });
    timer->start();
}

// The font dialog opens on exactly the client's font; OK with nothing changed leaves the
// parameter as it was, byte for byte, and a changed style comes back as ".Bold.Italic".
TEST_F(FrameTest, FontDialogOpensOnTheCurrentFontAndOkUnchangedChangesNothing) {
    for (const char* value :
         {"12.System VIO", "10.System VIO.Bold", "14.Helv.Italic", "11.System VIO.Bold.Italic"}) {
        SCOPED_TRACE(value);
        SetFont(client, value);
        const QFont current = FontFromPresParam(value);
        // Delivers what SetFont caused before the log is cleared, so that a later
        // WM_PRESPARAMCHANGED can come from the dialog alone.
        Pump();
        Log().clear();
        bool opened = false;
        WhenFontDialogOpens([&](QFontDialog* dialog) {
            opened = true;
            const QFont shown = dialog->currentFont();
            // Compares the families after the host has resolved them, because the parameter's face
            // name may be an alias that no host font carries.
            EXPECT_EQ(QFontInfo(shown).family(), QFontInfo(current).family());
            EXPECT_EQ(shown.pointSize(), current.pointSize());
            EXPECT_EQ(shown.bold(), current.bold());
            EXPECT_EQ(shown.italic(), current.italic());
            return true;
        });
        ChooseFromSystemMenu(frame, "Font");
        // The checks inside the handler count for nothing if it never ran.
        EXPECT_TRUE(opened);
        EXPECT_EQ(Font(client), value);
        EXPECT_TRUE(Messages(client, {WM_PRESPARAMCHANGED}).empty());
    }

    SetFont(client, "12.System VIO");
    WhenFontDialogOpens([](QFontDialog* dialog) {
        QFont styled = dialog->currentFont();
        // Size and family stay as the dialog showed them, so the style suffix is all that may
        // change in the parameter.
        styled.setBold(true);
        styled.setItalic(true);
        dialog->setCurrentFont(WithHostStyleName(styled));
        return true;
    });
    ChooseFromSystemMenu(frame, "Font");
    EXPECT_EQ(Font(client), "12.System VIO.Bold.Italic");
    // The written value is read back, which checks that both directions agree on the style
    // suffixes.
    const QFont back = FontFromPresParam(Font(client));
    EXPECT_TRUE(back.bold() && back.italic());

    // Another family is named as the host names it.
    const QString serif = QFontInfo(FontFromPresParam("12.Tms Rmn")).family();
    WhenFontDialogOpens([&](QFontDialog* dialog) {
        dialog->setCurrentFont(WithHostStyleName(QFont(serif, 15)));
        return true;
    });
    ChooseFromSystemMenu(frame, "Font");
    EXPECT_EQ(Font(client), "15." + serif.toStdString());

    WhenFontDialogOpens([](QFontDialog* dialog) {
        // The 30 points must not reach the client: after Cancel it still has the 15 points from
        // the step before.
        dialog->setCurrentFont(QFont(dialog->currentFont().family(), 30));
        return false; // Cancel
    });
    ChooseFromSystemMenu(frame, "Font");
    EXPECT_EQ(Font(client), "15." + serif.toStdString());
}

// A style the family has no face for cannot be shown in the dialog, only drawn (slanted by
// the font engine). OK there with nothing touched still changes nothing: the style is kept.
// DejaVu Math TeX Gyre comes with one upright face only.
TEST_F(FrameTest, FontDialogOkUnchangedKeepsAStyleTheFamilyHasNoFaceFor) {
    const QString family = QStringLiteral("DejaVu Math TeX Gyre");
    // When a family is missing, Qt silently picks another and QFontInfo names that one, so the
    // comparison notices and the test stops.
    ASSERT_EQ(QFontInfo(QFont(family)).family(), family) << "fonts-dejavu-extra is missing";
    for (const char* value :
         {"12.DejaVu Math TeX Gyre.Italic", "9.DejaVu Math TeX Gyre.Bold.Italic"}) {
        SCOPED_TRACE(value);
        SetFont(client, value);
        Pump();
        Log().clear();
        bool opened = false;
        WhenFontDialogOpens([&](QFontDialog* dialog) {
            opened = true;
            EXPECT_FALSE(dialog->currentFont().italic()); // nothing to show it with
            return true;
        });
        ChooseFromSystemMenu(frame, "Font");
        EXPECT_TRUE(opened);
        // The dialog showed an upright font, yet the value keeps its style, so an untouched OK
        // must not write back what the dialog displayed.
        EXPECT_EQ(Font(client), value);
        EXPECT_TRUE(Messages(client, {WM_PRESPARAMCHANGED}).empty());
    }
}

// points is the size asked for in value; fixed tells whether the font really found has a fixed
// pitch.
struct FaceCase {
    const char* value;
    int points;
    bool fixed;
};

// Needs no frame, as it only turns parameter strings into fonts.
TEST(Fonts, FaceAliasesAndFallback) {
    const FaceCase cases[] = {
        {"12.System VIO", 12, true},
        {"10.Courier", 10, true},
        {"9.Helv", 9, false},
        {"14.Tms Rmn", 14, false},
        {"11.No Such Face At All", 11, true}, // the host monospace font
    };
    for (const FaceCase& c : cases) {
        QFont f = FontFromPresParam(c.value);
        EXPECT_EQ(f.pointSize(), c.points) << c.value;
        // The pitch is asked of the resolved font, which catches an alias that leads to the wrong
        // kind of face.
        EXPECT_EQ(QFontInfo(f).fixedPitch(), c.fixed) << c.value;
    }
    // The style suffix works on an alias too, not only on a host family's own name.
    EXPECT_TRUE(FontFromPresParam("10.Helv.Bold").bold());
}

} // namespace
