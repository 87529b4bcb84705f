// SPDX-License-Identifier: GPL-3.0-or-later
// Numora window layer, inside: what the core's files share beyond window.h.
#pragma once

#include "platform/pm/canvas.h"
#include "platform/pm/layer_texts.h"
#include "platform/pm/window.h"

#include <exception>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace numora::pm {

// ---- queue.cpp
// An exception kept from a host event handler, raised again by WinGetMsg or RunModal.
void KeepHostException(std::exception_ptr e);
void RaiseKeptException();
int ModalDepth();
// Drops the messages posted to a window that is being destroyed.
void DropPostedMessages(HWND hwnd);

// ---- session_end.cpp
// With the queue: stop signals end the loop, a display that goes away saves the frames' state
// first, a frame whose host window another client destroys is closed.
void InstallSessionEnd();
void RemoveSessionEnd();
// Called by the message loop: from then on a display that goes away saves the frames' state.
void ArmSaveAtHostEnd();
// Whether the host window system places top-level windows where the layer asks and reports
// where they are (X11), or places them itself and keeps their position to itself (Wayland).
bool HostReportsTopLevelPositions();
// Tests on a host that does report positions act as one that does not (false), or as the host
// is (nullopt).
void OverrideHostReportsTopLevelPositions(std::optional<bool> reports);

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
// The contrast ratio of two colours (1 to 21), as accessibility guidelines measure it.
double Contrast(const QColor& a, const QColor& b);

// ---- layer_texts.cpp
// A code-page text with "~" before a letter as the host writes mnemonics ("&"),
// a literal "&" doubled.
QString HostMnemonicText(std::string_view codePage);
// A layer text for the host, its "~" made a host mnemonic, or dropped.
QString HostLayerText(WindowText id);
QString HostPlainLayerText(WindowText id);
// Installs the host's translation for the layer's language in the host
// application (when there is one), replacing the one installed before.
void InstallHostTranslation();

// ---- accessible.cpp
// Gives the host's accessibility bridge the layer's view of its windows.
void InstallAccessibility();
// A paint of w begins over region (host coordinates): what it drew there before is gone.
void BeginDrawnTexts(Window& w, const QRegion& region);
// The paint drew text within rect (host coordinates of w's widget).
void NoteDrawnText(Window& w, const QString& text, const QRect& rect);
// The paint is over: changed rows are announced.
void EndDrawnTexts(Window& w);
void ForgetDrawnTexts(HWND hwnd);

// ---- latin_keys.cpp
// Alt with a key whose character is none of the buttons' mnemonics in hwnd's
// frame: key gets the key's Latin letter from another layout, if it has one.
void UseLatinMnemonic(HWND hwnd, const QKeyEvent& event, KeyMessage& key);

// ---- menu.cpp
// The item at a position of a menu and its text: items of one id (separators, a help item
// beside them) are told apart only by where they stand.
bool MenuItemAt(HWND menu, int position, MENUITEM& item, std::string& text);

// ---- edit_menu.cpp
// Runs an entry field's context menu (inside a modal scope) at a screen position.
void ShowEditMenu(QLineEdit& field, const QPoint& globalPos);

} // namespace numora::pm
