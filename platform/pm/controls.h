// SPDX-License-Identifier: GPL-3.0-or-later
// What the layer's controls (push buttons, combination boxes) share: keys they
// do not use go to their own window as WM_CHAR, whose default processing hands
// them to the owner, and Tab moves the focus between tab stops.
#pragma once

#include "platform/pm/window.h"

class QKeyEvent;

namespace numora::pm {

// Reports a host key event to the control's window as WM_CHAR.
void ForwardKey(HWND hwnd, QKeyEvent* event, bool release);

// Moves the focus from `from` to the next (or previous) visible, enabled
// WS_TABSTOP sibling that shows a widget; false when there is none.
bool MoveToTabStop(HWND from, bool forward);

// Tab and Shift+Tab without other modifiers.
bool IsTabKey(const QKeyEvent* event, bool& forward);

} // namespace numora::pm
