// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: connects the process to the window layer, keeps the screen size,
// runs the message loop and owns the main window.
//
// One instance lives for the whole run, as an automatic object of the program's entry (not on
// the heap): its constructor is the framework part of the initialisation, its destructor the
// end of the run. The program derives its own type, which adds the start-up work.

#include <memory>

#include "platform/pm/pm.h"
#include "shell/window_object.h"

// Exit code of a process that obtained no message queue (no display).
inline constexpr int ExitNoMessageQueue = 254;

class Application {
  public:
    // WinInitialize and WinCreateMsgQueue; without a queue the process ends at once with exit
    // code 254 and no message. Then the screen size.
    Application();
    // Destroys and releases the main window, then the message queue and the anchor block.
    virtual ~Application();

    // The message loop: returns when WM_QUIT has been retrieved.
    void Run();

    std::unique_ptr<WindowObject> MainWindow;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

// Filled by the application's initialisation, read by every part of the program.
HAB AnchorBlock();
HMQ MessageQueue();
extern LONG ScreenWidth;
extern LONG ScreenHeight;
