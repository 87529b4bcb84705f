// SPDX-License-Identifier: GPL-3.0-or-later
// Host events of a Canvas as messages, and the translation of host keys into WM_CHAR.

#include "platform/pm/canvas.h"
#include "platform/pm/layer.h"

#include "engine/case_map.h"
#include "platform/os/codepage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include <cmath>

namespace numora::pm {
namespace {

struct VirtualKeyRow {
    int qtKey;
    USHORT vk;
    UCHAR ch; // the character the key also gives, or 0
};

// Host keys that have a VK_ code.
constexpr VirtualKeyRow VirtualKeys[] = {
    {Qt::Key_Cancel, VK_BREAK, 0},
    {Qt::Key_Backspace, VK_BACKSPACE, 8},
    {Qt::Key_Tab, VK_TAB, 9},
    {Qt::Key_Backtab, VK_BACKTAB, 0},
    {Qt::Key_Return, VK_NEWLINE, 13},
    {Qt::Key_Shift, VK_SHIFT, 0},
    {Qt::Key_Control, VK_CTRL, 0},
    {Qt::Key_Alt, VK_ALT, 0},
    {Qt::Key_AltGr, VK_ALTGRAF, 0},
    {Qt::Key_Pause, VK_PAUSE, 0},
    {Qt::Key_CapsLock, VK_CAPSLOCK, 0},
    {Qt::Key_Escape, VK_ESC, 27},
    {Qt::Key_Space, VK_SPACE, ' '},
    {Qt::Key_PageUp, VK_PAGEUP, 0},
    {Qt::Key_PageDown, VK_PAGEDOWN, 0},
    {Qt::Key_End, VK_END, 0},
    {Qt::Key_Home, VK_HOME, 0},
    {Qt::Key_Left, VK_LEFT, 0},
    {Qt::Key_Up, VK_UP, 0},
    {Qt::Key_Right, VK_RIGHT, 0},
    {Qt::Key_Down, VK_DOWN, 0},
    {Qt::Key_Print, VK_PRINTSCRN, 0},
    {Qt::Key_Insert, VK_INSERT, 0},
    {Qt::Key_Delete, VK_DELETE, 0},
    {Qt::Key_ScrollLock, VK_SCRLLOCK, 0},
    {Qt::Key_NumLock, VK_NUMLOCK, 0},
    {Qt::Key_Enter, VK_ENTER, 13},
    {Qt::Key_SysReq, VK_SYSRQ, 0},
};

const VirtualKeyRow* FindVirtualKey(int qtKey) {
    for (const VirtualKeyRow& row : VirtualKeys)
        if (row.qtKey == qtKey) return &row;
    return nullptr;
}

} // namespace

USHORT ShiftFlags(Qt::KeyboardModifiers m) {
    USHORT fs = 0;
    if (m & Qt::ShiftModifier) fs |= KC_SHIFT;
    if (m & Qt::ControlModifier) fs |= KC_CTRL;
    if (m & Qt::AltModifier) fs |= KC_ALT;
    return fs;
}

bool TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, bool release,
                  bool autoRepeat, quint32 nativeScanCode, KeyMessage& out) {
    out = KeyMessage{};
    out.fs = ShiftFlags(modifiers);
    if (release) out.fs |= KC_KEYUP;
    if (autoRepeat && !release) out.fs |= KC_PREVDOWN;
    if (nativeScanCode) {
        out.fs |= KC_SCANCODE;
        out.scan = static_cast<UCHAR>(nativeScanCode);
    }
    // The main Enter key and the keypad's one differ by the keypad flag on some hosts.
    if (qtKey == Qt::Key_Return && (modifiers & Qt::KeypadModifier)) qtKey = Qt::Key_Enter;

    if (const VirtualKeyRow* row = FindVirtualKey(qtKey)) {
        out.fs |= KC_VIRTUALKEY;
        out.vk = row->vk;
        if (row->ch) {
            out.ch = row->ch;
            if (!release) out.fs |= KC_CHAR;
        }
        return true;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        out.fs |= KC_VIRTUALKEY;
        out.vk = static_cast<USHORT>(VK_F1 + (qtKey - Qt::Key_F1));
        return true;
    }
    // With Ctrl or Alt the host's text is a control character or empty: the character is the
    // key's own, as the window procedures test it ('a', 'A', '/').
    int ch = -1;
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) && qtKey >= 0x20 && qtKey < 0x7F) {
        ch = qtKey;
        if (!(modifiers & Qt::ShiftModifier)) ch = Engine::AsciiLowCaseCode(qtKey);
    } else if (!text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F) {
        int byte = UnicodeToCodePage(static_cast<char32_t>(text.at(0).unicode()));
        ch = byte >= 0 ? byte : '?';
    } else if (qtKey >= 0x20 && qtKey < 0x7F) {
        ch = qtKey; // a release whose text the host left out
        if (!(modifiers & Qt::ShiftModifier)) ch = Engine::AsciiLowCaseCode(qtKey);
    }
    if (ch < 0) return false;
    out.ch = static_cast<USHORT>(ch);
    if (!release) out.fs |= KC_CHAR;
    return true;
}

namespace {
int DragEnds = 0;
} // namespace

DragEndScope::DragEndScope() {
    ++DragEnds;
}
DragEndScope::~DragEndScope() {
    --DragEnds;
}
bool InDragEnd() {
    return DragEnds > 0;
}

MPARAM KeyMp1(const KeyMessage& k) {
    return MPFROMLONG(static_cast<ULONG>(k.fs) | (static_cast<ULONG>(k.repeat) << 16) |
                      (static_cast<ULONG>(k.scan) << 24));
}

MPARAM KeyMp2(const KeyMessage& k) {
    return MPFROM2SHORT(k.ch, k.vk);
}

Canvas::Canvas(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    // What was drawn stays until the window draws over it, as the window procedures expect.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    // A click does not take the keyboard from the control that has it (the input line stays
    // the one typed into); a window that wants it on a click sets it from its WM_BUTTON1DOWN.
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::TakeFocusIfNoneInWindow() {
    // A window whose frame has no focus window at all is the one keys go to.
    QWidget* saved = window()->focusWidget();
    if (!saved || saved == window()) setFocus(Qt::MouseFocusReason);
}

void Canvas::paintEvent(QPaintEvent* e) {
    Window* w = FromHandle(hwnd_);
    if (!w) return;
    BeginHostPaint(*w, this, e->region());
    SendFromHost(hwnd_, WM_PAINT, nullptr, nullptr);
    if (Window* still = FromHandle(hwnd_)) EndHostPaint(*still);
}

MPARAM Canvas::Position(QPointF p) const {
    Window* w = FromHandle(hwnd_);
    QPoint pixel(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    POINTL ptl = w ? FromHost(*w, pixel) : POINTL{pixel.x(), pixel.y()};
    return MPFROM2SHORT(static_cast<USHORT>(static_cast<SHORT>(ptl.x)),
                        static_cast<USHORT>(static_cast<SHORT>(ptl.y)));
}

namespace {
MPARAM MouseFlags(Qt::KeyboardModifiers m) {
    return MPFROM2SHORT(0, ShiftFlags(m));
}
} // namespace

void Canvas::mousePressEvent(QMouseEvent* e) {
    TakeFocusIfNoneInWindow();
    MPARAM pos = Position(e->position());
    if (e->button() == Qt::LeftButton) {
        pressed1_ = true;
        motion1_ = false;
        press1_ = e->position().toPoint();
        SendFromHost(hwnd_, WM_BUTTON1DOWN, pos, MouseFlags(e->modifiers()));
    } else if (e->button() == Qt::RightButton) {
        pressed2_ = true;
        motion2_ = false;
        press2_ = e->position().toPoint();
        SendFromHost(hwnd_, WM_BUTTON2DOWN, pos, MouseFlags(e->modifiers()));
    } else if (e->button() == Qt::MiddleButton) {
        SendFromHost(hwnd_, WM_BUTTON3DOWN, pos, MouseFlags(e->modifiers()));
    }
    e->accept();
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
    MPARAM pos = Position(e->position());
    MPARAM flags = MouseFlags(e->modifiers());
    HWND h = hwnd_;
    if (e->button() == Qt::LeftButton && pressed1_) {
        pressed1_ = false;
        SendFromHost(h, WM_BUTTON1UP, pos, flags);
        if (motion1_) {
            motion1_ = false;
            DragEndScope selection;
            if (FromHandle(h)) SendFromHost(h, WM_BUTTON1MOTIONEND, pos, flags);
        } else if (FromHandle(h)) {
            SendFromHost(h, WM_BUTTON1CLICK, pos, flags);
        }
    } else if (e->button() == Qt::RightButton && pressed2_) {
        pressed2_ = false;
        SendFromHost(h, WM_BUTTON2UP, pos, flags);
        if (motion2_) {
            motion2_ = false;
            if (FromHandle(h)) SendFromHost(h, WM_BUTTON2MOTIONEND, pos, flags);
        } else if (FromHandle(h)) {
            SendFromHost(h, WM_BUTTON2CLICK, pos, flags);
        }
    } else if (e->button() == Qt::MiddleButton) {
        SendFromHost(h, WM_BUTTON3UP, pos, flags);
    }
    e->accept();
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
    MPARAM pos = Position(e->position());
    MPARAM flags = MouseFlags(e->modifiers());
    // The host reports the second press as a double click: it is a press all the same.
    if (e->button() == Qt::LeftButton) {
        pressed1_ = true;
        motion1_ = false;
        press1_ = e->position().toPoint();
        SendFromHost(hwnd_, WM_BUTTON1DBLCLK, pos, flags);
    } else if (e->button() == Qt::RightButton) {
        pressed2_ = true;
        motion2_ = false;
        press2_ = e->position().toPoint();
        SendFromHost(hwnd_, WM_BUTTON2DBLCLK, pos, flags);
    } else if (e->button() == Qt::MiddleButton) {
        SendFromHost(hwnd_, WM_BUTTON3DBLCLK, pos, flags);
    }
    e->accept();
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
    HWND h = hwnd_;
    MPARAM flags = MouseFlags(e->modifiers());
    const int distance = QApplication::startDragDistance();
    // A drag starts once the pointer has left the host's drag distance; it is reported where
    // the button went down, so that nothing passed over before that is lost.
    if (pressed1_ && !motion1_ && (e->buttons() & Qt::LeftButton) &&
        (e->position().toPoint() - press1_).manhattanLength() >= distance) {
        motion1_ = true;
        SendFromHost(h, WM_BUTTON1MOTIONSTART, Position(press1_), flags);
        if (!FromHandle(h)) return;
    }
    if (pressed2_ && !motion2_ && (e->buttons() & Qt::RightButton) &&
        (e->position().toPoint() - press2_).manhattanLength() >= distance) {
        motion2_ = true;
        SendFromHost(h, WM_BUTTON2MOTIONSTART, Position(press2_), flags);
        if (!FromHandle(h)) return;
    }
    SendFromHost(h, WM_MOUSEMOVE, Position(e->position()), flags);
    e->accept();
}

void Canvas::wheelEvent(QWheelEvent* e) {
    Window* w = FromHandle(hwnd_);
    if (w && (e->modifiers() & Qt::ControlModifier)) {
        if (Window* frame = FrameOf(w)) {
            int steps = e->angleDelta().y() / 120;
            if (steps == 0)
                steps = e->angleDelta().y() > 0 ? 1 : (e->angleDelta().y() < 0 ? -1 : 0);
            if (steps) StepClientFont(*frame, steps);
            e->accept();
            return;
        }
    }
    e->ignore();
}

void Canvas::Key(QKeyEvent* e, bool release) {
    // A key that a child window's widget left unaccepted comes here by the host's propagation,
    // but that window has handed it on as WM_CHAR already: reporting it again would run every
    // unused key (Shift+Esc, Enter, F1) twice.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus != this && isAncestorOf(focus))
        if (Window* child = WindowOfWidget(focus); child && child->hwnd != hwnd_) {
            e->accept();
            return;
        }
    KeyMessage k;
    if (!TranslateKey(e->key(), e->modifiers(), e->text(), release, e->isAutoRepeat(),
                      e->nativeScanCode(), k)) {
        e->ignore();
        return;
    }
    UseLatinMnemonic(hwnd_, *e, k);
    // The window's default processing hands unused keys on to its owner; the host must not
    // hand them on a second time.
    SendFromHost(hwnd_, WM_CHAR, KeyMp1(k), KeyMp2(k));
    e->accept();
}

void Canvas::keyPressEvent(QKeyEvent* e) {
    Key(e, false);
}
void Canvas::keyReleaseEvent(QKeyEvent* e) {
    Key(e, true);
}

void Canvas::focusInEvent(QFocusEvent* e) {
    NoteFocus(hwnd_);
    QWidget::focusInEvent(e);
}

} // namespace numora::pm
