// SPDX-License-Identifier: GPL-3.0-or-later
// Messages: send and post, the loop, creation and destruction order, subclassing, words, text.

#include "pm_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "platform/pm/window.h"

#include <gtest/gtest.h>

using namespace pmtest;

namespace {

// Checks the layer's message handling through what window procedures receive. Most tests create a
// window of the recording class, whose procedure logs each message before its default handling,
// and then compare the log with the expected sequence. Sent messages reach the procedure at once,
// while posted ones wait in the queue that the whole program shares until a loop or Pump
// dispatches them. The log outlives a single test, so it is cleared before each one and again
// after creating a window where the creation messages would get in the way. The subclass tests use
// their own procedures and note the call order in Chain.
struct MessagesTest : ::testing::Test {
    void SetUp() override {
        RegisterRecordingClass("TestWindow");
        Log().clear();
    }
};

TEST_F(MessagesTest, SendIsImmediateAndPostWaitsForTheLoop) {
    HWND w = WinCreateWindow(HWND_DESKTOP, "TestWindow", "", 0, 0, 0, 10, 10, nullptr, HWND_TOP, 1,
                             nullptr, nullptr);
    ASSERT_TRUE(w);
    // Creating the window has already logged WM_CREATE and WM_SIZE. They are dropped so that the
    // comparisons below see only the two test messages.
    Log().clear();
    WinPostMsg(w, WM_USER + 1, MPFROMLONG(1), nullptr);
    WinSendMsg(w, WM_USER + 2, MPFROMLONG(2), nullptr);
    // The message posted first is missing here, since nothing has taken it from the queue yet.
    EXPECT_EQ(Messages(w), (std::vector<ULONG>{WM_USER + 2}));

    QMSG q{};
    ASSERT_TRUE(WinGetMsg(Hab(), &q, nullptr, 0, 0));
    EXPECT_EQ(q.hwnd, w);
    EXPECT_EQ(q.msg, WM_USER + 1);
    EXPECT_EQ(LONGFROMMP(q.mp1), 1u);
    // WinGetMsg only fetches the message. The window procedure sees it now, which puts WM_USER + 1
    // behind WM_USER + 2 in the log although it was posted earlier.
    WinDispatchMsg(Hab(), &q);
    EXPECT_EQ(Messages(w), (std::vector<ULONG>{WM_USER + 2, WM_USER + 1}));
    WinDestroyWindow(w);
}

TEST_F(MessagesTest, GetMsgAnswersFalseExactlyAtQuit) {
    HWND w = WinCreateWindow(HWND_DESKTOP, "TestWindow", "", 0, 0, 0, 10, 10, nullptr, HWND_TOP, 1,
                             nullptr, nullptr);
    Log().clear();
    WinPostMsg(w, WM_USER + 1, nullptr, nullptr);
    WinPostMsg(w, WM_QUIT, nullptr, nullptr);
    WinPostMsg(w, WM_USER + 2, nullptr, nullptr);
    QMSG q{};
    std::vector<ULONG> seen;
    // The loop ends when WinGetMsg answers FALSE, so the quit message is never pushed to seen or
    // dispatched. Of the three posted messages only the first gets into the body.
    while (WinGetMsg(Hab(), &q, nullptr, 0, 0)) {
        seen.push_back(q.msg);
        WinDispatchMsg(Hab(), &q);
    }
    // The FALSE answer still fills q, so a caller can see which message ended its loop.
    EXPECT_EQ(q.msg, WM_QUIT);
    EXPECT_EQ(seen, (std::vector<ULONG>{WM_USER + 1}));
    // What was posted after the quit message is still there for a later loop.
    ASSERT_TRUE(WinPeekMsg(Hab(), &q, nullptr, 0, 0, PM_REMOVE));
    // Taking the message off with PM_REMOVE also keeps it from turning up in a later test, as all
    // tests use the same queue.
    EXPECT_EQ(q.msg, WM_USER + 2);
    WinDestroyWindow(w);
}

TEST_F(MessagesTest, CloseRequestEndsTheLoop) {
    HWND w = WinCreateWindow(HWND_DESKTOP, "TestWindow", "", 0, 0, 0, 10, 10, nullptr, HWND_TOP, 1,
                             nullptr, nullptr);
    // The recording procedure passes WM_CLOSE on to the default handling, which answers by posting
    // WM_QUIT for this window. The window itself is not destroyed by that, so the test still does
    // it at the end.
    WinSendMsg(w, WM_CLOSE, nullptr, nullptr);
    QMSG q{};
    EXPECT_FALSE(WinGetMsg(Hab(), &q, nullptr, 0, 0));
    EXPECT_EQ(q.msg, WM_QUIT);
    EXPECT_EQ(q.hwnd, w);
    WinDestroyWindow(w);
}

TEST_F(MessagesTest, PostedMessagesFlowWhileAModalLoopRuns) {
    HWND w = WinCreateWindow(HWND_DESKTOP, "TestWindow", "", 0, 0, 0, 10, 10, nullptr, HWND_TOP, 1,
                             nullptr, nullptr);
    Log().clear();
    QDialog dialog;
    size_t seenInside = 0;
    // Both timers start to count here but can fire only once RunModal runs its loop. The message
    // is posted at once and looked for 50 ms later, while the dialog is still open.
    QTimer::singleShot(0, [&] { WinPostMsg(w, WM_USER + 5, nullptr, nullptr); });
    QTimer::singleShot(50, [&] {
        // Counts what the window procedure has received, not what lies in the queue, so the
        // message must have been dispatched during the modal loop.
        seenInside = Messages(w, {WM_USER + 5}).size();
        dialog.accept();
    });
    numora::pm::RunModal(dialog);
    EXPECT_EQ(seenInside, 1u);
    QMSG q;
    // The filter names this window and this one message. FALSE means that the modal loop took the
    // message out of the queue and left no second copy for the outer loop.
    EXPECT_FALSE(WinPeekMsg(Hab(), &q, w, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    WinDestroyWindow(w);
}

TEST_F(MessagesTest, CreationAndDestructionOrder) {
    HWND parent = WinCreateWindow(HWND_DESKTOP, "TestWindow", "", 0, 0, 0, 100, 100, nullptr,
                                  HWND_TOP, 1, nullptr, nullptr);
    HWND child = WinCreateWindow(parent, "TestWindow", "", WS_VISIBLE, 0, 0, 10, 10, parent,
                                 HWND_TOP, 2, nullptr, nullptr);
    HWND grandchild = WinCreateWindow(child, "TestWindow", "", 0, 0, 0, 0, 0, child, HWND_TOP, 3,
                                      nullptr, nullptr);
    // The parent is created without WS_VISIBLE and gets no WM_SHOW. The child has the style and
    // gets it last, after its size.
    EXPECT_EQ(Messages(parent), (std::vector<ULONG>{WM_CREATE, WM_SIZE}));
    EXPECT_EQ(Messages(child), (std::vector<ULONG>{WM_CREATE, WM_SIZE, WM_SHOW}));
    EXPECT_EQ(Messages(grandchild), (std::vector<ULONG>{WM_CREATE})); // no size, no WM_SIZE
    Log().clear();
    WinDestroyWindow(parent);
    // Destruction runs from the top down: a window hears of its end before its children do. The
    // whole log is compared, so an extra message between these three would fail the test too.
    std::vector<Record> expected = {{parent, WM_DESTROY, nullptr, nullptr},
                                    {child, WM_DESTROY, nullptr, nullptr},
                                    {grandchild, WM_DESTROY, nullptr, nullptr}};
    EXPECT_EQ(Log(), expected);
    // The old handle values may still be asked about after the windows are gone. Both calls answer
    // FALSE, for a child that was destroyed only through its parent.
    EXPECT_FALSE(WinIsWindow(Hab(), child));
    EXPECT_FALSE(WinPostMsg(child, WM_USER, nullptr, nullptr));
}

// A nonzero answer to WM_CREATE refuses the window, and WinCreateWindow then returns null. All
// other messages get their default handling.
MRESULT RefuseCreate(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return MRFROMLONG(TRUE);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(MessagesTest, WindowRefusingCreationIsNotCreated) {
    WinRegisterClass(Hab(), "Refuses", RefuseCreate, 0, 0);
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "Refuses", "", 0, 0, 0, 1, 1, nullptr, HWND_TOP, 1,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, HWND_TOP, 1,
                              nullptr, nullptr),
              nullptr);
}

// The procedure that OuterProc hands on to, as Middle below is for InnerProc. Each is the return
// value of the WinSubclassWindow call that installed its procedure.
PFNWP Previous = nullptr;
// Names of the procedures in the order in which WM_USER reached them. Other messages are passed on
// without a note.
std::vector<std::string> Chain;

MRESULT OuterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP Middle = nullptr;

MRESULT InnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER) Chain.push_back("inner");
    return Middle(hwnd, msg, mp1, mp2);
}

MRESULT OuterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER) {
        Chain.push_back("outer");
        // The older procedure runs first and its answer is raised by one afterwards. With the 7 of
        // AnswerSeven the sender gets 8, which proves that the result travels back through the
        // whole chain.
        MRESULT r = Previous(hwnd, msg, mp1, mp2);
        return MRFROMLONG(LONGFROMMR(r) + 1);
    }
    return Previous(hwnd, msg, mp1, mp2);
}

// The class procedure at the end of the chain. Its answer of 7 ends WM_USER here, without default
// handling.
MRESULT AnswerSeven(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER) {
        Chain.push_back("class");
        return MRFROMLONG(7);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(MessagesTest, SubclassChainRunsNewestFirst) {
    WinRegisterClass(Hab(), "Seven", AnswerSeven, 0, 0);
    HWND w = WinCreateWindow(HWND_DESKTOP, "Seven", "", 0, 0, 0, 1, 1, nullptr, HWND_TOP, 1,
                             nullptr, nullptr);
    // Middle is set only when the call returns, so no message may reach InnerProc in between: it
    // would call a null pointer. The same holds for Previous and OuterProc on the next line.
    Middle = WinSubclassWindow(w, InnerProc);
    Previous = WinSubclassWindow(w, OuterProc);
    EXPECT_EQ(Previous, InnerProc);
    Chain.clear();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, nullptr, nullptr)), 8u);
    EXPECT_EQ(Chain, (std::vector<std::string>{"outer", "inner", "class"}));
    // Posted messages take the same way.
    Chain.clear();
    WinPostMsg(w, WM_USER, nullptr, nullptr);
    // Pump takes the posted message from the queue and dispatches it, so the subclass procedures
    // must be found on that way as well.
    Pump();
    EXPECT_EQ(Chain, (std::vector<std::string>{"outer", "inner", "class"}));
    WinDestroyWindow(w);
}

TEST_F(MessagesTest, WindowWordsHoldPointersAndUlongs) {
    // The class reserves 16 bytes for each window. The pointer takes bytes 0 to 7 on a 64-bit host
    // and the ULONG at 8 takes bytes 8 to 11, so neither touches the other.
    RegisterRecordingClass("Words", 0, 16);
    HWND w = WinCreateWindow(HWND_DESKTOP, "Words", "", 0, 0, 0, 1, 1, nullptr, HWND_TOP, 1,
                             nullptr, nullptr);
    int anchor = 0;
    EXPECT_EQ(WinQueryWindowPtr(w, 0), nullptr); // words start zero
    EXPECT_TRUE(WinSetWindowPtr(w, 0, &anchor));
    EXPECT_TRUE(WinSetWindowULong(w, 8, 0xDEADBEEF));
    EXPECT_EQ(WinQueryWindowPtr(w, 0), &anchor);
    EXPECT_EQ(WinQueryWindowULong(w, 8), 0xDEADBEEFu);
    // The whole value must fit, not just its first byte. Four bytes at 13 would end at 17, and an
    // 8-byte pointer at 12 would end at 20, both beyond 16.
    EXPECT_FALSE(WinSetWindowULong(w, 13, 1)); // past the end
    EXPECT_FALSE(WinSetWindowPtr(w, 12, &anchor));
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_ID), 1);
    WinDestroyWindow(w);
}

TEST_F(MessagesTest, WindowTextIsCutToTheBuffer) {
    HWND w = WinCreateWindow(HWND_DESKTOP, "TestWindow", "Hello", 0, 0, 0, 1, 1, nullptr, HWND_TOP,
                             1, nullptr, nullptr);
    char buffer[4];
    // The size includes the closing zero, so a buffer of 4 holds three characters of "Hello". The
    // count returned leaves the zero out, and the full length is still 5.
    EXPECT_EQ(WinQueryWindowText(w, sizeof buffer, buffer), 3);
    EXPECT_STREQ(buffer, "Hel");
    EXPECT_EQ(WinQueryWindowTextLength(w), 5);
    EXPECT_TRUE(WinSetWindowText(w, "x"));
    char full[16];
    EXPECT_EQ(WinQueryWindowText(w, sizeof full, full), 1);
    EXPECT_STREQ(full, "x");
    WinDestroyWindow(w);
}

TEST_F(MessagesTest, StandardWindowHasItsFrameControls) {
    // The menu flag is left out on purpose for the check below that a frame without it has no
    // FID_MENU window.
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_DLGBORDER |
                  FCF_TASKLIST | FCF_NOBYTEALIGN;
    HWND client = nullptr;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestWindow", "Title", 0, nullptr,
                                    11000, &client);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(client);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    EXPECT_TRUE(WinWindowFromID(frame, FID_SYSMENU));
    EXPECT_TRUE(WinWindowFromID(frame, FID_TITLEBAR));
    EXPECT_TRUE(WinWindowFromID(frame, FID_MINMAX));
    EXPECT_EQ(WinWindowFromID(frame, FID_MENU), nullptr);
    // The client hangs on the frame both ways, as child and as owned window. The frame in turn is
    // a child of the desktop.
    EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
    EXPECT_EQ(WinQueryWindow(client, QW_OWNER), frame);
    EXPECT_EQ(WinQueryWindow(frame, QW_PARENT), HWND_DESKTOP);
    char title[16];
    WinQueryWindowText(frame, sizeof title, title);
    EXPECT_STREQ(title, "Title");
    EXPECT_FALSE(WinIsWindowVisible(frame)); // frame style 0: invisible
    WinDestroyWindow(frame);
    // Only the frame was destroyed. Its client goes with it, so callers must not use the client
    // handle afterwards.
    EXPECT_FALSE(WinIsWindow(Hab(), client));
}

} // namespace
