// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's own texts in another language, and the host's translation that
// comes with them.

#include "tests/platform/pm/controls_fixture.h"

#include "platform/pm/layer_texts.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <string>

namespace numora::pm::testing {
namespace {

// German in CP850, for the texts the tests look at; the rest stays English.
WindowTextSet GermanTexts() {
    // Each row of the WindowTexts table puts its English text into the slot of its id first, and
    // the set calls further down overwrite single slots. The order matters: run the other way
    // round, the loop would put English back over the German.
    WindowTextSet texts;
    for (const WindowTextRow& row : WindowTexts)
        texts[static_cast<int>(row.id)] = row.english;
    // A hex escape takes every hex digit that follows it, so some literals below are split in two.
    // Without the split, \xe1 followed by "en" would be read as \xe1e, and \x81 followed by "ckg"
    // as \x81c. "Einf~\x81gen" needs none, since g is no hex digit.
    auto set = [&](WindowText id, const char* text) { texts[static_cast<int>(id)] = text; };
    set(WindowText::SysRestore, "~Wiederherstellen");
    set(WindowText::SysClose, "~Schlie\xe1"
                              "en");
    set(WindowText::SysFont, "Schrift~art...");
    set(WindowText::BoxYes, "~Ja");
    set(WindowText::BoxNo, "~Nein");
    set(WindowText::BoxCancel, "Abbrechen");
    set(WindowText::BoxEnter, "~Eingabe");
    set(WindowText::FontTitle, "Schriftart");
    set(WindowText::EditUndo, "~R\x81"
                              "ckg\x84ngig");
    set(WindowText::EditSelectAll, "Alles ~markieren");
    set(WindowText::EditPaste, "Einf~\x81gen");
    return texts;
}

// Asks the menu itself for the text, so the tests see what the item holds and not what the text
// table says. The id and the buffer size travel together in the first parameter. The buffer starts
// zeroed, so a query that writes nothing gives an empty string.
std::string MenuItemText(HWND menu, USHORT id) {
    char buffer[128] = {};
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof buffer), MPFROMP(buffer));
    return buffer;
}

// Runs fn once the next popup or modal window is open, then closes that.
void WhenOpen(std::function<void(QWidget&)> fn) {
    // Must be called before the call that opens the window, because that call blocks. The timer
    // then fires inside the window's own event loop. fn is captured by value, since WhenOpen has
    // long returned by then.
    QTimer::singleShot(0, [fn] {
        // A menu is found as the active popup, a message box or dialog as the active modal widget.
        // A failed ASSERT inside fn leaves only fn, so the window is still closed and the blocked
        // caller goes on.
        QWidget* open = QApplication::activePopupWidget();
        if (!open) open = QApplication::activeModalWidget();
        ASSERT_NE(open, nullptr);
        fn(*open);
        open->close();
    });
}

// The texts and the language are set for the whole layer, not for one window, so a test that
// changes them would be seen by the next one. This fixture puts English back after each test.
class LayerTexts : public ControlTest {
  protected:
    void TearDown() override {
        SetLayerTexts(English(), "en");
        ControlTest::TearDown();
    }
    // The plain table without replacements. The host translation test passes it with every
    // language code, so that only the code differs between its cases.
    static WindowTextSet English() {
        WindowTextSet texts;
        for (const WindowTextRow& row : WindowTexts)
            texts[static_cast<int>(row.id)] = row.english;
        return texts;
    }
};

TEST_F(LayerTexts, SystemMenuOfANewFrameIsInTheLayersLanguage) {
    // The texts are set before the frame is created, since it is the menu of a new frame that is
    // looked at.
    SetLayerTexts(GermanTexts(), "de");
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON;
    HWND german = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "RecordingClient", "Numora", 0,
                                     nullptr, 0, nullptr);
    ASSERT_NE(german, nullptr);
    MENUITEM top{};
    // The system menu has one top item, SC_SYSMENU, and the commands sit in its submenu. The item
    // is queried first to get the handle of that submenu.
    WinSendMsg(WinWindowFromID(german, FID_SYSMENU), MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE),
               MPFROMP(&top));
    HWND pull = top.hwndSubMenu;
    ASSERT_NE(pull, nullptr);
    // The text table holds the caption alone. The item shows it with a tab and the key name added:
    // "~Wiederherstellen" becomes "~Wiederherstellen\tAlt+F5". SC_FONT below has no key and so no
    // tab.
    EXPECT_EQ(MenuItemText(pull, SC_RESTORE), "~Wiederherstellen\tAlt+F5");
    EXPECT_EQ(MenuItemText(pull, SC_CLOSE), "~Schlie\xe1"
                                            "en\tAlt+F4");
    EXPECT_EQ(MenuItemText(pull, SC_FONT), "Schrift~art...");
    EXPECT_EQ(MenuItemText(pull, SC_MOVE), "~Move\tAlt+F7"); // not translated here
    WinDestroyWindow(german);
}

TEST_F(LayerTexts, MessageBoxButtonsKeepTheirRolesWithTheLayersCaptions) {
    SetLayerTexts(GermanTexts(), "de");
    struct Case {
        ULONG style;
        // Captions as the host's buttons show them: the layer's ~ before the mnemonic letter has
        // become &, so "~Ja" is expected as "&Ja".
        QStringList captions;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL, {"&Ja", "&Nein", "Abbrechen"}},
        {MB_ENTERCANCEL, {"&Eingabe", "Abbrechen"}},
    };
    for (const Case& c : cases) {
        QStringList seen;
        // Armed before WinMessageBox, which returns only after the box is closed. That is also why
        // seen can be captured by reference.
        WhenOpen([&seen](QWidget& open) {
            auto* box = qobject_cast<QMessageBox*>(&open);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                seen << b->text();
            // Esc still finds the Cancel button.
            ASSERT_NE(box->escapeButton(), nullptr);
            EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Abbrechen"));
        });
        // No button is clicked here: WhenOpen just closes the box, and both styles have a Cancel
        // button that answers for it.
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "x", "t", 0, c.style), MBID_CANCEL);
        // Both lists are sorted because the host arranges the buttons by their roles and its own
        // style. The test is about which captions appear, not where.
        seen.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(LayerTexts, InputLineContextMenuIsInTheLayersLanguage) {
    SetLayerTexts(GermanTexts(), "de");
    ENTRYFDATA data{8, 255, 0, 0};
    HWND box = WinCreateWindow(client, WC_COMBOBOX, nullptr, WS_VISIBLE | CBS_DROPDOWN, 5, 100, 300,
                               120, client, HWND_TOP, 110, &data, nullptr);
    ASSERT_NE(box, nullptr);
    // The combo box is a layer window, and its input line is a host QLineEdit inside that window's
    // widget. The context menu belongs to this inner field.
    auto* entry = Widget(box)->findChild<QLineEdit*>();
    ASSERT_NE(entry, nullptr);
    entry->setText(QStringLiteral("12+3"));
    QStringList texts;
    WhenOpen([&texts](QWidget& open) {
        auto* menu = qobject_cast<QMenu*>(&open);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The commands act on the field.
        menu->actions().last()->trigger();
    });
    // The menu opens, is read and is closed again within sendEvent, so texts is complete when the
    // call returns. The position is given twice, in the field's own coordinates and in those of
    // the screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            entry->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(entry, &event);
    // The shortcut keys carry the host's German names.
    const QStringList expected = {QString::fromUtf8("&Rückgängig\tStrg+Z"),
                                  QStringLiteral("&Redo\tStrg+Y"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Cu&t\tStrg+X"),
                                  QStringLiteral("&Copy\tStrg+C"),
                                  QString::fromUtf8("Einf&ügen\tStrg+V"),
                                  QStringLiteral("&Delete"),
                                  QStringLiteral("-"),
                                  QStringLiteral("Alles &markieren\tStrg+A")};
    // Entries that GermanTexts leaves alone, such as Redo and Copy, stay English beside the
    // translated ones. "Einf~\x81gen" comes out as "Einf&ügen": the mark changes to & and the
    // CP850 byte to its Unicode letter.
    EXPECT_EQ(texts, expected);
    // The last entry was triggered while the menu was open. The whole text being selected shows
    // that it acted on this field.
    EXPECT_EQ(entry->selectedText(), QStringLiteral("12+3"));
    WinDestroyWindow(box);
}

// The host's own dialogs follow: its catalogue for the language is installed,
// and taken away again for English.
TEST_F(LayerTexts, HostTranslationFollowsTheLanguage) {
    // translate gives back its source text when no installed catalogue knows it, so any other
    // answer means that a translation is in place.
    const QString english = QStringLiteral("&Font");
    struct Case {
        const char* code;
        bool translated;
    };
    // The order counts. "en" comes after "ru_RU" and shows that the Russian catalogue is really
    // gone, and "xx" is a code without a catalogue, which must leave the English text.
    const Case cases[] = {{"de", true}, {"ru_RU", true}, {"en", false}, {"xx", false}};
    for (const Case& c : cases) {
        SetLayerTexts(English(), c.code);
        EXPECT_EQ(QCoreApplication::translate("QFontDialog", "&Font") != english, c.translated)
            << c.code;
    }
}

TEST_F(LayerTexts, FontDialogHasTheLayersTitle) {
    SetLayerTexts(GermanTexts(), "de");
    QString title;
    WhenOpen([&title](QWidget& open) { title = open.windowTitle(); });
    // The command is sent, not posted, so the call returns only after WhenOpen has closed the
    // dialog. By then title is filled.
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_FONT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_EQ(title, QStringLiteral("Schriftart"));
}

} // namespace
} // namespace numora::pm::testing
