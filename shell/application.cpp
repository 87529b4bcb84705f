// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: anchor block, message queue, screen size and the message loop.

#include "shell/application.h"

namespace {
HAB TheAnchorBlock = nullptr;
HMQ TheMessageQueue = nullptr;
} // namespace

HAB AnchorBlock() {
    return TheAnchorBlock;
}
HMQ MessageQueue() {
    return TheMessageQueue;
}

Application::Application() {
    TheAnchorBlock = WinInitialize(0);
    TheMessageQueue = WinCreateMsgQueue(TheAnchorBlock, 0);
    if (!TheMessageQueue) {
        // The destructor does not run for a constructor that throws, so the anchor block has to be
        // released here.
        WinTerminate(TheAnchorBlock);
        TheAnchorBlock = nullptr;
        throw NoMessageQueue();
    }
    screenWidth_ = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    screenHeight_ = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
}

Application::~Application() {
    // Reset by hand because members are destroyed only after this body, when the queue and anchor
    // block the window needs would be gone.
    mainWindow.reset();
    WinDestroyMsgQueue(TheMessageQueue);
    WinTerminate(TheAnchorBlock);
    TheMessageQueue = nullptr;
    TheAnchorBlock = nullptr;
}

NoMessageQueue::NoMessageQueue() : std::runtime_error("no message queue (no display)") {}

void Application::Run() {
    QMSG qmsg{};
    // No window or message filter, so the loop serves every window of this queue. WM_QUIT makes
    // WinGetMsg return false and is not dispatched.
    while (WinGetMsg(TheAnchorBlock, &qmsg, nullptr, 0, 0))
        WinDispatchMsg(TheAnchorBlock, &qmsg);
}
