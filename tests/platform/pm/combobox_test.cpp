// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/pm/controls_fixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>

#include <cstring>
#include <functional>
#include <string>

namespace numora::pm::testing {
namespace {

// Drives a drop-down combination box with Qt key and mouse events and with window messages, then
// checks what its widgets show and what its owner hears. The fixture makes a box with ID 110 in
// the client and puts NoticeProc in front of RecordingProc, which writes to the log shared by the
// tests. Take returns the log and empties it, so a test calls it once before the step it checks,
// to drop older messages, and once after.
const ULONG EfChange = (ULONG(CBN_EFCHANGE) << 16) | 110;
// mp1 of WM_CONTROL holds the control's ID in its low 16 bits and the notification code in its
// high 16, so the 110 must match the ID that SetUp gives the box.
const ULONG ShowList = (ULONG(CBN_SHOWLIST) << 16) | 110;

// Whether the list was already showing when the owner heard CBN_SHOWLIST.
bool ListShowingAtNotice = false;

// Questions the box while its notice is still being handled: mp2 carries the box's handle, and the
// sent query returns before the notice goes on, so the answer is the state at that moment.
MRESULT NoticeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == CBN_SHOWLIST)
        ListShowingAtNotice = LONGFROMMR(WinSendMsg(HWNDFROMMP(mp2), CBM_ISLISTSHOWING, 0, 0));
    // Everything is passed on, so subclassing the client loses neither the log entries nor the
    // default handling.
    return RecordingProc(hwnd, msg, mp1, mp2);
}

class ComboBox : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The procedure that this call replaces need not be kept, because NoticeProc calls
        // RecordingProc by name.
        WinSubclassWindow(client, NoticeProc);
        // The second member is the text limit; TextLimitAndBufferLimit sets it to 5 and sees
        // typing stop there.
        ENTRYFDATA data{8, 255, 0, 0};
        // As the window places it: the rectangle includes room for the list.
        box = WinCreateWindow(client, WC_COMBOBOX, nullptr, WS_VISIBLE | CBS_DROPDOWN, 5, 100, 300,
                              120, client, HWND_TOP, 110, &data, nullptr);
        ASSERT_NE(box, nullptr);
        widget = Widget(box);
        entry = widget->findChild<QLineEdit*>();
        list = widget->findChild<QListWidget*>();
        // Both widgets are looked up by type, and findChild gives null when there is none; a fatal
        // failure here keeps the test body from running on null pointers.
        ASSERT_TRUE(entry && list);
        WinSetFocus(HWND_DESKTOP, box);
        // Creating the box and giving it the focus may have reached the client, so the log is
        // emptied before the test body starts.
        Take();
    }

    // Reads the text through the window interface, not from the widget. The buffer starts full of
    // 0x55, so the zero found at index n must have been written by the call: for "1+2" it returns
    // 3 and text[3] has to be zero.
    std::string Text(LONG buffer = 256) {
        std::string text(static_cast<std::size_t>(buffer), '\x55');
        LONG n = WinQueryWindowText(box, buffer, text.data());
        EXPECT_EQ(text[static_cast<std::size_t>(n)], '\0');
        return text.substr(0, static_cast<std::size_t>(n));
    }

    // LIT_END is a negative index; the cast passes it on as the same 16 bits.
    void Insert(SHORT index, PCSZ text) {
        WinSendMsg(box, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(index)), MPFROMP(text));
    }

    // SetUp fills these in, and they go away with the frame that ControlTest::TearDown destroys,
    // so the fixture deletes none of them.
    HWND box = nullptr;
    QWidget* widget = nullptr;
    QLineEdit* entry = nullptr;
    QListWidget* list = nullptr;
};

TEST_F(ComboBox, EveryChangeOfTheEntryTextNotifiesTheOwner) {
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    // text is the whole entry text after the step, and notices is how many change notices that
    // step alone causes.
    struct Case {
        const char* name;
        std::function<void()> act;
        int notices;
        std::string text;
    };
    // The order matters, since each step works on the text the one before it left: "1+2", "1+",
    // "1+", "1+42", "1+", "", "7*6", "7*6?".
    const Case cases[] = {
        {"typing", [&] { QTest::keyClicks(entry, "1+2"); }, 3, "1+2"},
        {"backspace", [&] { QTest::keyClick(entry, Qt::Key_Backspace); }, 1, "1+"},
        {"cursor keys",
         [&] {
             QTest::keyClick(entry, Qt::Key_Home);
             // Selects one character, which must not count as a change. End then drops the
             // selection and puts the cursor last, so that the paste that follows appends 42
             // instead of replacing something.
             QTest::keyClick(entry, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(entry, Qt::Key_End);
         },
         0, "1+"},
        {"paste", [&] { QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier); }, 1, "1+42"},
        {"undo", [&] { QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier); }, 1, "1+"},
        {"select all and cut",
         [&] {
             // Selecting is silent and cutting is a single change, hence one notice for the two
             // key strokes.
             QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(entry, Qt::Key_X, Qt::ControlModifier);
         },
         1, ""},
        {"set by the program", [&] { WinSetWindowText(box, "7*6"); }, 1, "7*6"},
        {"a character the code page lacks",
         [&] {
             // The euro sign is not in code page 850, which the test environment sets. It is sent
             // as the text of an unknown key, because the character itself matters here and not a
             // key.
             QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QStringLiteral("\u20AC"),
                                 Qt::NoModifier);
         },
         1, "7*6?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        std::vector<Received> got = Take(WM_CONTROL);
        // Builds a list of that many equal notices; for the cursor keys it is empty, so a single
        // stray notice fails the case.
        EXPECT_EQ(got, std::vector<Received>(static_cast<std::size_t>(c.notices),
                                             Received{WM_CONTROL, EfChange, 0}))
            << got.size();
        EXPECT_EQ(Text(), c.text);
    }
    // The replacement character is in the field itself; it does not just appear when the text is
    // converted for a query.
    EXPECT_EQ(entry->text(), QStringLiteral("7*6?"));
}

TEST_F(ComboBox, OpeningTheListNotifiesTheOwnerFirst) {
    Insert(LIT_END, "1+1");
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"button",
         [&] {
             // The drop-down button is the first abstract button among the box's children.
             QWidget* button = widget->findChild<QAbstractButton*>();
             QTest::mouseClick(button, Qt::LeftButton);
         }},
        {"Alt+Down", [&] { QTest::keyClick(entry, Qt::Key_Down, Qt::AltModifier); }},
        {"F4", [&] { QTest::keyClick(entry, Qt::Key_F4); }},
        {"CBM_SHOWLIST", [&] { WinSendMsg(box, CBM_SHOWLIST, MPFROMLONG(TRUE), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to the wrong answer on purpose: if no CBN_SHOWLIST arrives, NoticeProc never
        // overwrites it and the check below fails.
        ListShowingAtNotice = true;
        c.open();
        EXPECT_EQ(Take(WM_CONTROL), (std::vector<Received>{{WM_CONTROL, ShowList, 0}}));
        EXPECT_FALSE(ListShowingAtNotice);
        EXPECT_TRUE(list->isVisible());
        // Closes the list again so that the next case starts from a closed box; closing must not
        // notify the owner.
        QTest::keyClick(entry, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(Take(WM_CONTROL).size(), 0u);
    }
}

TEST_F(ComboBox, PickingAnEntryTakesItIntoTheEntryField) {
    Insert(LIT_END, "2*3");
    Insert(LIT_END, "sqrt(2)");
    WinSendMsg(box, CBM_SHOWLIST, MPFROMLONG(TRUE), 0);
    // Drops the CBN_SHOWLIST notice, so that the pick's own notice stands alone in the log.
    Take();
    // Item rectangles are in the coordinates of the list's viewport, which is why the click goes
    // to the viewport and not to the list.
    QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(Take(WM_CONTROL), (std::vector<Received>{{WM_CONTROL, EfChange, 0}}));
    EXPECT_EQ(Text(), "sqrt(2)");
    EXPECT_FALSE(list->isVisible());

    // From the keyboard: open, move down, Enter.
    QTest::keyClick(entry, Qt::Key_F4);
    // The earlier pick was item 1, "sqrt(2)", so one step up leads to item 0, "2*3".
    QTest::keyClick(entry, Qt::Key_Up);
    Take();
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(Text(), "2*3");
    // Enter that picks is the list's: the owner hears the change, not the key.
    EXPECT_EQ(Take(), (std::vector<Received>{{WM_CONTROL, EfChange, 0}}));
}

// Closed, Up and Down are the owner's (the window walks its history with them): they reach it
// as keys and change nothing in the box. Alt+Down still opens the list.
TEST_F(ComboBox, ClosedUpAndDownGoToTheOwner) {
    // Fills the list, so that there are entries which Up and Down could wrongly take into the
    // field.
    for (PCSZ text : {"1+1", "2*2"})
        Insert(0, text);
    QTest::keyClicks(entry, "9");
    Take();
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        const USHORT vk = key == Qt::Key_Up ? VK_UP : VK_DOWN;
        QTest::keyClick(entry, key);
        std::vector<Received> keys = Take(WM_CHAR);
        ASSERT_EQ(keys.size(), 2u); // press and release
        // The log keeps parameters as plain numbers; MPFROMLONG turns them back so that the usual
        // macros can split them. The virtual key is in the high half of mp2, the flags are in the
        // low half of mp1.
        EXPECT_EQ(SHORT2FROMMP(MPFROMLONG(keys[0].mp2)), vk);
        EXPECT_TRUE(SHORT1FROMMP(MPFROMLONG(keys[0].mp1)) & KC_VIRTUALKEY);
        EXPECT_EQ(Text(), "9");
        EXPECT_TRUE(Take(WM_CONTROL).empty());
    }
    QTest::keyClick(entry, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(box, CBM_ISLISTSHOWING, 0, 0)));
    QTest::keyClick(entry, Qt::Key_Escape);
}

// EM_REPLACETEXT is an edit Ctrl+Z takes back; a run of them is one edit, so that Ctrl+Z
// returns to what was typed before the first, whatever the typing left in the undo history.
TEST_F(ComboBox, ReplacingTheTextIsOneEditThatCtrlZTakesBack) {
    // typed is the text that type leaves behind, and so the text that one Ctrl+Z must bring back.
    struct Case {
        const char* name;
        std::function<void()> type;
        const char* typed;
    };
    const Case cases[] = {
        {"nothing typed", [] {}, ""},
        {"typed", [&] { QTest::keyClicks(entry, "12"); }, "12"},
        {"typed and erased",
         [&] {
             QTest::keyClicks(entry, "5");
             QTest::keyClick(entry, Qt::Key_Backspace);
         },
         ""},
        {"typed, moved, typed",
         [&] {
             QTest::keyClicks(entry, "12");
             // Moving the cursor makes the 3 go in front, giving "312" from typing at two separate
             // places.
             QTest::keyClick(entry, Qt::Key_Home);
             QTest::keyClicks(entry, "3");
         },
         "312"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entry->clear();
        c.type();
        // Clearing and typing notify the owner too; those notices must not be counted with the
        // first replacement.
        Take();
        for (PCSZ text : {"2*2", "sqrt(16)", "1+1"}) {
            WinSendMsg(box, EM_REPLACETEXT, MPFROMP(text), 0);
            EXPECT_EQ(Text(), text);
            EXPECT_EQ(Take(WM_CONTROL), (std::vector<Received>{{WM_CONTROL, EfChange, 0}}));
            // The cursor stands behind the new text, at 8 after "sqrt(16)". Typing after a
            // replacement therefore appends, which the "+1" further down relies on.
            EXPECT_EQ(entry->cursorPosition(), static_cast<int>(std::strlen(text)));
            EXPECT_FALSE(entry->hasSelectedText());
        }
        // One undo goes from "1+1" past "sqrt(16)" and "2*2" to the typed text, "312" in the last
        // case, and notifies the owner once.
        QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Text(), c.typed);
        EXPECT_EQ(Take(WM_CONTROL).size(), 1u);
    }

    // An edit between two replacements ends the run: Ctrl+Z then returns to that edit.
    entry->clear();
    WinSendMsg(box, EM_REPLACETEXT, MPFROMP("2*2"), 0);
    // The field now holds "2*2+1". The replacement by "7" starts a new run, so undo stops at this
    // text and not at the empty field.
    QTest::keyClicks(entry, "+1");
    WinSendMsg(box, EM_REPLACETEXT, MPFROMP("7"), 0);
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "2*2+1");
    // Back to the text itself: nothing to take back, and the owner hears the change.
    WinSendMsg(box, EM_REPLACETEXT, MPFROMP("9"), 0);
    // Drops the notice for "9", so that the one checked below belongs to the return to "2*2+1".
    Take();
    WinSendMsg(box, EM_REPLACETEXT, MPFROMP("2*2+1"), 0);
    EXPECT_EQ(Text(), "2*2+1");
    EXPECT_EQ(Take(WM_CONTROL), (std::vector<Received>{{WM_CONTROL, EfChange, 0}}));
}

// Ctrl with a keypad character is a command for the owner, as Ctrl with any character is: the
// field types nothing for it.
TEST_F(ComboBox, CtrlWithKeypadCharactersGoesToTheOwnerUntyped) {
    QTest::keyClicks(entry, "7");
    Take();
    const struct {
        Qt::Key key;
        USHORT ch;
    } keys[] = {{Qt::Key_Plus, '+'}, {Qt::Key_Minus, '-'}, {Qt::Key_0, '0'}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.ch);
        QTest::keyClick(entry, k.key, Qt::ControlModifier | Qt::KeypadModifier);
        EXPECT_EQ(Text(), "7");
        bool reached = false;
        // Looks for a key press, not a release, with the Ctrl flag set and the plain character in
        // the low 16 bits of mp2.
        for (const Received& r : Take(WM_CHAR))
            if (!(r.mp1 & KC_KEYUP) && (r.mp1 & KC_CTRL) && (r.mp2 & 0xFFFF) == k.ch)
                reached = true;
        EXPECT_TRUE(reached);
    }
}

int ClientPaints = 0;
// Counts and then hands on to NoticeProc, so the client still records messages and gets its
// default painting.
MRESULT PaintCountingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) ++ClientPaints;
    return NoticeProc(hwnd, msg, mp1, mp2);
}

// The box is opaque: typing into it and its cursor's blinking repaint the box alone, never the
// window below it.
TEST_F(ComboBox, RepaintsOfTheEntryFieldLeaveTheWindowBelowUnpainted) {
    WinSubclassWindow(client, PaintCountingProc);
    // Lets paints that are already due happen before the counter is reset, so they are not blamed
    // on the typing.
    QApplication::processEvents();
    ClientPaints = 0;
    for (const char* key : {"1", "+", "2"}) {
        QTest::keyClicks(entry, key);
        // Paints after each key; without this, the updates of all three could merge into one.
        QApplication::processEvents();
    }
    entry->update();
    widget->update();
    QApplication::processEvents();
    EXPECT_EQ(ClientPaints, 0);
    // What the box does not cover is the window's to paint.
    WinInvalidateRect(client, nullptr, FALSE);
    QApplication::processEvents();
    // Exactly one paint also proves that the counter works, so the zero above means something.
    EXPECT_EQ(ClientPaints, 1);
}

TEST_F(ComboBox, ListEditsLeaveTheEntryTextAlone) {
    WinSetWindowText(box, "1+2");
    Take();
    Insert(0, "b");
    Insert(0, "a");
    Insert(LIT_END, "c");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("a"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("c"));
    // Deleting "c" at index 2 of a, b, c answers with the number of entries left, 2.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_DELETEITEM, MPFROMSHORT(2), 0)), 2u);
    char item[8];
    // Index 1 goes in the low half and the buffer size in the high half; the answer is the text
    // length, 1 for "b".
    EXPECT_EQ(LONGFROMMR(WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof item), item)),
              1u);
    EXPECT_STREQ(item, "b");
    EXPECT_EQ(Text(), "1+2");
    EXPECT_EQ(Take(WM_CONTROL).size(), 0u);
}

TEST_F(ComboBox, SetSelPutsTheCursorAtTheEnd) {
    WinSetWindowText(box, "12345");
    struct Case {
        USHORT start, end;
        int cursor;
        QString selected;
    };
    // The cursor goes to the second position, even when it is the smaller: 4 to 1 selects "234"
    // and leaves the cursor at 1. Positions beyond the text count as its end, so 999 becomes 5.
    const Case cases[] = {
        {2, 2, 2, {}},
        {1, 3, 3, QStringLiteral("23")},
        {4, 1, 1, QStringLiteral("234")},
        {0, 999, 5, QStringLiteral("12345")},
        {999, 999, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start * 1000 + c.end);
        WinSendMsg(box, EM_SETSEL, MPFROM2SHORT(c.start, c.end), 0);
        EXPECT_EQ(entry->cursorPosition(), c.cursor);
        EXPECT_EQ(entry->selectedText(), c.selected);
    }
    // A posted EM_SETSEL lands once the queue delivers it.
    WinPostMsg(box, EM_SETSEL, MPFROM2SHORT(3, 3), 0);
    QMSG qmsg;
    // WinPeekMsg does not wait: it returns FALSE once the queue is empty, which ends the loop
    // after the posted message has been dispatched.
    while (WinPeekMsg(LayerEnvironment::hab, &qmsg, nullptr, 0, 0, PM_REMOVE))
        WinDispatchMsg(LayerEnvironment::hab, &qmsg);
    EXPECT_EQ(entry->cursorPosition(), 3);
    EXPECT_FALSE(entry->hasSelectedText());
}

TEST_F(ComboBox, TextLimitAndBufferLimit) {
    ENTRYFDATA data{8, 5, 0, 0};
    HWND small = WinCreateWindow(client, WC_COMBOBOX, nullptr, WS_VISIBLE | CBS_DROPDOWN, 5, 10,
                                 200, 60, client, HWND_TOP, 120, &data, nullptr);
    QLineEdit* field = Widget(small)->findChild<QLineEdit*>();
    QTest::keyClicks(field, "1234567");
    char text[16];
    EXPECT_EQ(WinQueryWindowText(small, sizeof text, text), 5);
    EXPECT_STREQ(text, "12345");
    // The buffer size includes the terminating zero, so three bytes hold two characters, and the
    // returned length is that of the shortened text.
    EXPECT_EQ(WinQueryWindowText(small, 3, text), 2);
    EXPECT_STREQ(text, "12");
}

// Closed, the box is its entry field: the lower part of its rectangle belongs to
// the windows beneath. Open, the list fills that part, above them.
TEST_F(ComboBox, TheListOpensInsideTheRectangleAboveTheWindowsBelow) {
    // The button spans 200 to 280 across and 110 to 134 up, inside the box's 5 to 305 and 100 to
    // 220, and HWND_BOTTOM places it beneath the box.
    HWND button = WinCreateWindow(client, WC_BUTTON, "~Dec", WS_VISIBLE | BS_PUSHBUTTON, 200, 110,
                                  80, 24, client, HWND_BOTTOM, 111, nullptr, nullptr);
    QWidget* parent = Widget(client);
    const QRect boxRect = widget->geometry();
    const QPoint onButton = Widget(button)->geometry().center();
    // If the point lay outside the box, the checks below would prove nothing.
    ASSERT_TRUE(boxRect.contains(onButton));

    // The entry field is at least one text line high.
    EXPECT_GE(entry->height(), entry->fontMetrics().height());
    EXPECT_EQ(parent->childAt(onButton), Widget(button));
    // Clicks whatever Qt finds at the point, as a real mouse would, so a closed box that still
    // covered its lower part would swallow the click.
    QTest::mouseClick(parent->childAt(onButton), Qt::LeftButton);
    EXPECT_EQ(Take(WM_COMMAND).size(), 1u);

    WinSendMsg(box, CBM_SHOWLIST, MPFROMLONG(TRUE), 0);
    // The list's geometry is relative to the box; moved by the box's corner, it can be compared
    // with boxRect in client coordinates.
    const QRect listRect = list->geometry().translated(boxRect.topLeft());
    EXPECT_EQ(listRect.bottom(), boxRect.bottom());
    EXPECT_EQ(listRect.left(), boxRect.left());
    EXPECT_EQ(listRect.right(), boxRect.right());
    EXPECT_GE(listRect.top(), boxRect.top() + entry->fontMetrics().height());
    // The same point now hits a widget inside the box, so the open list lies above the button.
    EXPECT_TRUE(widget->isAncestorOf(parent->childAt(onButton)));
}

} // namespace
} // namespace numora::pm::testing
