// SPDX-License-Identifier: GPL-3.0-or-later
// Numora window layer, inside: what the core's files share beyond window.h.
#pragma once

#include "platform/pm/window.h"

#include <exception>

namespace numora::pm {

// ---- queue.cpp
// An exception kept from a host event handler, raised again by WinGetMsg or RunModal.
void KeepHostException(std::exception_ptr e);
void RaiseKeptException();
int ModalDepth();
// Drops the messages posted to a window that is being destroyed.
void DropPostedMessages(HWND hwnd);

// ---- window.cpp
// Every live window (the desktop excluded), in creation order.
std::vector<Window*> AllWindows();
void DestroyAllWindows();
// Applies the layer's rectangle (and those of the children, whose host positions hang on the
// parent's height) to the widgets.
void ApplyGeometry(Window& w);
// The window of a host widget, or of its nearest ancestor that shows a window.
Window* WindowOfWidget(const QWidget* widget);
void TagWidget(QWidget* widget, HWND hwnd);
// Host-originated change of a top-level window's rectangle (x, y on the screen, y up).
void HostMovedOrSized(Window& w, LONG x, LONG y, LONG cx, LONG cy);
void NoteFocus(HWND hwnd);

// ---- frame.cpp
// Asks the frame for its track limits and gives them to the host window.
void ApplyTrackLimits(Window& frame);
void RelaxTrackLimits(Window& frame);
// The frame's client window, or null.
Window* ClientOf(Window& frame);
// Changes the client font's size by delta points (Ctrl with the wheel or with +/-).
void StepClientFont(Window& frame, int delta);

// ---- paint.cpp
// Called by the Canvas around WM_PAINT.
void BeginHostPaint(Window& w, QWidget* widget, const QRegion& region);
void EndHostPaint(Window& w);
// Records an invalidation for WinQueryUpdateRect outside a paint.
void AddPendingUpdate(Window& w, const QRegion& hostRegion);
// Lets go of what painting keeps from the host (before the host application goes).
void DropPaintCaches();

// ---- fonts.cpp
// The face of a font parameter, without its size and its ".Bold" and ".Italic".
std::string FontPresParamFace(std::string_view value);
// The font with the style name that the host's font list shows for its weight and slant, so that
// a font dialog opens on exactly this font ("Book", not the family's first style).
QFont WithHostStyleName(const QFont& font);
// Same family as the host resolves it, same whole point size, weight and slant.
bool SameFont(const QFont& a, const QFont& b);
// Whole-pixel character boundaries of text (host characters) in a font: n + 1 values, the
// first 0. Drawing and measuring both use them.
std::vector<int> CharBoundaries(const QFont& font, const QString& text);
// The metrics of a font; valid until the next call with another font.
const QFontMetricsF& FontMetrics(const QFont& font);
// Lets go of the fonts kept from the host (before the host application goes).
void DropFontCaches();

} // namespace numora::pm
