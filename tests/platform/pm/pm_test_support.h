// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the window-layer tests: a queue for the whole test program, a recording
// window procedure, and pumping of posted messages.
#pragma once

#include "platform/pm/pm.h"

#include <string>
#include <vector>

namespace pmtest {

struct Record {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    bool operator==(const Record&) const = default;
};

// Every message that reached RecordingProc, in order.
std::vector<Record>& Log();
// Only the messages of one window, and only these message numbers.
std::vector<ULONG> Messages(HWND hwnd, std::initializer_list<ULONG> only = {});
// Registers class name with RecordingProc (answers by WinDefWindowProc).
void RegisterRecordingClass(PCSZ name, ULONG style = CS_SIZEREDRAW, ULONG words = 8);
MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Dispatches posted messages and host events until nothing is waiting (or WM_QUIT is next).
void Pump();

HAB Hab();

} // namespace pmtest
