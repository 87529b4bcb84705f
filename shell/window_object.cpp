// SPDX-License-Identifier: GPL-3.0-or-later
// The window-object framework: construction, destruction and the shared client procedure.

#include "shell/window_object.h"

#include "shell/application.h"

// Ties each client window to its C++ object through a pointer kept in the window's own storage.
// Create announces the object here, ObjectWindowProc stores it in word 0 at WM_CREATE, and later
// messages go from that word to HandleMessage until the destructor clears it.
WindowObject* CreatingWindow = nullptr;

namespace {
constexpr ULONG ClientWindowWords = sizeof(void*); // word 0: the object, pointer-sized
constexpr ULONG ClientResources = 11000;
} // namespace

WindowObject::WindowObject(PCSZ title, PCSZ className, ULONG frameFlags)
    : className_(className), title_(title), frameFlags_(frameFlags) {}

void WindowObject::Create() {
    if (frame_) return;
    // This must precede the window creation, during which WM_CREATE arrives; a handler running
    // then still sees a null Frame().
    CreatingWindow = this;
    WinRegisterClass(AnchorBlock(), className_, ObjectWindowProc, CS_SIZEREDRAW, ClientWindowWords);
    // The call takes a pointer to the flags, so it gets a copy and the member stays unchanged.
    ULONG flags = frameFlags_;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, className_, title_, 0, nullptr,
                                ClientResources, &client_);
    SetupWindow();
}

WindowObject::~WindowObject() {
    // Messages of the destruction get the default processing: the derived part is gone.
    if (client_) WinSetWindowPtr(client_, 0, nullptr);
    if (frame_) WinDestroyWindow(frame_);
}

MRESULT WindowObject::HandleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void WindowObject::SetupWindow() {}

MRESULT ObjectWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* object = static_cast<WindowObject*>(WinQueryWindowPtr(hwnd, 0));
    if (!object && msg == WM_CREATE) {
        object = CreatingWindow;
        WinSetWindowPtr(hwnd, 0, object);
    }
    if (object) return object->HandleMessage(hwnd, msg, mp1, mp2);
    // Reached by messages before WM_CREATE and after the destructor has cleared the pointer.
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
