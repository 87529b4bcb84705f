// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: connects the process to the window layer, keeps the screen size,
// runs the message loop and owns the main window.
//
// One instance lives for the whole run, in static storage of the program's entry (so that it,
// with its queue, is still there when the error box shows): its constructor is the framework
// part of the initialisation, its destructor the end of the run. The program derives its own
// type, which adds the start-up work.

#include <memory>
#include <stdexcept>

#include "platform/pm/pm.h"
#include "shell/window_object.h"

// What the application's constructor throws when the window layer gives it no
// message queue: there is no display to show anything on.
struct NoMessageQueue : std::runtime_error {
    NoMessageQueue();
};

class Application {
  public:
    // WinInitialize and WinCreateMsgQueue, then the screen size. Without a queue it releases
    // the anchor block again and throws NoMessageQueue.
    Application();
    // Destroys and releases the main window, then the message queue and the anchor block.
    virtual ~Application();

    // The message loop: returns when WM_QUIT has been retrieved.
    void Run();

    std::unique_ptr<WindowObject> mainWindow;

    // The screen's size when the application connected, in pixels.
    LONG ScreenWidth() const { return screenWidth_; }
    LONG ScreenHeight() const { return screenHeight_; }

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

  private:
    LONG screenWidth_ = 0;
    LONG screenHeight_ = 0;
};

// Filled by the application's initialisation, read by every part of the program.
HAB AnchorBlock();
HMQ MessageQueue();
