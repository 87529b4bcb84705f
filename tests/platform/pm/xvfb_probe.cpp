// SPDX-License-Identifier: GPL-3.0-or-later
// A small program written only against the window layer's API, for the test on a real X server:
// a standard window whose client paints a text and reports each character it receives.

#include "platform/pm/pm.h"

#include <cstdio>

namespace {

HAB Hab = nullptr;
bool Painted = false;
// Posted by the first paint: by the time it arrives the painted frame has gone
// to the X server, and the test may look at it.
constexpr ULONG WM_PAINTED = WM_USER;

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: {
        RECTL r{};
        HPS hps = WinBeginPaint(hwnd, nullptr, &r);
        GpiSetColor(hps, CLR_WHITE);
        POINTL a{r.xLeft, r.yBottom}, b{r.xRight - 1, r.yTop - 1};
        GpiMove(hps, &a);
        GpiBox(hps, DRO_FILL, &b, 0, 0);
        GpiSetColor(hps, CLR_BLACK);
        POINTL at{10, 10};
        GpiCharStringAt(hps, &at, 6, "Numora");
        WinEndPaint(hps);
        if (!Painted) WinPostMsg(hwnd, WM_PAINTED, nullptr, nullptr);
        Painted = true;
        return nullptr;
    }
    case WM_PAINTED:
        std::printf("PAINTED\n");
        std::fflush(stdout);
        return nullptr;
    case WM_CHAR:
        if ((SHORT1FROMMP(mp1) & KC_CHAR) && !(SHORT1FROMMP(mp1) & KC_KEYUP)) {
            std::printf("WM_CHAR %c\n", static_cast<char>(SHORT1FROMMP(mp2)));
            std::fflush(stdout);
            if (SHORT1FROMMP(mp2) == 'q') WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
            return MRFROMLONG(TRUE);
        }
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

int main() {
    Hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(Hab, 0);
    if (!hmq) return 254;
    WinRegisterClass(Hab, "Probe", ClientProc, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_TASKLIST;
    HWND client = nullptr;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Probe", "Numora Probe", 0, nullptr, 1,
                                    &client);
    WinSetWindowPos(frame, nullptr, 100, 100, 320, 160,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, client);
    std::printf("READY\n");
    std::fflush(stdout);
    QMSG q;
    while (WinGetMsg(Hab, &q, nullptr, 0, 0))
        WinDispatchMsg(Hab, &q);
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(Hab);
    return 0;
}
