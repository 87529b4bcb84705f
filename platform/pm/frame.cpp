// SPDX-License-Identifier: GPL-3.0-or-later
// The frame window (WC_FRAME), its title bar (WC_TITLEBAR) and its minimise button (FID_MINMAX).
//
// The layer draws the frame: a sizing border, the title bar with the system-menu button at the
// left, the title and the minimise button. The host window has no decoration of its own; moving
// and sizing are handed to the host window system (startSystemMove, startSystemResize), and
// done here by following the pointer where the host cannot.

#include "platform/pm/frame.h"
#include "platform/pm/control_classes.h"

#include "platform/pm/layer.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace numora::pm {
namespace {

// The frame's own part of its window, put into Window::state by CreateFrame and found again
// through StateOf. The icon is kept as a bare handle, and WM_QUERYICON hands the same handle back.
struct FrameState : ControlState {
    ULONG fcf = 0;
    HPOINTER icon = nullptr;
};

// Gives null for a null window and for one whose state is empty or of another type. Callers take
// null as a frame with no flags, so it has no border and no title row.
FrameState* StateOf(Window* w) {
    return w ? dynamic_cast<FrameState*>(w->state.get()) : nullptr;
}

// The tests run in order of precedence: a frame with both FCF_SIZEBORDER and FCF_DLGBORDER gets
// the sizing width.
LONG BorderWidth(ULONG fcf) {
    if (fcf & FCF_SIZEBORDER) return WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    if (fcf & FCF_DLGBORDER) return WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
    if (fcf & FCF_BORDER) return WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    return 0;
}

// One of the three is enough for a full row. CreateFrameControls makes the title bar on the same
// condition, so the row has something to paint it even when only the system menu was asked for.
bool HasTitleRow(ULONG fcf) {
    return fcf & (FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX);
}

LONG TitleHeight(ULONG fcf) {
    return HasTitleRow(fcf) ? WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) : 0;
}

// A child that does not exist is skipped, so callers need not check. Sizes below zero, which arise
// when the frame is smaller than its borders and title row, become zero. Only size and position
// change, not the stacking order.
void Place(HWND frame, ULONG id, LONG x, LONG y, LONG cx, LONG cy) {
    if (HWND child = WinWindowFromID(frame, id))
        WinSetWindowPos(child, nullptr, x, y, std::max<LONG>(cx, 0), std::max<LONG>(cy, 0),
                        SWP_SIZE | SWP_MOVE);
}

// Places the frame's children inside its border.
void FormatFrame(Window& frame) {
    // Coordinates start at the bottom left and y grows upwards, so top is the lower edge of the
    // title row. With cx 400, cy 300, b 4, t 20 and both buttons, the row starts at y 276, the
    // system menu is at x 4, the minimise button at x 376, the title bar runs from 24 to 376, and
    // the client is 392 by 272 at (4, 4).
    FrameState* s = StateOf(&frame);
    const ULONG fcf = s ? s->fcf : 0;
    const LONG b = BorderWidth(fcf), t = TitleHeight(fcf);
    const LONG cx = frame.cx, cy = frame.cy;
    const LONG top = cy - b - t;
    LONG left = b, right = cx - b;
    if (fcf & FCF_SYSMENU) {
        Place(frame.hwnd, FID_SYSMENU, left, top, t, t);
        left += t;
    }
    if (fcf & FCF_MINMAX) {
        Place(frame.hwnd, FID_MINMAX, right - t, top, t, t);
        right -= t;
    }
    Place(frame.hwnd, FID_TITLEBAR, left, top, right - left, t);
    Place(frame.hwnd, FID_CLIENT, b, b, cx - 2 * b, cy - 2 * b - t);
}

// Works in widget coordinates, where y grows downwards. The grip is at least 4 pixels, so that a
// thinner border can still be caught. At width 100 and border 1, x from 0 to 3 is the left edge
// and 96 to 99 the right. A corner gives two edges.
Qt::Edges EdgesAt(const QWidget& w, QPoint p, int border) {
    const int grip = std::max(border, 4);
    Qt::Edges e;
    if (p.x() < grip) e |= Qt::LeftEdge;
    if (p.x() >= w.width() - grip) e |= Qt::RightEdge;
    if (p.y() < grip) e |= Qt::TopEdge;
    if (p.y() >= w.height() - grip) e |= Qt::BottomEdge;
    return e;
}

// Corners are compared for equality first, because the later tests match on a single shared bit:
// the left top corner would otherwise get the horizontal cursor.
Qt::CursorShape CursorFor(Qt::Edges e) {
    if (e == (Qt::LeftEdge | Qt::TopEdge) || e == (Qt::RightEdge | Qt::BottomEdge))
        return Qt::SizeFDiagCursor;
    if (e == (Qt::RightEdge | Qt::TopEdge) || e == (Qt::LeftEdge | Qt::BottomEdge))
        return Qt::SizeBDiagCursor;
    if (e & (Qt::LeftEdge | Qt::RightEdge)) return Qt::SizeHorCursor;
    if (e & (Qt::TopEdge | Qt::BottomEdge)) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

// Fills in the frame's rectangle and defaults, then lets the window procedure set the smallest and
// largest size, which are zero until it does. The send runs window procedure code, so a caller
// that goes on using the frame has to look its handle up again, as ApplyTrackLimits does.
TRACKINFO QueryTrackInfo(Window& frame, ULONG tf) {
    TRACKINFO ti{};
    const LONG b = BorderWidth(StateOf(&frame) ? StateOf(&frame)->fcf : 0);
    ti.cxBorder = ti.cyBorder = b;
    ti.cxGrid = ti.cyGrid = 1;
    ti.cxKeyboard = ti.cyKeyboard = 8;
    ti.rclTrack = RECTL{frame.x, frame.y, frame.x + frame.cx, frame.y + frame.cy};
    ti.rclBoundary = RECTL{0, 0, Desktop()->cx, Desktop()->cy};
    ti.fs = tf;
    WinSendMsg(frame.hwnd, WM_QUERYTRACKINFO, MPFROMSHORT(static_cast<USHORT>(tf)), &ti);
    return ti;
}

// The sizes of an icon that the host window gets: X11 copies every size into a window property
// when the window is created, and sizes beyond a taskbar's (the 256-pixel one is nearly three
// quarters of all pixels) only slow the start.
QIcon HostWindowIcon(const QIcon& icon) {
    constexpr int LargestHostIcon = 128;
    QIcon host;
    for (QSize size : icon.availableSizes())
        if (size.width() <= LargestHostIcon && size.height() <= LargestHostIcon)
            host.addPixmap(icon.pixmap(size));
    // An icon with no size small enough, or one that lists no sizes, would leave the window
    // without an icon, so it is handed over whole.
    return host.isNull() ? icon : host;
}

// Whether the X server still has the left button down (the events the layer has seen may be
// behind it); true on other hosts, which cannot be asked.
bool LeftButtonHeld() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return true;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return true;
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr),
        &std::free);
    return !reply || (reply->mask & XCB_BUTTON_MASK_1);
}

// std::clamp needs a lower bound no greater than the upper one, so a maximum below the minimum is
// raised to it: with minimum 100 and maximum 60 the result is 100.
QSize Clamp(QSize s, const TRACKINFO& ti) {
    return QSize(std::clamp<int>(s.width(), ti.ptlMinTrackSize.x,
                                 std::max(ti.ptlMinTrackSize.x, ti.ptlMaxTrackSize.x)),
                 std::clamp<int>(s.height(), ti.ptlMinTrackSize.y,
                                 std::max(ti.ptlMinTrackSize.y, ti.ptlMaxTrackSize.y)));
}

} // namespace

// ---- The host window of a frame.

FrameWidget::FrameWidget(HWND hwnd)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), hwnd_(hwnd) {
    // Moves with no button pressed are needed too: mouseMoveEvent picks the sizing cursor from
    // them.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // paintEvent fills the whole rectangle itself, so a background drawn before it would be
    // wasted.
    setAttribute(Qt::WA_NoSystemBackground);
    // The clock has to run before SyncFromHost reads it, as elapsed() on a timer never started has
    // no defined value.
    requestClock_.start();
}

// The request is recorded before setGeometry, because Qt can deliver the move and resize events
// from inside that call, and SyncFromHost compares them with requested_.
void FrameWidget::RequestGeometry(const QRect& g) {
    requested_ = g;
    awaiting_ = true;
    requestClock_.restart();
    setGeometry(g);
}

int FrameWidget::Border() const {
    Window* w = FromHandle(hwnd_);
    FrameState* s = StateOf(w);
    return s ? BorderWidth(s->fcf) : 0;
}

bool FrameWidget::Sizable() const {
    FrameState* s = StateOf(FromHandle(hwnd_));
    return s && (s->fcf & FCF_SIZEBORDER);
}

// On X11 Qt hands the window's pixels to the server in shared memory, and before it paints over
// pixels the server may not have read yet it waits for a round trip to the server. Left to the
// next paint, that wait falls between a keystroke and its echo. Settling the backing store right
// after each flush, once the event loop is idle, makes that wait happen while nobody waits for the
// window.
bool FrameWidget::event(QEvent* e) {
    const bool update = e->type() == QEvent::UpdateRequest;
    const bool result = QWidget::event(e);
    // settlePending_ allows one timer at a time, however many updates come before the event loop
    // is idle.
    if (update && !settlePending_ && QGuiApplication::platformName() == QLatin1String("xcb")) {
        settlePending_ = true;
        // With this as the context object, Qt drops the call if the widget is destroyed first.
        QTimer::singleShot(0, this, [this] { SettleBackingStore(); });
    }
    return result;
}

void FrameWidget::SettleBackingStore() {
    // Cleared before the checks, so that an early return does not keep later updates from
    // scheduling another settle.
    settlePending_ = false;
    QBackingStore* store = backingStore();
    const QWindow* host = windowHandle();
    // Only a store that holds the pixels of a shown window (it has none before the first
    // paint); and none with alpha, which clears what a paint begins on, as this one draws nothing.
    if (!store || !host || !host->isExposed() || store->size().isEmpty() ||
        store->size() != host->size() || host->format().hasAlpha() ||
        testAttribute(Qt::WA_TranslucentBackground))
        return;
    // beginPaint is what waits for the server. Nothing is drawn or flushed between the two calls,
    // so the pixels stay as the last paint left them.
    store->beginPaint(QRegion(rect()));
    store->endPaint();
}

void FrameWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const int b = Border();
    // A frame without a border is done once its background is filled; the outline below belongs to
    // the border.
    if (b <= 0) return;
    const bool active = isActiveWindow();
    QColor edge = active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    p.fillRect(QRect(0, 0, width(), b), edge);
    p.fillRect(QRect(0, height() - b, width(), b), edge);
    p.fillRect(QRect(0, 0, b, height()), edge);
    p.fillRect(QRect(width() - b, 0, b, height()), edge);
    p.setPen(pal.color(QPalette::Shadow));
    // QPainter's drawRect reaches one pixel past the rectangle's width and height, so at width 100
    // the unadjusted right line would fall on x 100, outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Called for a press on the frame itself and, through the title bar, for one on the title. If the
// host takes the move, drag_ stays None and the new position comes back through moveEvent.
// Otherwise the pointer is grabbed, so that moves outside the window still arrive, until
// mouseReleaseEvent lets it go.
void FrameWidget::StartMove(QPoint globalPos) {
    // From here on the user decides the geometry. Were the layer still awaiting its own request,
    // SyncFromHost could drop the host's reports as outdated.
    awaiting_ = false;
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    drag_ = Drag::Move;
    pressGlobal_ = globalPos;
    startGeometry_ = geometry();
    grabMouse();
}

void FrameWidget::StartResize(Qt::Edges edges, QPoint globalPos) {
    awaiting_ = false;
    Window* w = FromHandle(hwnd_);
    // The limits must be on the widget before the host takes over: a host-driven resize does not
    // pass through Clamp in mouseMoveEvent.
    if (w) ApplyTrackLimits(*w);
    if (windowHandle() && windowHandle()->startSystemResize(edges)) return;
    drag_ = Drag::Resize;
    edges_ = edges;
    pressGlobal_ = globalPos;
    startGeometry_ = geometry();
    grabMouse();
}

void FrameWidget::PressToMove(QPoint globalPos, Qt::Edges edges) {
    drag_ = Drag::Pressed;
    edges_ = edges;
    pressGlobal_ = globalPos;
}

void FrameWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    Qt::Edges edges = EdgesAt(*this, e->position().toPoint(), Border());
    PressToMove(e->globalPosition().toPoint(), Sizable() ? edges : Qt::Edges());
}

void FrameWidget::mouseMoveEvent(QMouseEvent* e) {
    const QPoint delta = e->globalPosition().toPoint() - pressGlobal_;
    if (drag_ == Drag::Pressed) {
        // Only the pointer's own motion: Qt's synthetic moves (a widget appearing under the
        // pointer) carry a position read later, after a quick release had already happened.
        if (!e->spontaneous()) return;
        if (!(e->buttons() & Qt::LeftButton)) {
            drag_ = Drag::None; // released where the layer did not see it
        } else if (delta.manhattanLength() >= QApplication::startDragDistance()) {
            drag_ = Drag::None;
            if (!LeftButtonHeld()) return; // released meanwhile: the release is on its way
            if (edges_)
                StartResize(edges_, pressGlobal_);
            else
                StartMove(pressGlobal_);
        }
        return;
    }
    Window* w = FromHandle(hwnd_);
    if (drag_ == Drag::Move && w) {
        QRect g = startGeometry_.translated(delta);
        POINTL p = FromHost(*Desktop(), g.bottomLeft());
        WinSetWindowPos(hwnd_, nullptr, p.x, p.y, 0, 0, SWP_MOVE);
        return;
    }
    if (drag_ == Drag::Resize && w) {
        QRect g = startGeometry_;
        if (edges_ & Qt::LeftEdge) g.setLeft(g.left() + delta.x());
        if (edges_ & Qt::RightEdge) g.setRight(g.right() + delta.x());
        if (edges_ & Qt::TopEdge) g.setTop(g.top() + delta.y());
        if (edges_ & Qt::BottomEdge) g.setBottom(g.bottom() + delta.y());
        QSize size = Clamp(g.size(), QueryTrackInfo(*w, TF_MOVE));
        // The edge that does not move stays where it was.
        if (edges_ & Qt::LeftEdge)
            g.setLeft(g.right() - size.width() + 1);
        else
            g.setWidth(size.width());
        if (edges_ & Qt::TopEdge)
            g.setTop(g.bottom() - size.height() + 1);
        else
            g.setHeight(size.height());
        POINTL p = FromHost(*Desktop(), g.bottomLeft());
        WinSetWindowPos(hwnd_, nullptr, p.x, p.y, g.width(), g.height(), SWP_MOVE | SWP_SIZE);
        return;
    }
    Qt::Edges edges = Sizable() ? EdgesAt(*this, e->position().toPoint(), Border()) : Qt::Edges();
    setCursor(CursorFor(edges));
}

void FrameWidget::mouseReleaseEvent(QMouseEvent*) {
    if (drag_ == Drag::Move || drag_ == Drag::Resize) releaseMouse();
    drag_ = Drag::None;
}

// Takes the host's geometry into the layer. Both moveEvent and resizeEvent come here, also for
// changes the layer itself asked for, and those must not be written back as if the user had made
// them.
void FrameWidget::SyncFromHost() {
    Window* w = FromHandle(hwnd_);
    if (!w) return;
    QRect g = geometry();
    // A host that places top-level windows itself (Wayland) neither honours the position the
    // layer asks for nor tells where the window is: what it reports is no position, so the
    // layer's own stays, and only the size is the host's.
    const bool positions = HostReportsTopLevelPositions();
    const auto granted = [&] {
        return positions ? g == requested_ : g.size() == requested_.size();
    };
    if (awaiting_) {
        // The host reports geometry we asked for only after a while; until it does, what it
        // reports is older than the layer's rectangle.
        if (granted() || requestClock_.elapsed() > 500) awaiting_ = false;
        // The host has done what was asked, so the layer already holds this geometry.
        if (granted()) return;
        // Reports that differ are ignored for 500 ms after the request. One that comes later is
        // taken as the host's own decision: if 300 by 200 was asked for and the host insists on
        // 300 by 180, the layer then adopts 180.
        if (awaiting_) return;
    }
    POINTL p = positions ? FromHost(*Desktop(), g.bottomLeft()) : POINTL{w->x, w->y};
    HostMovedOrSized(*w, p.x, p.y, g.width(), g.height());
}

void FrameWidget::resizeEvent(QResizeEvent*) {
    SyncFromHost();
}
void FrameWidget::moveEvent(QMoveEvent*) {
    SyncFromHost();
}

void FrameWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    Window* w = FromHandle(hwnd_);
    if (!w) return;
    if (e->type() == QEvent::ActivationChange) {
        // The border's colour depends on activation, and so does the title bar's, which is a
        // widget of its own and is updated separately.
        update();
        if (HWND title = WinWindowFromID(hwnd_, FID_TITLEBAR))
            if (Window* t = FromHandle(title); t && t->widget) t->widget->update();
        SendFromHost(hwnd_, WM_ACTIVATE, MPFROMLONG(isActiveWindow()), hwnd_);
    } else if (e->type() == QEvent::WindowStateChange) {
        const bool minimized = isMinimized();
        // Equal means that the layer has already recorded this state, so the style bit and the
        // restore layout are not handled twice.
        if (minimized == w->minimized) return;
        w->minimized = minimized;
        if (minimized) {
            w->style |= WS_MINIMIZED;
        } else {
            w->style &= ~WS_MINIMIZED;
            // Comes last: it sends messages, whose handlers should find the flag and the style
            // already up to date and might destroy the window.
            FrameRestored(*w);
        }
    }
}

// Ignoring the event keeps Qt from closing the window. FrameProc passes the WM_CLOSE on to the
// client if there is one, and the outcome is decided there.
void FrameWidget::closeEvent(QCloseEvent* e) {
    // The host's close request (taskbar, window system) is the frame's close.
    e->ignore();
    SendFromHost(hwnd_, WM_CLOSE, nullptr, nullptr);
}

void FrameWidget::keyPressEvent(QKeyEvent* e) {
    // While the frame is moved or sized by keys, no key reaches the layer as WM_CHAR.
    if (keyTracking_) {
        KeyTrack(e);
        return;
    }
    KeyMessage k;
    if (TranslateKey(e->key(), e->modifiers(), e->text(), false, e->isAutoRepeat(),
                     e->nativeScanCode(), k))
        SendFromHost(hwnd_, WM_CHAR, KeyMp1(k), KeyMp2(k));
}

void FrameWidget::keyReleaseEvent(QKeyEvent* e) {
    // Releases are swallowed during tracking as well. The release of the key that ended it does go
    // out as WM_CHAR, and FrameKey ignores key-up messages.
    if (keyTracking_) return;
    KeyMessage k;
    if (TranslateKey(e->key(), e->modifiers(), e->text(), true, e->isAutoRepeat(),
                     e->nativeScanCode(), k))
        SendFromHost(hwnd_, WM_CHAR, KeyMp1(k), KeyMp2(k));
}

// Begins moving (size false) or sizing (size true) by keys, at the system menu's command or its
// accelerator. The keyboard stays grabbed until Escape, Return or Enter reaches KeyTrack; other
// keys leave tracking on.
void FrameWidget::StartKeyTracking(bool size) {
    Window* w = FromHandle(hwnd_);
    if (!w) return;
    keyTracking_ = true;
    keySize_ = size;
    keyStart_ = SWP{0, w->x, w->y, w->cx, w->cy, nullptr, hwnd_};
    grabKeyboard();
}

void FrameWidget::KeyTrack(QKeyEvent* e) {
    Window* w = FromHandle(hwnd_);
    if (!w) return;
    // Ctrl gives steps of one pixel for fine placement, otherwise a key moves by 8.
    const int step = (e->modifiers() & Qt::ControlModifier) ? 1 : 8;
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        // The layer's y grows upwards, so Up is positive.
        dy = step;
        break;
    case Qt::Key_Down:
        dy = -step;
        break;
    case Qt::Key_Escape:
        WinSetWindowPos(hwnd_, nullptr, keyStart_.x, keyStart_.y, keyStart_.cx, keyStart_.cy,
                        SWP_MOVE | SWP_SIZE);
        // After moving back to keyStart_, Escape ends tracking just as Return does.
        [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
        keyTracking_ = false;
        releaseKeyboard();
        return;
    default:
        return;
    }
    if (keySize_) {
        // Right edge and bottom edge follow the keys; the top stays.
        QSize s = Clamp(QSize(w->cx + dx, w->cy - dy), QueryTrackInfo(*w, TF_RIGHT | TF_BOTTOM));
        // With the origin at the bottom, keeping the top in place means moving y as the height
        // changes. Example: at y 100 and height 200 the top is 300; Down makes dy -8, the height
        // 208 and y 92. The clamped height is used, so at a limit the frame does not creep.
        LONG top = w->y + w->cy;
        WinSetWindowPos(hwnd_, nullptr, w->x, top - s.height(), s.width(), s.height(),
                        SWP_MOVE | SWP_SIZE);
    } else {
        WinSetWindowPos(hwnd_, nullptr, w->x + dx, w->y + dy, 0, 0, SWP_MOVE);
    }
}

// ---- Title bar.

namespace {

class TitleBarWidget : public QWidget {
  public:
    TitleBarWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        Window* w = FromHandle(hwnd_);
        QPainter p(this);
        const QPalette& pal = palette();
        const bool active = window()->isActiveWindow();
        p.fillRect(rect(), active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
        p.setPen(active ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText));
        QFont f = QApplication::font();
        f.setBold(true);
        p.setFont(f);
        QString title = w ? ToHostText(w->text) : QString();
        QRect r = rect().adjusted(4, 0, -4, 0);
        p.drawText(r, Qt::AlignCenter,
                   QFontMetrics(f).elidedText(title, Qt::ElideRight, r.width()));
    }
    void mousePressEvent(QMouseEvent* e) override {
        Window* w = FromHandle(hwnd_);
        auto* frame = w ? dynamic_cast<FrameWidget*>(window()) : nullptr;
        if (!frame) return;
        if (e->button() == Qt::LeftButton) {
            frame->PressToMove(e->globalPosition().toPoint());
        } else if (e->button() == Qt::RightButton && w->parent) {
            SendFromHost(w->parent->hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU),
                         MPFROM2SHORT(CMDSRC_OTHER, TRUE));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (auto* frame = dynamic_cast<FrameWidget*>(window())) frame->ForwardDrag(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (auto* frame = dynamic_cast<FrameWidget*>(window())) frame->ForwardRelease(e);
    }

  private:
    HWND hwnd_;
};

} // namespace

QWidget* CreateTitleBar(Window& w, QWidget* parent, const CREATESTRUCT&) {
    return new TitleBarWidget(w.hwnd, parent);
}

MRESULT TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The default procedure runs first, so that the repaint shows the text it has stored.
    MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg == WM_SETWINDOWPARAMS)
        if (Window* w = FromHandle(hwnd); w && w->widget) w->widget->update();
    return r;
}

namespace {

// ---- Minimise button.

class MinMaxWidget : public QWidget {
  public:
    MinMaxWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        // The mark is placed relative to the face returned here, not to the whole widget.
        const QRect button = PaintTitleButtonFace(p, *this, down_);
        // The minimise mark: a short bar near the bottom.
        const int w = std::max(4, button.width() / 2), h = std::max(2, button.height() / 8);
        // For a face 16 pixels wide and high the bar is 8 by 2 and starts 6 pixels above the
        // face's bottom row. The lower bounds of 4 and 2 keep it visible on a small button.
        p.fillRect(QRect(button.center().x() - w / 2, button.bottom() - 2 * h - 2, w, h),
                   pal.color(QPalette::ButtonText));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            down_ = true;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Only a release that follows a left press on this button counts.
        if (e->button() != Qt::LeftButton || !down_) return;
        down_ = false;
        update();
        Window* w = FromHandle(hwnd_);
        // Letting go outside the button cancels the command. It is posted and not sent, so the
        // minimising starts after this mouse event is finished. The owner is the frame, as
        // CreateFrameControls sets it.
        if (w && rect().contains(e->position().toPoint()) && w->owner)
            WinPostMsg(w->owner->hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    }

  private:
    HWND hwnd_;
    bool down_ = false;
};

} // namespace

QWidget* CreateMinMax(Window& w, QWidget* parent, const CREATESTRUCT&) {
    return new MinMaxWidget(w.hwnd, parent);
}

namespace {

// ---- The frame.

} // namespace

QWidget* CreateFrame(Window& w, QWidget* parent, const CREATESTRUCT& cs) {
    auto state = std::make_unique<FrameState>();
    // Without control data the flags stay 0: the frame gets no border, no title row and no
    // controls.
    if (auto* fcd = static_cast<const FRAMECDATA*>(cs.pCtlData)) state->fcf = fcd->flCreateFlags;
    // The state has to be in place before WM_CREATE and the first WM_SIZE, which read the flags
    // from it.
    w.state = std::move(state);
    if (parent) return new QWidget(parent); // a frame inside a window: no host decoration
    // The widget keeps the handle and not the Window, and looks it up at each event, so an event
    // that comes after the window is gone finds null.
    auto* widget = new FrameWidget(w.hwnd);
    widget->setWindowTitle(ToHostText(w.text));
    return widget;
}

namespace {

// The controls are created with no size; FormatFrame places them at the next WM_SIZE. The frame is
// both their parent and their owner: the title bar sends to its parent, the minimise button posts
// to its owner.
void CreateFrameControls(HWND frame, ULONG fcf) {
    if (fcf & FCF_SYSMENU) CreateSystemMenu(frame);
    if (fcf & (FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX))
        WinCreateWindow(frame, WC_TITLEBAR, FromHandle(frame)->text.c_str(), WS_VISIBLE, 0, 0, 0, 0,
                        frame, HWND_TOP, FID_TITLEBAR, nullptr, nullptr);
    if (fcf & FCF_MINBUTTON)
        WinCreateWindow(frame, WC_MINMAX, nullptr, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                        FID_MINMAX, nullptr, nullptr);
}

void ShowFontDialog(Window& frame) {
    Window* client = ClientOf(frame);
    if (!client) return;
    const HWND clientHwnd = client->hwnd;
    char buffer[256] = {};
    const ULONG n =
        WinQueryPresParam(clientHwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof buffer - 1, buffer, 0);
    const std::string current(buffer, strnlen(buffer, n));
    const QFont font = WindowFont(*client);
    // Held by a guard: closing the frame while the dialog is up deletes it with its parent.
    QPointer<QFontDialog> dialog = new QFontDialog(frame.widget);
    dialog->setWindowTitle(HostPlainLayerText(WindowText::FontTitle));
    dialog->setCurrentFont(WithHostStyleName(font));
    // What the dialog shows may differ from the font: a style the family has no face for
    // (an italic where only upright faces are installed) cannot be shown, only drawn.
    const QFont shown = dialog->currentFont();
    int result;
    {
        ModalScope scope;
        result = dialog->exec();
    }
    const bool ok = result == QDialog::Accepted && dialog;
    const QFont chosen = ok ? dialog->selectedFont() : QFont();
    delete dialog;
    RaiseKeptException();
    // OK with nothing changed leaves the parameter exactly as it was.
    if (!ok || !FromHandle(clientHwnd) || SameFont(chosen, font) || SameFont(chosen, shown)) return;
    // The same family under another size or style keeps the face's own name ("System VIO").
    std::string face = FontPresParamFace(current);
    if (QFontInfo(chosen).family() != QFontInfo(font).family()) face.clear();
    std::string value = PresParamFromFont(chosen, face);
    WinSetPresParam(clientHwnd, PP_FONTNAMESIZE, static_cast<ULONG>(value.size() + 1),
                    value.data());
}

// The frame's keys: the API's frame accelerators, and the client font's size.
bool FrameKey(Window& frame, USHORT fs, USHORT ch, USHORT vk) {
    // Key-up messages are left alone, so a command is given on the press only.
    if (fs & KC_KEYUP) return false;
    // Posting lets the WM_CHAR finish before the command runs, which matters for SC_CLOSE, as that
    // may end the frame. The true result tells FrameProc that the key is used up.
    auto sys = [&](USHORT sc) {
        WinPostMsg(frame.hwnd, WM_SYSCOMMAND, MPFROMSHORT(sc),
                   MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    };
    if (fs & KC_VIRTUALKEY) {
        if ((fs & KC_ALT) && vk == VK_F4) return sys(SC_CLOSE);
        if ((fs & KC_ALT) && vk == VK_F9) return sys(SC_MINIMIZE);
        if ((fs & KC_ALT) && vk == VK_F5) return sys(SC_RESTORE);
        if ((fs & KC_ALT) && vk == VK_F7) return sys(SC_MOVE);
        if ((fs & KC_ALT) && vk == VK_F8) return sys(SC_SIZE);
        if ((fs & KC_SHIFT) && vk == VK_ESC) return sys(SC_SYSMENU);
        if ((fs & KC_ALT) && vk == VK_SPACE) return sys(SC_SYSMENU);
        // F1 with a modifier is not help and passes on. Plain F1 counts as handled even when there
        // is no client to tell.
        if (vk == VK_F1 && !(fs & (KC_ALT | KC_CTRL | KC_SHIFT))) {
            if (Window* client = ClientOf(frame))
                WinPostMsg(client->hwnd, WM_HELP, MPFROMSHORT(0),
                           MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
            return true;
        }
    }
    // '=' counts as '+' because the two share a key on many keyboards, so no Shift is needed. With
    // Alt held as well the key is left alone: AltGr can arrive as Ctrl and Alt together.
    if ((fs & KC_CTRL) && !(fs & KC_ALT)) {
        if (ch == '+' || ch == '=') {
            StepClientFont(frame, +1);
            return true;
        }
        if (ch == '-') {
            StepClientFont(frame, -1);
            return true;
        }
    }
    return false;
}

} // namespace

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    FrameState* s = StateOf(w);
    switch (msg) {
    case WM_CREATE:
        CreateFrameControls(hwnd, s ? s->fcf : 0);
        return nullptr;
    case WM_SIZE:
        FormatFrame(*w);
        if (w->widget) w->widget->update();
        return nullptr;
    case WM_QUERYTRACKINFO: {
        auto* ti = static_cast<PTRACKINFO>(mp2);
        if (!ti) return MRFROMLONG(FALSE);
        const ULONG fcf = s ? s->fcf : 0;
        const LONG b = BorderWidth(fcf), t = TitleHeight(fcf);
        ti->cxBorder = ti->cyBorder = b;
        ti->ptlMinTrackSize = POINTL{2 * b + 4 * t, 2 * b + t};
        ti->ptlMaxTrackSize =
            POINTL{std::max<LONG>(Desktop()->cx, 1) * 2, std::max<LONG>(Desktop()->cy, 1) * 2};
        if (!(fcf & FCF_SIZEBORDER)) {
            ti->ptlMinTrackSize = POINTL{w->cx, w->cy};
            ti->ptlMaxTrackSize = POINTL{w->cx, w->cy};
        }
        return MRFROMLONG(TRUE);
    }
    case WM_SETICON:
        if (s) s->icon = static_cast<HPOINTER>(mp1);
        if (w->widget && w->widget->isWindow()) {
            Pointer* p = PointerFromHandle(static_cast<HPOINTER>(mp1));
            w->widget->setWindowIcon(p ? HostWindowIcon(p->icon) : QIcon());
        }
        if (HWND sysmenu = WinWindowFromID(hwnd, FID_SYSMENU))
            if (Window* m = FromHandle(sysmenu); m && m->widget) m->widget->update();
        return MRFROMLONG(TRUE);
    case WM_QUERYICON:
        return s ? MRFROMP(s->icon) : nullptr;
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (HWND title = WinWindowFromID(hwnd, FID_TITLEBAR))
            WinSetWindowText(title, w->text.c_str());
        return r;
    }
    case WM_CLOSE:
        if (Window* client = ClientOf(*w)) return WinSendMsg(client->hwnd, WM_CLOSE, mp1, mp2);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_COMMAND:
    case WM_HELP:
    case WM_CONTROL:
    case WM_SAVEAPPLICATION:
        // Commands of the frame's controls (the system menu), and the session's end, belong to
        // the client.
        if (Window* client = ClientOf(*w)) return WinSendMsg(client->hwnd, msg, mp1, mp2);
        return nullptr;
    case WM_INITMENU: {
        if (SHORT1FROMMP(mp1) != SC_SYSMENU) return nullptr;
        HWND menu = HWNDFROMMP(mp2);
        const ULONG fcf = s ? s->fcf : 0;
        auto enable = [menu](USHORT id, bool on) {
            WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                       MPFROM2SHORT(MIA_DISABLED, on ? 0 : MIA_DISABLED));
        };
        enable(SC_RESTORE, w->minimized);
        // A host that places windows itself takes no position from the layer.
        enable(SC_MOVE, !w->minimized && HostReportsTopLevelPositions());
        enable(SC_SIZE, !w->minimized && (fcf & FCF_SIZEBORDER));
        enable(SC_MINIMIZE, !w->minimized && (fcf & FCF_MINBUTTON));
        enable(SC_FONT, ClientOf(*w) != nullptr);
        return nullptr;
    }
    case WM_SYSCOMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case SC_CLOSE:
            WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
            break;
        case SC_MINIMIZE:
            WinSetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_MINIMIZE);
            break;
        case SC_RESTORE:
            WinSetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_RESTORE);
            break;
        case SC_MOVE:
        case SC_SIZE:
            // Where the host places windows itself, a move by keys would only change the
            // layer's idea of the position, never the window's.
            if (SHORT1FROMMP(mp1) == SC_MOVE && !HostReportsTopLevelPositions()) break;
            if (auto* f = dynamic_cast<FrameWidget*>(w->widget.data()))
                f->StartKeyTracking(SHORT1FROMMP(mp1) == SC_SIZE);
            break;
        case SC_SYSMENU:
            if (HWND sysmenu = WinWindowFromID(hwnd, FID_SYSMENU))
                WinSendMsg(sysmenu, MM_STARTMENUMODE, MPFROMLONG(TRUE), nullptr);
            break;
        case SC_FONT:
            ShowFontDialog(*w);
            break;
        default:
            break;
        }
        return nullptr;
    case WM_CHAR:
        if (FrameKey(*w, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)))
            return MRFROMLONG(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_PAINT:
        return nullptr; // the host window paints the border
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Fills the surroundings in the title bar's colour, so that the button seems to lie on the bar,
// and returns the face for the caller's mark.
QRect PaintTitleButtonFace(QPainter& p, const QWidget& button, bool down) {
    const QPalette& pal = button.palette();
    const bool active = button.window()->isActiveWindow();
    p.fillRect(button.rect(), active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
    // The right and bottom insets are one larger because drawRect reaches a pixel past the face.
    // On a button 20 wide the face covers 2 to 16 and the outline ends at 17, which leaves 2
    // pixels free at each side.
    const QRect face = button.rect().adjusted(2, 2, -3, -3);
    p.fillRect(face, down ? pal.color(QPalette::Dark) : pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Shadow));
    p.drawRect(face);
    return face;
}

void FrameWidget::ForwardDrag(QMouseEvent* e) {
    // Without a drag, mouseMoveEvent would look for edges at the event's position, which is
    // relative to the title bar. During a drag it uses only global positions, so it does not
    // matter which widget received the event.
    if (drag_ != Drag::None) mouseMoveEvent(e);
}

void FrameWidget::ForwardRelease(QMouseEvent* e) {
    mouseReleaseEvent(e);
}

void FrameRestored(Window& frame) {
    // A restored frame lays itself and its client out again.
    HWND h = frame.hwnd;
    SendFromHost(h, WM_SIZE, MPFROM2SHORT(frame.cx, frame.cy), MPFROM2SHORT(frame.cx, frame.cy));
    // The frame's handlers have just run and may have destroyed it, so it is looked up again
    // before its client is told.
    if (Window* f = FromHandle(h))
        if (Window* client = ClientOf(*f))
            SendFromHost(client->hwnd, WM_SIZE, MPFROM2SHORT(client->cx, client->cy),
                         MPFROM2SHORT(client->cx, client->cy));
}

// Returns a borrowed pointer, or null for a frame without a client. Do not keep it across a
// message or a dialog, which can destroy the window; keep its handle.
Window* ClientOf(Window& frame) {
    for (Window* c : frame.children)
        if (c->id == FID_CLIENT) return c;
    return nullptr;
}

// Takes back what ApplyTrackLimits set. Qt holds setGeometry within the widget's minimum and
// maximum, so with the limits in place a size outside them would not be reached.
void RelaxTrackLimits(Window& frame) {
    if (frame.widget && frame.widget->isWindow()) {
        frame.widget->setMinimumSize(0, 0);
        frame.widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void ApplyTrackLimits(Window& frame) {
    if (!frame.widget || !frame.widget->isWindow()) return;
    HWND h = frame.hwnd;
    TRACKINFO ti = QueryTrackInfo(frame, TF_MOVE);
    // The query ran window procedure code, so the frame and its widget are checked again before
    // use.
    Window* w = FromHandle(h);
    if (!w || !w->widget) return;
    // Values from the window procedure are brought into Qt's range: no negative minimum, and a
    // maximum between the minimum and QWIDGETSIZE_MAX.
    QSize min(std::max<LONG>(ti.ptlMinTrackSize.x, 0), std::max<LONG>(ti.ptlMinTrackSize.y, 0));
    QSize max(std::clamp<LONG>(ti.ptlMaxTrackSize.x, min.width(), QWIDGETSIZE_MAX),
              std::clamp<LONG>(ti.ptlMaxTrackSize.y, min.height(), QWIDGETSIZE_MAX));
    // Limits that exclude the current size would make the host resize the window on its own.
    min = min.boundedTo(QSize(w->cx, w->cy));
    // Example: a frame now 80 by 20 with limits from 88 by 28 upwards gets 80 by 20 as its
    // minimum. A frame that is not sizable ends up with both limits at its present size, which
    // fixes it for the host too.
    max = max.expandedTo(QSize(w->cx, w->cy));
    w->widget->setMinimumSize(min);
    w->widget->setMaximumSize(max);
}

void StepClientFont(Window& frame, int delta) {
    Window* client = ClientOf(frame);
    if (!client || !delta) return;
    char buffer[256] = {};
    ULONG n =
        WinQueryPresParam(client->hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof buffer - 1, buffer, 0);
    std::string value(buffer, strnlen(buffer, n));
    QFont current = WindowFont(*client);
    // Qt reports a point size of -1 for a font set in pixels; 10 is assumed then. Otherwise the
    // size is rounded, so 10.5 counts as 11.
    int points = static_cast<int>(current.pointSizeF() > 0 ? current.pointSizeF() + 0.5 : 10);
    int next = std::clamp(points + delta, 4, 96);
    // At 4 or 96 points a further step changes nothing, so the parameter is not set again.
    if (next == points) return;
    std::string face;
    // The parameter has the form size.face, and all that follows the first dot is kept, further
    // dots included: "10.System VIO" stepped by +1 becomes "11.System VIO". If there is no such
    // value, the face is taken from the font in use.
    if (size_t dot = value.find('.'); n && dot != std::string::npos)
        face = value.substr(dot + 1);
    else
        face = PresParamFromFont(current).substr(PresParamFromFont(current).find('.') + 1);
    std::string changed = std::to_string(next) + "." + face;
    WinSetPresParam(client->hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(changed.size() + 1),
                    changed.data());
}

// Frames go through RequestGeometry, so that SyncFromHost can tell the host's older reports from
// the answer to this request. Other widgets keep no such record and are set directly.
void RequestTopLevelGeometry(QWidget* widget, const QRect& g) {
    if (auto* frame = dynamic_cast<FrameWidget*>(widget))
        frame->RequestGeometry(g);
    else
        widget->setGeometry(g);
}

} // namespace numora::pm
