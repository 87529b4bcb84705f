// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/pm/controls_fixture.h"

#include "platform/pm/layer.h"

#include <QPushButton>
#include <QStyleOptionButton>

#include <algorithm>
#include <functional>
#include <string>

namespace numora::pm::testing {
namespace {

// Drives push buttons with simulated mouse and key events and checks what their owner receives,
// where the focus goes and how the buttons look. The owner's side is a log of received messages: a
// test empties it with Take, acts, and then compares what Take returns. Presses must arrive as
// WM_COMMAND with the button's id, while keys the button has no use for travel on as WM_CHAR. The
// last two tests compare grabbed images and measure the caption against the space inside the
// button.
class Button : public ControlTest {
  protected:
    HWND Create(ULONG id, PCSZ caption, ULONG style = WS_VISIBLE | WS_TABSTOP) {
        // The id sets the height above the client's bottom edge: 111 gives 10, 112 gives 40 and
        // 113 gives 70. At 24 units high, buttons with different ids do not overlap.
        HWND b = WinCreateWindow(client, WC_BUTTON, caption, style | BS_PUSHBUTTON, 10,
                                 10 + 30 * static_cast<LONG>(id - 111), 60, 24, client, HWND_TOP,
                                 id, nullptr, nullptr);
        EXPECT_NE(b, nullptr);
        return b;
    }
};

// The low word of the second parameter names the source, and the high word tells whether the
// pointer was used.
const ULONG ByPointer = (ULONG(TRUE) << 16) | CMDSRC_PUSHBUTTON;
// BM_CLICK is reported in this form as well, since no pointer took part.
const ULONG ByKeyboard = CMDSRC_PUSHBUTTON;

TEST_F(Button, EachWayOfPressingSendsOneCommandToTheOwner) {
    HWND dec = Create(111, "~Dec");
    QWidget* widget = Widget(dec);
    ASSERT_NE(widget, nullptr);
    widget->setFocus();

    struct Case {
        const char* name;
        std::function<void()> press;
        std::vector<Received> expected;
    };
    const Case cases[] = {
        {"click",
         [&] { QTest::mouseClick(widget, Qt::LeftButton); },
         {{WM_COMMAND, 111, ByPointer}}},
        {"space", [&] { QTest::keyClick(widget, Qt::Key_Space); }, {{WM_COMMAND, 111, ByKeyboard}}},
        {"BM_CLICK",
         [&] { WinSendMsg(dec, BM_CLICK, MPFROMLONG(TRUE), MPVOID); },
         {{WM_COMMAND, 111, ByKeyboard}}},
        {"right click", [&] { QTest::mouseClick(widget, Qt::RightButton); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what creation, focus or the previous case left in the log.
        Take();
        c.press();
        EXPECT_EQ(Take(WM_COMMAND), c.expected);
    }
}

TEST_F(Button, KeysTheButtonDoesNotUseReachTheOwnerAsCharacters) {
    HWND hex = Create(112, "~Hex");
    QWidget* widget = Widget(hex);
    widget->setFocus();

    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        USHORT flags; // KC_ flags that must be set in the press
        USHORT ch;
        USHORT vk;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, KC_VIRTUALKEY, 0, VK_NEWLINE},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, KC_ALT, 'h', 0},
        {"letter", Qt::Key_X, Qt::NoModifier, KC_CHAR, 'x', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Take();
        QTest::keyPress(widget, c.key, c.modifiers);
        // The test presses the shift keys first; the key itself comes last.
        std::vector<Received> got = Take();
        ASSERT_FALSE(got.empty());
        // Keeps the last message. The check above must come first, because end() - 1 is not valid
        // on an empty vector.
        got.erase(got.begin(), got.end() - 1);
        EXPECT_EQ(got[0].msg, WM_CHAR);
        // The listed flags must be set; others may be set as well.
        EXPECT_EQ(got[0].mp1 & c.flags, c.flags);
        EXPECT_EQ(got[0].mp1 & KC_KEYUP, 0u);
        // A zero in the table means that this half is not checked. The character is in the low
        // word of mp2 and the virtual key in the high word.
        if (c.ch) {
            EXPECT_EQ(got[0].mp2 & 0xFFFF, c.ch);
        }
        if (c.vk) {
            EXPECT_EQ(got[0].mp2 >> 16, c.vk);
        }
        QTest::keyRelease(widget, c.key, c.modifiers);
        // The mnemonic letter is the owner's business: the button never presses itself.
        for (const Received& r : Take())
            EXPECT_NE(r.msg, WM_COMMAND);
    }
}

TEST_F(Button, TabMovesBetweenTabStops) {
    HWND dec = Create(111, "~Dec");
    HWND hex = Create(112, "~Hex", WS_VISIBLE); // not a tab stop
    HWND bin = Create(113, "~Bin");
    (void)hex;
    WinSetFocus(HWND_DESKTOP, dec);
    QWidget* top = Widget(frame)->window();
    ASSERT_EQ(top->focusWidget(), Widget(dec));
    QTest::keyClick(Widget(dec), Qt::Key_Tab);
    EXPECT_EQ(top->focusWidget(), Widget(bin));
    QTest::keyClick(Widget(bin), Qt::Key_Tab);
    EXPECT_EQ(top->focusWidget(), Widget(dec));
    // Going backwards from the first tab stop wraps round to the last, again passing over Hex.
    QTest::keyClick(Widget(dec), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(top->focusWidget(), Widget(bin));
    // The tab keys were used; only the shift key travelled on.
    for (const Received& r : Take(WM_CHAR)) {
        EXPECT_NE(r.mp2 >> 16, VK_TAB);
        EXPECT_NE(r.mp2 >> 16, VK_BACKTAB);
    }
}

// The button that has the keyboard shows the focus mark, wherever the focus came from.
TEST_F(Button, FocusedButtonShowsTheFocusMark) {
    HWND dec = Create(111, "~Dec");
    HWND hex = Create(112, "~Hex");
    auto image = [&] {
        // Lets pending focus changes and repaints happen before the picture is taken.
        QApplication::processEvents();
        return Widget(hex)->grab().toImage();
    };
    WinSetFocus(HWND_DESKTOP, dec);
    // The reference picture of Hex while Dec has the focus; the later pictures are compared with
    // it.
    const QImage without = image();
    QTest::keyClick(Widget(dec), Qt::Key_Tab); // the layer moves the focus to Hex
    ASSERT_EQ(Widget(frame)->window()->focusWidget(), Widget(hex));
    EXPECT_NE(image(), without);
    WinSetFocus(HWND_DESKTOP, dec);
    EXPECT_EQ(image(), without);
    WinSetFocus(HWND_DESKTOP, hex);
    EXPECT_NE(image(), without);
}

// The focus frame stands out from the button's face on a light and on a dark
// palette, including one whose highlight colour is close to the face: the
// ring two pixels inside the edge has a contrast of 3:1 at least.
TEST_F(Button, TheFocusFrameShowsOnLightAndDarkPalettes) {
    HWND dec = Create(111, "~Dec");
    QWidget* button = Widget(dec);
    button->resize(60, 26);
    struct Case {
        const char* what;
        QColor face, text, highlight;
    };
    const Case cases[] = {
        {"light", QColor(0xEF, 0xEF, 0xEF), Qt::black, QColor(0x30, 0x8C, 0xC6)},
        {"dark", QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x2A, 0x82, 0xDA)},
        {"light, a pale highlight", QColor(0xEF, 0xEF, 0xEF), Qt::black, QColor(0xC8, 0xDC, 0xF0)},
        {"dark, a dark highlight", QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x30, 0x40, 0x58)},
    };
    WinSetFocus(HWND_DESKTOP, dec);
    ASSERT_TRUE(button->hasFocus());
    for (const Case& c : cases) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, c.face);
        palette.setColor(QPalette::ButtonText, c.text);
        palette.setColor(QPalette::Highlight, c.highlight);
        palette.setColor(QPalette::Window, c.face);
        button->setPalette(palette);
        const QImage image = button->grab().toImage();
        // Along the ring three pixels in, across the top and down the left side.
        double weakest = 21;
        for (int x = 8; x < button->width() - 8; ++x)
            weakest = std::min(weakest, Contrast(image.pixelColor(x, 3), c.face));
        for (int y = 8; y < button->height() - 8; ++y)
            weakest = std::min(weakest, Contrast(image.pixelColor(3, y), c.face));
        EXPECT_GE(weakest, 3.0) << c.what;
    }
    button->setPalette(QPalette());
}

// At the size the window gives its buttons (text box of "~Tim" plus 15, one
// line plus 7), the widest caption fits inside the button's frame.
TEST_F(Button, CaptionsFitTheSizeTheWindowGivesThem) {
    for (int points : {8, 12, 20}) {
        SCOPED_TRACE(points);
        std::string font = std::to_string(points) + ".Helv";
        // The size passed includes the terminating zero: "8.Helv" is 6 characters, so 7 is passed.
        WinSetPresParam(client, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1), font.data());
        HWND time = Create(116, "~Time");
        HPS hps = WinGetPS(client);
        POINTL box[TXTBOX_COUNT];
        // Measures four characters, tilde included, although the caption to be fitted is the
        // longer "Time".
        GpiQueryTextBox(hps, 4, "~Tim", TXTBOX_COUNT, box);
        WinReleasePS(hps);
        LONG lineHeight = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
        // A text box 30 wide and 14 high, for example, would give a button of 45 by 21.
        WinSetWindowPos(time, nullptr, 10, 10, box[TXTBOX_CONCAT].x + 15, lineHeight + 7,
                        SWP_SIZE | SWP_MOVE);

        auto* button = static_cast<QPushButton*>(Widget(time));
        QStyleOptionButton option;
        option.initFrom(button);
        QRect inside =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        QFontMetrics metrics(button->font());
        EXPECT_GE(inside.width(), metrics.horizontalAdvance(QStringLiteral("Time")));
        // Allows the font's full height to exceed the inner area by up to two pixels.
        EXPECT_GE(inside.height() + 2, metrics.height());
        // The next font size creates a new button with the same id.
        WinDestroyWindow(time);
    }
}

} // namespace
} // namespace numora::pm::testing
