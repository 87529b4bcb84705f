// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real input for the window tests: host key and mouse events delivered to the
// widgets the window layer shows, on the offscreen platform. The tests talk to
// the window only through these and through the window's own state.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
// Ctrl with a key of the numeric keypad: '+', '-' or a digit.
void PressCtrlKeypad(char key);
void PressUp();
void PressDown();

// Another program's window takes the keyboard (a key typed there goes there),
// then the frame is activated again, as Alt+Tab away and back does.
void SwitchAwayAndBack(HWND frame);
// The frame comes back from the taskbar after being minimised.
void RestoreFromTaskbar(HWND frame);

// Runs fn, answering the font dialog that it opens: change (when given) edits
// the dialog's font as a user would pick it, then OK is pressed. seen gets
// whether the dialog opened on a bold and an italic font.
void AnswerFontDialog(const std::function<void()>& fn, bool makeBoldItalic,
                      const std::function<void(bool bold, bool italic)>& seen);

// A left-button drag in ClientWindow's coordinates (y upwards), from one point
// to another through a few moves.
void Drag(HWND client, POINTL from, POINTL to);
void DoubleClick(HWND client, POINTL at);
void Click(HWND client, POINTL at);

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

// Calls seen with the rectangles of every paint of a window (its y-up
// coordinates) before the window paints them; one watcher at a time.
void WatchPaints(HWND hwnd, std::function<void(const std::vector<RECTL>&)> seen);

// The frame as it is drawn, saved as a PNG.
bool SaveFrameImage(HWND frame, const std::string& path);

} // namespace uitest
