// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/pm/controls_fixture.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace numora::pm::testing {
namespace {

// Opens real message boxes through WinMessageBox and checks both what they show and what they
// answer. The call blocks until the box is closed, so each test first sets a timer that fires
// inside the box's own loop, copies the box's state into this struct and then closes it by button
// or key. The last test keeps the box open for a while to see that posted messages still reach a
// window.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool modal = false;
};

// Closes the next message box once it is open, with the button `pick` (or
// Esc when null), and reports what it showed.
void CloseNextBox(SeenBox& seen, std::function<QAbstractButton*(QMessageBox&)> pick = {}) {
    // seen is held by reference and must live until the timer has fired, which holds as long as
    // the caller opens a box right after this call. pick is copied because it may be a temporary.
    QTimer::singleShot(0, [&seen, pick] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(),
                static_cast<int>(box->buttons().size()),
                box->windowModality() == Qt::ApplicationModal};
        // An empty pick cannot be called, so it is tested first. A pick that finds no button and
        // returns null leads to Esc as well.
        if (QAbstractButton* button = pick ? pick(*box) : nullptr)
            button->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
}

TEST(MessageBox, ShowsTitleTextAndIconAndAnswersOk) {
    // Before any other window: the start-up error box has nothing to stand on.
    struct Case {
        ULONG style;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MB_OK | MB_ERROR | MB_MOVEABLE, QMessageBox::Critical},
        {MB_OK | MB_INFORMATION | MB_MOVEABLE, QMessageBox::Information},
        {MB_OK, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SeenBox seen;
        CloseNextBox(seen, [](QMessageBox& box) { return box.buttons().front(); });
        ULONG answer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP,
                                     "Language directory not found\rsecond\r\nthird \x81", "Numora",
                                     0, c.style);
        EXPECT_EQ(answer, MBID_OK);
        EXPECT_EQ(seen.title, QStringLiteral("Numora"));
        // A lone \r and the pair \r\n each become one line break, so the pair must not give an
        // empty line. The CP850 byte \x81 arrives as ü.
        EXPECT_EQ(seen.text, QStringLiteral("Language directory not found\nsecond\nthird ü"));
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_TRUE(seen.modal);
    }
}

TEST(MessageBox, EscapeAnswersLikeTheBoxesOnlyOrCancelButton) {
    SeenBox seen;
    CloseNextBox(seen);
    // With OK as the only button Esc answers MBID_OK. As soon as there is a Cancel button, as in
    // the next call, Esc picks that one instead.
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "x", "t", 0, MB_OK), MBID_OK);
    CloseNextBox(seen);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "x", "t", 0, MB_OKCANCEL), MBID_CANCEL);
    EXPECT_EQ(seen.buttons, 2);
    // Markup in a text is shown as it stands.
    CloseNextBox(seen);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "<b>1<2</b>", "t", 0, MB_OK);
    EXPECT_EQ(seen.text, QStringLiteral("<b>1<2</b>"));
}

// The fixture supplies a client window and a log of what it received, which the tests above do
// without.
class MessageBoxWithWindow : public ControlTest {};

TEST_F(MessageBoxWithWindow, PostedMessagesKeepFlowingWhileTheBoxIsOpen) {
    SeenBox seen;
    bool delivered = false;
    QTimer::singleShot(0, [&] {
        // The number 4711 marks this command, so that another WM_COMMAND in the log is not taken
        // for it.
        WinPostMsg(client, WM_COMMAND, MPFROMSHORT(4711), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        // The inner timer gives the box's loop 50 ms to deliver the message. Only after the log
        // has been read is the closing of the box arranged, so a delivery after the box has gone
        // cannot count.
        QTimer::singleShot(50, [&] {
            for (const Received& r : Log())
                if (r.msg == WM_COMMAND && r.mp1 == 4711) delivered = true;
            CloseNextBox(seen);
        });
    });
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "About", "About", 0,
                  MB_OK | MB_INFORMATION | MB_MOVEABLE);
    EXPECT_TRUE(delivered);
}

} // namespace
} // namespace numora::pm::testing
