// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame with a client that records what its controls send it.

#include "platform/os/codepage.h"
#include "platform/pm/pm.h"
#include "platform/pm/window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace numora::pm::testing {

struct Received {
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
    bool operator==(const Received&) const = default;
};

inline std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

// What reached the client, without the messages of its own housekeeping. A
// notification's mp2 is recorded as 0 when it names the control that sent it.
inline MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND || msg == WM_CHAR)
        Log().push_back({msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
    if (msg == WM_CONTROL) {
        bool fromControl = HWNDFROMMP(mp2) == WinWindowFromID(hwnd, SHORT1FROMMP(mp1));
        Log().push_back({msg, LONGFROMMP(mp1), fromControl ? 0u : 1u});
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// One anchor block and queue for the whole test program.
class LayerEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        SetProcessCodePage(CP850);
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, nullptr);
        WinRegisterClass(hab, "RecordingClient", RecordingProc, 0, 0);
    }
    void TearDown() override {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    static inline HAB hab = nullptr;
    static inline HMQ hmq = nullptr;
};

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "RecordingClient", "Controls", 0,
                                   nullptr, 0, &client);
        ASSERT_NE(frame, nullptr);
        WinSetWindowPos(frame, nullptr, 100, 100, 400, 300,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        QWidget* top = Widget(frame);
        ASSERT_NE(top, nullptr);
        top->activateWindow();
        (void)QTest::qWaitForWindowActive(top);
        Log().clear();
    }
    void TearDown() override {
        WinDestroyWindow(frame);
        Log().clear();
    }

    static QWidget* Widget(HWND hwnd) {
        Window* w = FromHandle(hwnd);
        return w ? w->widget.data() : nullptr;
    }

    // The messages that reached the client since the last call.
    static std::vector<Received> Take() {
        std::vector<Received> taken;
        taken.swap(Log());
        return taken;
    }
    // Only the messages of one kind.
    static std::vector<Received> Take(ULONG msg) {
        std::vector<Received> taken;
        for (const Received& r : Take())
            if (r.msg == msg) taken.push_back(r);
        return taken;
    }

    HWND frame = nullptr;
    HWND client = nullptr;
};

} // namespace numora::pm::testing
