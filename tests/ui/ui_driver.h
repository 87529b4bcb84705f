// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real input for the window tests: host key and mouse events delivered to the
// widgets the window layer shows, on the offscreen platform. The tests talk to
// the window only through these and through the window's own state.

#include <functional>
#include <string>
#include <string_view>

#include "platform/pm/pm.h"

namespace uitest {

// Runs the host's pending events (and what they post) until nothing is left.
void Settle();

// Typed into the widget that has the keyboard focus, one key per character.
void TypeText(std::string_view ascii);
void PressEnter();
void PressBackspace(int times = 1);
void PressAlt(char letter); // Alt with a letter, as a user presses it
void PressCtrl(char letter);

// A left-button drag in ClientWindow's coordinates (y upwards), from one point
// to another through a few moves.
void Drag(HWND client, POINTL from, POINTL to);
void DoubleClick(HWND client, POINTL at);

// The host clipboard's text (UTF-8).
std::string ClipboardText();
void SetClipboardText(const std::string& utf8);

// The input line's text cursor (its position in characters) and its text.
int CursorPosition();

// Answers the message boxes that open while fn runs: each one's text is
// passed to seen (UTF-8, lines joined by "\n") and the box is closed. Makes
// the host application first when there is none yet.
void AnswerBoxes(const std::function<void()>& fn, const std::function<void(std::string)>& seen);

// Pixels darker than mid-grey in a rectangle of a window (y upwards), as the
// window is drawn on the screen.
int DarkPixels(HWND hwnd, RECTL r);

// The frame as it is drawn, saved as a PNG.
bool SaveFrameImage(HWND frame, const std::string& path);

} // namespace uitest
