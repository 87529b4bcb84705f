// SPDX-License-Identifier: GPL-3.0-or-later
// Numora window layer, inside: the object every window is, and how a control class plugs in.
// Only platform/pm/ includes this header.
//
// Every HWND names a Window. A Window has a class (ClassInfo), a window procedure (the class's,
// or a subclass), id, parent, owner, style, rectangle, text, window words and presentation
// parameters, and a Qt widget that shows it. The core (window.cpp, queue.cpp, paint.cpp ...)
// owns the geometry, visibility, z-order, focus and the presentation parameters, and applies
// them to the widget; the class's window procedure gives the window its behaviour. All
// messages, the layer's own included, go through WinSendMsg, so subclassing works for every
// window.
//
// A control (one file and one window procedure per control: frame.cpp, menu.cpp, button.cpp,
// combobox.cpp ...):
//   1. defines its window procedure and, if it is shown by a Qt widget of its own, a
//      createWidget function that builds that widget as a child of the parent's widget;
//   2. keeps its private state in a struct derived from ControlState, stored in Window::state
//      (at WM_CREATE, or in createWidget);
//   3. declares its procedure and builder in control_classes.h and describes its class in one
//      row of the table in classes.cpp. WinInitialize registers every row.
// The widget reports host events back as messages: a control sends them to its own window
// (WinSendMsg(window.hwnd, ...)) or to its owner (SendToOwner), never calls a procedure
// directly. Windows of a class without createWidget get a Canvas: host paint, mouse and key
// events become WM_PAINT, WM_BUTTON*, WM_MOUSEMOVE and WM_CHAR.
// Modal host loops (menus, message boxes, dialogs) run inside a ModalScope (or through
// RunModal), so posted messages keep being dispatched while they are open.
#pragma once

#include "platform/pm/pm.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QDialog;

namespace numora::pm {

struct Window;

// Private state of a control class.
struct ControlState {
    virtual ~ControlState() = default;
};

// What the windows of a class do; the same for the layer's classes and a program's.
struct ClassBehaviour {
    PFNWP proc = nullptr;
    ULONG style = 0;        // CS_
    ULONG cbWindowData = 0; // bytes of window words
    // Builds the widget of a new window as a child of parentWidget (null: a top-level widget).
    // Runs before WM_CREATE; cs holds the creation arguments (control data included). The core
    // sets the widget's geometry, visibility and font afterwards. Null: a Canvas.
    QWidget* (*createWidget)(Window& window, QWidget* parentWidget,
                             const CREATESTRUCT& cs) = nullptr;
    // For a top-level window (frames): the host window's size limits, applied after every
    // change of its rectangle and lifted while the core changes it; and how the core asks the
    // host for a rectangle. Null: no limits, and the widget's setGeometry.
    void (*applyTrackLimits)(Window& window) = nullptr;
    void (*relaxTrackLimits)(Window& window) = nullptr;
    void (*requestGeometry)(QWidget* widget, const QRect& geometry) = nullptr;
};

struct ClassInfo : ClassBehaviour {
    std::string name;
};

// A class of the layer as the table in classes.cpp describes it.
struct ClassDescriptor {
    PCSZ name;
    ClassBehaviour behaviour;
};

struct Window {
    HWND hwnd = nullptr;
    const ClassInfo* cls = nullptr;
    PFNWP proc = nullptr;
    ULONG id = 0;
    ULONG style = 0; // WS_ in the high half, class styles in the low half
    Window* parent = nullptr;
    Window* owner = nullptr;
    std::vector<Window*> children; // bottom of the z-order first
    // Rectangle relative to the parent, y upwards (for the desktop's children: the screen).
    LONG x = 0, y = 0, cx = 0, cy = 0;
    std::string text; // code-page bytes
    std::vector<unsigned char> words;
    std::map<ULONG, std::string> presParams; // raw values as set (the font with its NUL cut)
    QPointer<QWidget> widget;
    std::unique_ptr<ControlState> state;
    bool created = false;    // WM_CREATE has been answered
    bool destroying = false; // WM_DESTROY has been sent
    bool minimized = false;  // frames: the host window is minimised
    bool isDesktop() const { return parent == nullptr; }
};

// ---- Classes.
void RegisterLayerClass(ClassInfo info);
const ClassInfo* FindClass(std::string_view name);

// The layer's classes, registered by WinInitialize from the table in classes.cpp.
void RegisterLayerClasses();

// ---- Handles.
Window* FromHandle(HWND hwnd); // null for a destroyed, special or unknown handle; desktop for
                               // HWND_DESKTOP
Window* Desktop();
Window* FrameOf(Window* w); // the nearest frame window at or above w, or null
bool InApplication();       // the queue (and so the host application) exists

// ---- Sending.
// From a host event handler (a widget's event, a Qt signal): WinSendMsg, except that an exception
// escaping the window procedure is kept and raised again by WinGetMsg (or by the RunModal that is
// open), as Qt must not see it; an open modal loop is closed first.
MRESULT SendFromHost(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT SendToOwner(const Window& w, ULONG msg, MPARAM mp1, MPARAM mp2); // 0 without owner
// A notification of a control to its owner: WM_CONTROL (id, code), mp2.
MRESULT NotifyOwner(const Window& w, USHORT code, MPARAM mp2);

// ---- Coordinates: the one place where y-up becomes y-down.
// Points and rectangles in w's own coordinates (origin at its lower-left corner).
QPoint ToHost(const Window& w, POINTL p); // the pixel whose lower-left corner is p
POINTL FromHost(const Window& w, QPoint p);
QRect ToHost(const Window& w, const RECTL& r);
RECTL FromHost(const Window& w, const QRect& r);
// A child's rectangle (x, y, cx, cy in its parent's y-up coordinates) as host geometry in its
// parent's widget, or on the screen for the desktop's children.
QRect HostGeometry(const Window& w);
// Screen height in pixels (the desktop's height).
LONG ScreenHeight();

// ---- Text at the border with the host.
QString ToHostText(std::string_view codePage);
std::string FromHostText(const QString& text);

// ---- Fonts and colours.
// "points.face[.Bold][.Italic]" with the face aliases of the layer.
QFont FontFromPresParam(std::string_view value);
// The face is the font's family unless one is given (an alias the size or style changed on).
std::string PresParamFromFont(const QFont& font, std::string_view face = {});
// The font a window draws with: its own PP_FONTNAMESIZE, else its owner's (parent's), else the
// host's default font.
QFont WindowFont(const Window& w);
QColor ColorFromIndex(LONG clr);

// ---- Activation.
// The window that was active before a box, dialog or help window took over: active again when
// that one goes, with the keyboard where it was. A window manager does this on its own; without
// one nobody else would, and the keys would go nowhere.
struct ActivationReturn {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
};
ActivationReturn NoteActivation();
void ReturnActivation(const ActivationReturn& to);

// ---- Mouse selections.
// While a window handles the end of a drag (WM_BUTTON1MOTIONEND), the text it puts on the
// clipboard is also the host's mouse selection (X11 PRIMARY), which a middle click pastes.
class DragEndScope {
  public:
    DragEndScope();
    ~DragEndScope();
    DragEndScope(const DragEndScope&) = delete;
    DragEndScope& operator=(const DragEndScope&) = delete;
};
bool InDragEnd();

// ---- Modal host loops.
// The window active when the loop began is active again when it ends.
class ModalScope {
  public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    ActivationReturn return_;
};
int RunModal(QDialog& dialog); // QDialog::exec inside a ModalScope

// ---- Pointers (HPOINTER).
struct Pointer {
    QIcon icon;
};
inline Pointer* PointerFromHandle(HPOINTER h) {
    return reinterpret_cast<Pointer*>(h);
}
inline HPOINTER HandleFromPointer(Pointer* p) {
    return reinterpret_cast<HPOINTER>(p);
}

// Sets the error that WinGetLastError answers next.
void SetLastError(ERRORID error);

} // namespace numora::pm
