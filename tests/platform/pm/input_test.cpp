// SPDX-License-Identifier: GPL-3.0-or-later
// Input: host keys as WM_CHAR, host mouse events as button and motion messages.

#include "pm_test_support.h"

#include "platform/pm/canvas.h"
#include "platform/pm/window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace pmtest;
using namespace numora::pm;

namespace {

// Checks host input on its way to layer messages, in two ways. The key table calls TranslateKey
// directly, with no window, and then checks how KeyMp1 and KeyMp2 pack the result. The InputTest
// cases send Qt events to the widget of a real window and read the messages that its recording
// class put in the shared log. That log is cleared once the window is up, so a test sees only what
// its own events caused.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    bool release;
    USHORT fs; // without KC_SCANCODE
    USHORT ch;
    USHORT vk;
};

TEST(Keys, HostKeysTranslate) {
    // KC_CHAR goes with a press that yields a character. A release drops it but still carries the
    // character, as the Alt+H pair shows. Keys such as Return, Escape and Space set both KC_CHAR
    // and KC_VIRTUALKEY, while function and arrow keys have character 0 and only the virtual key.
    // Return and the keypad's Enter share character 13 and differ in vk alone. Under Ctrl, Shift
    // still picks the case of the letter.
    const KeyCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", false, KC_CHAR, 'a', 0},
        {Qt::Key_A, Qt::ShiftModifier, "A", false, KC_CHAR | KC_SHIFT, 'A', 0},
        // With Ctrl the host's text is a control character; the character is the key's.
        {Qt::Key_A, Qt::ControlModifier, "\x01", false, KC_CHAR | KC_CTRL, 'a', 0},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "\x01", false,
         KC_CHAR | KC_CTRL | KC_SHIFT, 'A', 0},
        {Qt::Key_Slash, Qt::ControlModifier, "", false, KC_CHAR | KC_CTRL, '/', 0},
        {Qt::Key_H, Qt::AltModifier, "h", false, KC_CHAR | KC_ALT, 'h', 0},
        {Qt::Key_H, Qt::AltModifier, "h", true, KC_ALT | KC_KEYUP, 'h', 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", false, KC_CHAR | KC_VIRTUALKEY, 13, VK_NEWLINE},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", false, KC_CHAR | KC_VIRTUALKEY, 13, VK_ENTER},
        {Qt::Key_Return, Qt::NoModifier, "\r", true, KC_VIRTUALKEY | KC_KEYUP, 13, VK_NEWLINE},
        {Qt::Key_F4, Qt::AltModifier, "", false, KC_VIRTUALKEY | KC_ALT, 0, VK_F4},
        {Qt::Key_F9, Qt::NoModifier, "", false, KC_VIRTUALKEY, 0, VK_F9},
        {Qt::Key_Escape, Qt::ShiftModifier, "\x1b", false, KC_CHAR | KC_VIRTUALKEY | KC_SHIFT, 27,
         VK_ESC},
        {Qt::Key_Left, Qt::NoModifier, "", false, KC_VIRTUALKEY, 0, VK_LEFT},
        {Qt::Key_Space, Qt::NoModifier, " ", false, KC_CHAR | KC_VIRTUALKEY, ' ', VK_SPACE},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", false, KC_CHAR | KC_VIRTUALKEY, 8, VK_BACKSPACE},
        {Qt::Key_Shift, Qt::ShiftModifier, "", false, KC_VIRTUALKEY | KC_SHIFT, 0, VK_SHIFT},
        {Qt::Key_Plus, Qt::NoModifier, "+", false, KC_CHAR, '+', 0},
    };
    for (const KeyCase& c : cases) {
        KeyMessage k;
        // The scan code passed here is 0, so KC_SCANCODE stays out of the expected flags.
        ASSERT_TRUE(
            TranslateKey(c.qtKey, c.modifiers, QString::fromLatin1(c.text), c.release, false, 0, k))
            << c.qtKey;
        EXPECT_EQ(k.fs, c.fs) << c.qtKey;
        EXPECT_EQ(k.ch, c.ch) << c.qtKey;
        EXPECT_EQ(k.vk, c.vk) << c.qtKey;
    }
    KeyMessage k;
    // The true argument adds KC_PREVDOWN and the scan code 0x26 adds KC_SCANCODE.
    EXPECT_TRUE(TranslateKey(Qt::Key_A, Qt::NoModifier, "a", false, true, 0x26, k));
    EXPECT_EQ(k.fs, KC_CHAR | KC_PREVDOWN | KC_SCANCODE);
    // The first parameter holds the flags in its low 16 bits, a repeat count of 1 above them and
    // the scan code in the top byte: 0x26010000 plus the flags.
    EXPECT_EQ(LONGFROMMP(KeyMp1(k)), (0x26u << 24) | (1u << 16) | k.fs);
    // The character is in the low word. The virtual key is 0 here, so the whole value equals the
    // letter.
    EXPECT_EQ(LONGFROMMP(KeyMp2(k)), static_cast<ULONG>('a'));
}

// Owns one visible window of 200 by 100 pixels for each test, with its host widget at hand for
// sending events.
struct InputTest : ::testing::Test {
    HWND w = nullptr;
    QWidget* widget = nullptr;
    void SetUp() override {
        // The class has to be registered before a window of that name can be created.
        RegisterRecordingClass("InputWindow");
        w = WinCreateWindow(HWND_DESKTOP, "InputWindow", "", WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            HWND_TOP, 1, nullptr, nullptr);
        widget = FromHandle(w)->widget;
        widget->activateWindow();
        WinSetFocus(HWND_DESKTOP, w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        // Creation, showing and focus may have logged messages of their own. They are dropped
        // here, after the wait for exposure.
        Log().clear();
    }
    void TearDown() override { WinDestroyWindow(w); }
    // Picks this window's records of the given messages and keeps their order in the log, which
    // the drag test relies on. The records are copies, so later messages do not disturb them.
    std::vector<Record> Of(std::initializer_list<ULONG> only) {
        std::vector<Record> out;
        for (const Record& r : Log())
            if (r.hwnd == w && std::find(only.begin(), only.end(), r.msg) != only.end())
                out.push_back(r);
        return out;
    }
};

TEST_F(InputTest, KeyReachesTheFocusedWindowPressAndRelease) {
    QTest::keyClick(widget, Qt::Key_X);
    auto keys = Of({WM_CHAR});
    ASSERT_EQ(keys.size(), 2u);
    // Only the two flags that tell a press from a release are compared; others, such as the scan
    // code flag, may be set as well.
    EXPECT_EQ(SHORT1FROMMP(keys[0].mp1) & (KC_CHAR | KC_KEYUP), KC_CHAR);
    EXPECT_EQ(SHORT1FROMMP(keys[0].mp2), 'x');
    EXPECT_TRUE(SHORT1FROMMP(keys[1].mp1) & KC_KEYUP);
}

TEST_F(InputTest, DragReportsMotionStartAtThePressAndEndAtTheRelease) {
    // Taken from the host's setting, so that the second move passes the limit whatever it is. With
    // a distance of 10, far is 15 and the drag ends at x = 35, while the first move covers just 2
    // pixels.
    const int far = QApplication::startDragDistance() + 5;
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QTest::mouseMove(widget, QPoint(22, 30)); // within the drag distance
    QTest::mouseMove(widget, QPoint(20 + far, 30));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(20 + far, 30));
    // The click is in the filter although none is expected: the exact comparison below then proves
    // that a drag does not also count as a click. It also fixes that the button goes up before the
    // motion ends.
    auto msgs = Of({WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1MOTIONSTART, WM_BUTTON1MOTIONEND,
                    WM_BUTTON1CLICK});
    std::vector<ULONG> order;
    for (const Record& r : msgs)
        order.push_back(r.msg);
    EXPECT_EQ(order, (std::vector<ULONG>{WM_BUTTON1DOWN, WM_BUTTON1MOTIONSTART, WM_BUTTON1UP,
                                         WM_BUTTON1MOTIONEND}));
    // y upwards: host row 30 of a 100 pixel window is layer row 69.
    EXPECT_EQ(SHORT1FROMMP(msgs[0].mp1), 20);
    EXPECT_EQ(SHORT2FROMMP(msgs[0].mp1), 69);
    EXPECT_EQ(SHORT1FROMMP(msgs[1].mp1), 20); // where the drag began
    // The end of the motion carries the place of the release, unlike its start, which carries the
    // place of the press.
    EXPECT_EQ(SHORT1FROMMP(msgs[3].mp1), 20 + far);
    auto moves = Of({WM_MOUSEMOVE});
    ASSERT_FALSE(moves.empty());
    // Only the last move is checked, so the number of motion messages the host delivers does not
    // matter.
    EXPECT_EQ(SHORT1FROMMP(moves.back().mp1), 20 + far);
}

TEST_F(InputTest, ClickWithoutMotionAndDoubleClicks) {
    // The events all hit the same point, so nothing here can pass the drag distance.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    std::vector<ULONG> order;
    for (const Record& r :
         Of({WM_BUTTON1CLICK, WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK, WM_BUTTON1MOTIONSTART}))
        order.push_back(r.msg);
    // The plain click comes first in the log, and must be neither preceded by a motion start nor
    // turned into a double click.
    EXPECT_EQ(order.front(), WM_BUTTON1CLICK);
    // The right button is the layer's button 2. The double clicks are only searched for, so other
    // messages around them do not fail the test.
    EXPECT_NE(std::find(order.begin(), order.end(), WM_BUTTON2DBLCLK), order.end());
    EXPECT_NE(std::find(order.begin(), order.end(), WM_BUTTON1DBLCLK), order.end());
    EXPECT_EQ(std::find(order.begin(), order.end(), WM_BUTTON1MOTIONSTART), order.end());
}

} // namespace
