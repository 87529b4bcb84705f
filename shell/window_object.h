// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window-object framework: one object per standard frame window and its client. Every
// client window of the framework has ObjectWindowProc as its window procedure, which hands each
// message to the object's HandleMessage.
//
// Creating an object takes two steps, because C++ dispatches the virtual calls that a
// constructor makes to the constructor's own class: the constructor stores the title, the class
// name and the frame creation flags; Create() then builds the window, with WM_CREATE and
// SetupWindow reaching the derived type. NewWindowObject does both:
//     auto main = NewWindowObject<MainWindow>(title, className, flags);

#include <memory>
#include <utility>

#include "platform/pm/pm.h"

class WindowObject {
  public:
    WindowObject(PCSZ title, PCSZ className, ULONG frameFlags);
    // Destroys the frame, which also destroys the client and every child window.
    virtual ~WindowObject();
    // Handles one message of the client window; the framework's own answers with the default
    // window processing.
    virtual MRESULT HandleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // Runs once, right after the standard window exists; the framework's own does nothing.
    virtual void SetupWindow();

    // Registers the client class, creates the standard window (invisible; the client is bound
    // to this object at its WM_CREATE) and runs SetupWindow. Once only.
    void Create();

    PCSZ ClassName() const { return className_; }
    PCSZ Title() const { return title_; }
    HWND Frame() const { return frame_; }
    HWND Client() const { return client_; }

    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

  private:
    PCSZ className_ = nullptr; // not owned
    PCSZ title_ = nullptr;     // not owned
    HWND frame_ = nullptr;
    HWND client_ = nullptr;
    ULONG frameFlags_ = 0;
};

// The object whose standard window is being created; read by ObjectWindowProc at WM_CREATE.
// Not cleared afterwards.
extern WindowObject* CreatingWindow;

// The window procedure of every framework client window.
MRESULT ObjectWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Constructs a window object of type T and creates its window.
template <class T, class... Args> std::unique_ptr<T> NewWindowObject(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    object->Create();
    return object;
}
