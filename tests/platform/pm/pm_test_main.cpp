// SPDX-License-Identifier: GPL-3.0-or-later
// The window-layer tests run on the host's offscreen platform with one queue for the program.

#include "pm_test_support.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace pmtest {

namespace {
// Supplies the main function and the helpers shared by the tests: a recording window procedure,
// the log it fills and a pump for the message queue. One anchor block and one queue are made
// before the first test and released after the last, and all tests work with them. The log is a
// single list for the whole program, so tests clear it themselves.
HAB TheHab = nullptr;
HMQ TheHmq = nullptr;
} // namespace

HAB Hab() {
    return TheHab;
}

std::vector<Record>& Log() {
    // Returned by reference, so that callers can clear the log as well as read it.
    static std::vector<Record> log;
    return log;
}

std::vector<ULONG> Messages(HWND hwnd, std::initializer_list<ULONG> only) {
    std::vector<ULONG> out;
    for (const Record& r : Log()) {
        if (r.hwnd != hwnd) continue;
        // An empty filter lets every message of the window through.
        if (only.size() && std::find(only.begin(), only.end(), r.msg) == only.end()) continue;
        out.push_back(r.msg);
    }
    return out;
}

MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Noted before the default handling, so messages which that handling sends appear after the
    // one that caused them.
    Log().push_back(Record{hwnd, msg, mp1, mp2});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void RegisterRecordingClass(PCSZ name, ULONG style, ULONG words) {
    WinRegisterClass(TheHab, name, RecordingProc, style, words);
}

void Pump() {
    QMSG q;
    // Processing host events may post messages, and dispatching these may cause further events, so
    // both are repeated until a round dispatches nothing. The limit of 50 ends it when messages
    // keep producing new ones.
    for (int i = 0; i < 50; ++i) {
        QApplication::processEvents();
        bool any = false;
        // A quit message stays for the test's own loop.
        while (WinPeekMsg(TheHab, &q, nullptr, 0, 0, PM_NOREMOVE) && q.msg != WM_QUIT) {
            any = true;
            // The first peek only looked, so this one takes the message off before it is
            // dispatched.
            WinPeekMsg(TheHab, &q, nullptr, 0, 0, PM_REMOVE);
            WinDispatchMsg(TheHab, &q);
        }
        if (!any) break;
    }
}

class QueueEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        TheHab = WinInitialize(0);
        TheHmq = WinCreateMsgQueue(TheHab, 0);
        ASSERT_NE(TheHmq, nullptr);
    }
    void TearDown() override {
        // Released in the reverse order of creation, as the queue was made with the anchor block.
        WinDestroyMsgQueue(TheHmq);
        WinTerminate(TheHab);
    }
};

} // namespace pmtest

int main(int argc, char** argv) {
    // Must come before the host application is started, since the platform is chosen at that
    // point. The last argument replaces a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new pmtest::QueueEnvironment);
    return RUN_ALL_TESTS();
}
