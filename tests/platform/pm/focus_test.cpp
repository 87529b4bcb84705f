// SPDX-License-Identifier: GPL-3.0-or-later
// Where the keyboard goes when the mouse works on a window: a click, a drag or a double click
// on a client leaves it with the control that has it.

#include "tests/platform/pm/controls_fixture.h"

#include <QLineEdit>

#include <functional>
#include <string>

namespace numora::pm::testing {
namespace {

class Focus : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        ENTRYFDATA data{8, 255, 0, 0};
        box = WinCreateWindow(client, WC_COMBOBOX, nullptr, WS_VISIBLE | CBS_DROPDOWN, 5, 200, 300,
                              60, client, HWND_TOP, 110, &data, nullptr);
        ASSERT_NE(box, nullptr);
        entry = Widget(box)->findChild<QLineEdit*>();
        ASSERT_NE(entry, nullptr);
        WinSetFocus(HWND_DESKTOP, box);
    }

    // A point of the client outside the box, in the canvas's host coordinates.
    QPoint Empty(int dx = 0) const { return QPoint(40 + dx, Widget(client)->height() - 40); }

    // Types into whatever has the keyboard now.
    static void Type(const char* text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString::fromLatin1(text));
    }

    HWND box = nullptr;
    QLineEdit* entry = nullptr;
};

TEST_F(Focus, MouseOnTheClientLeavesTheKeyboardWithTheInputLine) {
    QWidget* canvas = Widget(client);
    const struct {
        const char* name;
        std::function<void()> mouse;
    } cases[] = {
        {"click", [&] { QTest::mouseClick(canvas, Qt::LeftButton, {}, Empty()); }},
        {"right click", [&] { QTest::mouseClick(canvas, Qt::RightButton, {}, Empty()); }},
        {"drag",
         [&] {
             QTest::mousePress(canvas, Qt::LeftButton, {}, Empty());
             for (int dx = 5; dx <= 40; dx += 5)
                 QTest::mouseMove(canvas, Empty(dx));
             QTest::mouseRelease(canvas, Qt::LeftButton, {}, Empty(40));
         }},
        {"double click", [&] { QTest::mouseDClick(canvas, Qt::LeftButton, {}, Empty()); }},
    };
    std::string typed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.mouse();
        QApplication::processEvents();
        Type("5");
        typed += "5";
        EXPECT_EQ(entry->text().toStdString(), typed);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), box);
    }
}

// A client without a control that has the keyboard is where the keys go after a click.
TEST_F(Focus, ClickGivesTheKeyboardToAClientWhenNothingHasIt) {
    WinDestroyWindow(box);
    QApplication::processEvents();
    QTest::mouseClick(Widget(client), Qt::LeftButton, {}, Empty());
    EXPECT_EQ(QApplication::focusWidget(), Widget(client));
    Take();
    Type("x");
    bool reached = false;
    for (const Received& r : Take(WM_CHAR))
        if ((r.mp2 & 0xFFFF) == 'x') reached = true;
    EXPECT_TRUE(reached);
}

} // namespace
} // namespace numora::pm::testing
