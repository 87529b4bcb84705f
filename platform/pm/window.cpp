// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: classes, handles, creation and destruction, window words, text, the default window
// procedure, position, visibility, z-order and focus, and the conversion between the layer's
// y-up coordinates and the host's y-down ones.

#include "platform/pm/canvas.h"
#include "platform/pm/layer.h"

#include "platform/os/codepage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace numora::pm {
namespace {

// Keeps a table of windows that mirrors a tree of Qt widgets and answers the Win* calls from it.
// WinCreateWindow looks up a registered class, enters the window in the handle table, links it
// under its parent, attaches a widget and then sends the creation messages. Later calls turn a
// handle into a Window, change its fields, pass the change to the widget and notify the window
// procedure. A procedure may destroy windows while it handles a message, so handles are looked up
// again after many sends. DestroyTree undoes the links in a fixed order and frees the Window last.
std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& Classes() {
    static std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes;
    return classes;
}

// The map owns the Window objects, while the vector and the parent, owner and child links are
// plain pointers into it. Handles start at 0x10000 and go up by 0x10 without being reused, so a
// stale handle finds nothing instead of a newer window.
struct Handles {
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<Window*> order; // creation order
    std::uintptr_t next = 0x10000;
};

Handles& Table() {
    static Handles handles;
    return handles;
}

// Last window given the focus, by WinSetFocus or NoteFocus. DestroyTree clears it when that window
// goes.
HWND FocusWindow = nullptr;

const char* const HwndProperty = "numoraHwnd";

Window* Resolve(HWND hwnd) {
    return hwnd == HWND_DESKTOP ? Desktop() : FromHandle(hwnd);
}

// The desktop's Window and a null pointer both need a handle form here: the first becomes
// HWND_DESKTOP, the second nullptr.
HWND Public(const Window* w) {
    if (!w) return nullptr;
    return w->isDesktop() ? HWND_DESKTOP : w->hwnd;
}

// Goes by the class and not by the procedure, so a frame that was subclassed still counts as one.
bool IsFrame(const Window& w) {
    return w.cls && w.cls->name == WC_FRAME;
}

// Children are kept bottom first, so the back of the vector is the top of the z-order. With [A, B,
// C], putting A behind C first removes A and then inserts it before C, giving [B, A, C]. A handle
// that is not a sibling, such as HWND_TOP, puts the child on top.
void InsertChild(Window& parent, Window& child, HWND behind) {
    auto& kids = parent.children;
    // Removing the child first lets the same function both add and reorder without leaving a
    // duplicate. A child placed behind itself is then not found among its siblings and ends up on
    // top.
    std::erase(kids, &child);
    if (behind == HWND_BOTTOM) {
        kids.insert(kids.begin(), &child);
    } else if (Window* sibling = FromHandle(behind); sibling && sibling->parent == &parent) {
        // "behind" a sibling: just below it
        kids.insert(std::find(kids.begin(), kids.end(), sibling), &child);
    } else {
        kids.push_back(&child);
    }
}

// Restacks the host widgets of a parent's children in the layer's order.
void RestackWidgets(Window& parent) {
    // Raising from bottom to top leaves the last child uppermost, which matches the order of the
    // vector.
    for (Window* c : parent.children)
        if (c->widget) c->widget->raise();
}

void ShowWidget(Window& w, bool show) {
    if (!w.widget) return;
    if (show) {
        // A minimised top-level window must be shown in that state, or a plain show would open it
        // on the screen while the layer still holds it as minimised.
        if (w.parent && w.parent->isDesktop() && w.minimized)
            w.widget->showMinimized();
        else
            w.widget->show();
    } else {
        w.widget->hide();
    }
}

// Copies the presentation parameters of a PRESPARAMS record.
void ReadPresParams(Window& w, const PRESPARAMS* pp) {
    if (!pp) return;
    const BYTE* p = reinterpret_cast<const BYTE*>(pp->aparam);
    const BYTE* end = p + pp->cb;
    // The block is a run of records: an id, a byte count and that many bytes of value. A record
    // whose value would pass the end stops the loop, and those read before it are kept. If an id
    // comes twice, the later value wins.
    while (p + 2 * sizeof(ULONG) <= end) {
        ULONG id, cb;
        // Values have any byte length, so the next header may be unaligned; hence the copy instead
        // of a cast.
        std::memcpy(&id, p, sizeof id);
        std::memcpy(&cb, p + sizeof id, sizeof cb);
        p += 2 * sizeof(ULONG);
        if (p + cb > end) break;
        std::string value(reinterpret_cast<const char*>(p), cb);
        // The byte count may take in the terminating NUL and padding, which must not become part
        // of the font name.
        if (id == PP_FONTNAMESIZE) value = value.substr(0, value.find('\0'));
        w.presParams[id] = value;
        p += cb;
    }
}

// Changes the style bit and the widget together. The widget is updated even when the bit already
// had this value, but WM_SHOW goes out just for a real change, and not before WM_CREATE has been
// accepted.
void SetStyleVisible(Window& w, bool visible) {
    bool was = (w.style & WS_VISIBLE) != 0;
    if (visible)
        w.style |= WS_VISIBLE;
    else
        w.style &= ~WS_VISIBLE;
    ShowWidget(w, visible);
    if (was != visible && w.created) WinSendMsg(w.hwnd, WM_SHOW, MPFROMLONG(visible), nullptr);
}

void DestroyTree(Window& w);

// Only a window manager minimises: without one the window stays on the screen, and after a
// while it is taken as not minimised again, so that it keeps being laid out and activated.
void KeepUnlessMinimized(HWND hwnd) {
    constexpr int MinimizeGraceMs = 1000;
    // The timer holds the handle and not the Window pointer, because the window may be destroyed
    // during the 1000 ms wait. Using qApp as context drops the call if the application object goes
    // first.
    QTimer::singleShot(MinimizeGraceMs, qApp, [hwnd] {
        Window* w = FromHandle(hwnd);
        // A host window that is no longer exposed is taken as really minimised and left alone. One
        // still exposed loses the minimised state in the flag, the style and the widget, which
        // have to agree.
        if (!w || !w->minimized || !w->widget || !w->widget->windowHandle() ||
            !w->widget->windowHandle()->isExposed())
            return;
        w->minimized = false;
        w->style &= ~WS_MINIMIZED;
        w->widget->setWindowState(w->widget->windowState() & ~Qt::WindowMinimized);
    });
}

} // namespace

// Replacing a class in place means existing windows see its new style and hooks through their
// class pointer. Their procedure does not change, since it was copied into the window at creation.
void RegisterLayerClass(ClassInfo info) {
    auto& classes = Classes();
    // Copied before info is moved from, since the name is still needed as the key.
    std::string name = info.name;
    auto it = classes.find(name);
    if (it != classes.end())
        *it->second = std::move(info); // keeps the address that windows hold
    else
        classes.emplace(name, std::make_unique<ClassInfo>(std::move(info)));
}

// The pointer stays valid for the life of the program: entries are overwritten in place and not
// erased.
const ClassInfo* FindClass(std::string_view name) {
    auto& classes = Classes();
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second.get();
}

// The desktop is a Window outside the handle table, set up on first use. Its size is read again
// from the primary screen on each call, so coordinate conversion follows a change of resolution;
// with no screen the last size stays.
Window* Desktop() {
    static Window desktop;
    if (!desktop.hwnd) {
        desktop.hwnd = HWND_DESKTOP;
        desktop.style = WS_VISIBLE;
        desktop.proc = WinDefWindowProc;
    }
    if (QGuiApplication::instance() && QGuiApplication::primaryScreen()) {
        QRect g = QGuiApplication::primaryScreen()->geometry();
        desktop.cx = g.width();
        desktop.cy = g.height();
    }
    return &desktop;
}

// Accepts HWND_DESKTOP as well, so callers that must not touch the desktop test isDesktop() on the
// result. Null and destroyed handles give nullptr.
Window* FromHandle(HWND hwnd) {
    if (hwnd == HWND_DESKTOP) return Desktop();
    auto& t = Table().windows;
    auto it = t.find(hwnd);
    return it == t.end() ? nullptr : it->second.get();
}

// The search starts with the window itself, so a frame is its own answer. It follows parents, not
// owners.
Window* FrameOf(Window* w) {
    for (; w && !w->isDesktop(); w = w->parent)
        if (IsFrame(*w)) return w;
    return nullptr;
}

// Returns a copy, so the list itself does not change under a caller that creates or destroys
// windows. The pointers in it still die with their windows.
std::vector<Window*> AllWindows() {
    return Table().order;
}

void DestroyAllWindows() {
    // Top-level windows first: their children go with them.
    std::vector<HWND> tops;
    // Handles are collected first because each destruction removes entries from this very list.
    // One that disappeared along with an earlier window is simply refused by WinDestroyWindow.
    for (Window* c : Desktop()->children)
        tops.push_back(c->hwnd);
    for (HWND h : tops)
        WinDestroyWindow(h);
    // Takes what is left, newest first, reading the list afresh each time because one call can
    // remove several windows.
    while (!Table().order.empty())
        WinDestroyWindow(Table().order.back()->hwnd);
}

void TagWidget(QWidget* widget, HWND hwnd) {
    widget->setProperty(HwndProperty, QVariant::fromValue(reinterpret_cast<quintptr>(hwnd)));
}

// The nearest tagged widget decides. An untagged inner widget of a control therefore maps to the
// control's window, and a tag whose window is gone gives nullptr without looking further up.
Window* WindowOfWidget(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        QVariant v = widget->property(HwndProperty);
        if (v.isValid()) return FromHandle(reinterpret_cast<HWND>(v.value<quintptr>()));
    }
    return nullptr;
}

MRESULT SendToOwner(const Window& w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!w.owner) return nullptr;
    return WinSendMsg(Public(w.owner), msg, mp1, mp2);
}

// The first parameter packs the low 16 bits of the window's id with the notification code.
MRESULT NotifyOwner(const Window& w, USHORT code, MPARAM mp2) {
    return SendToOwner(w, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(w.id), code), mp2);
}

// ---- Coordinates. Everything that turns y-up into y-down is here.

LONG ScreenHeight() {
    return Desktop()->cy;
}

// Points name pixels, hence the -1: in a window 100 high, y 0 is the bottom row and becomes host
// row 99, and y 99 becomes 0.
QPoint ToHost(const Window& w, POINTL p) {
    return QPoint(p.x, w.cy - 1 - p.y);
}

POINTL FromHost(const Window& w, QPoint p) {
    return POINTL{p.x(), w.cy - 1 - p.y()};
}

// Rectangles name edges, so there is no -1. In a window 100 high, yBottom 10 and yTop 30 give a
// host top of 70 and a height of 20.
QRect ToHost(const Window& w, const RECTL& r) {
    return QRect(r.xLeft, w.cy - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
}

// Adds the height to the top because QRect::bottom() is one less than the lower edge. Top 70 and
// height 20 in a window 100 high give back yBottom 10 and yTop 30.
RECTL FromHost(const Window& w, const QRect& r) {
    return RECTL{r.left(), w.cy - (r.top() + r.height()), r.left() + r.width(), w.cy - r.top()};
}

// The result depends on the parent's height: a child at y 10 and 50 high has host top 140 in a
// parent 200 high, but 240 in one 300 high.
QRect HostGeometry(const Window& w) {
    const Window* parent = w.parent ? w.parent : Desktop();
    return ToHost(*parent, RECTL{w.x, w.y, w.x + w.cx, w.y + w.cy});
}

// Goes down through the children even if this widget did not change or is missing, because their
// host positions depend on their parent's height.
void ApplyGeometry(Window& w) {
    if (w.widget) {
        QRect g = HostGeometry(w);
        if (w.widget->geometry() != g) {
            // A frame's host window asks the host for its rectangle (its class's hook).
            if (w.widget->isWindow() && w.cls && w.cls->requestGeometry)
                w.cls->requestGeometry(w.widget, g);
            else
                w.widget->setGeometry(g);
        }
    }
    for (Window* c : w.children)
        ApplyGeometry(*c);
}

// Records the focus without sending WM_SETFOCUS or touching the widget.
void NoteFocus(HWND hwnd) {
    FocusWindow = hwnd;
}

// Takes over a rectangle the host has already applied, so the window's own widget is not set
// again. An unchanged rectangle ends here, without messages.
void HostMovedOrSized(Window& w, LONG x, LONG y, LONG cx, LONG cy) {
    const LONG oldCx = w.cx, oldCy = w.cy;
    const bool moved = x != w.x || y != w.y;
    const bool sized = cx != oldCx || cy != oldCy;
    if (!moved && !sized) return;
    w.x = x;
    w.y = y;
    w.cx = cx;
    w.cy = cy;
    HWND h = w.hwnd;
    if (sized) {
        // Children stay at their y-up positions, so a new height moves their widgets. A move alone
        // needs nothing, as they are placed relative to the parent.
        for (Window* c : w.children)
            ApplyGeometry(*c);
        SendFromHost(h, WM_SIZE, MPFROM2SHORT(oldCx, oldCy), MPFROM2SHORT(cx, cy));
    }
    // The WM_SIZE handler may have destroyed the window, so the saved handle is checked and w is
    // no longer used.
    if (moved && FromHandle(h)) SendFromHost(h, WM_MOVE, nullptr, nullptr);
}

// ---- Text at the border.

QString ToHostText(std::string_view codePage) {
    return QString::fromStdString(CodePageToUtf8(codePage));
}

std::string FromHostText(const QString& text) {
    return Utf8ToCodePage(text.toStdString());
}

namespace {

// Takes down a window with its children and the windows it owns. WM_DESTROY goes first, while the
// window, its children and its widget still exist for the handler to use.
void DestroyTree(Window& w) {
    HWND h = w.hwnd;
    if (w.destroying) return;
    // Set before the message, so that a destroy call made from the handler returns at once;
    // WinIsWindow reports FALSE from here on.
    w.destroying = true;
    WinSendMsg(h, WM_DESTROY, nullptr, nullptr);
    Window* self = FromHandle(h);
    if (!self) return;
    // Children, then the windows it owns elsewhere.
    while (!self->children.empty()) {
        Window* c = self->children.back();
        DestroyTree(*c);
        // A child normally unlinks itself. One whose destruction is already under way returns
        // early and stays in the list, so it is dropped here or the loop would not end.
        if (!self->children.empty() && self->children.back() == c) self->children.pop_back();
    }
    std::vector<HWND> owned;
    // Owned windows under another parent are not reached through the children. Their handles are
    // gathered first because destroying them changes the table.
    for (Window* o : Table().order)
        if (o->owner == self && o->parent != self) owned.push_back(o->hwnd);
    for (HWND o : owned)
        if (Window* ow = FromHandle(o); ow && !ow->destroying) DestroyTree(*ow);
    // Owned windows that are still here, being in the middle of their own destruction, must not
    // keep a pointer to this one.
    for (Window* o : Table().order)
        if (o->owner == self) o->owner = nullptr;

    if (self->parent) std::erase(self->parent->children, self);
    if (FocusWindow == h) FocusWindow = nullptr;
    DropPostedMessages(h);
    ForgetDrawnTexts(h);
    if (QWidget* widget = self->widget.data()) {
        // Without the tag, a late event on the widget no longer leads to the destroyed window.
        widget->setProperty(HwndProperty, QVariant());
        widget->hide();
        // The widget may be inside one of its own event handlers now.
        widget->setParent(nullptr);
        // Deletion waits for the event loop, and the detached widget no longer goes down with its
        // parent widget.
        widget->deleteLater();
    }
    self->state.reset();
    auto& t = Table();
    // The order list holds a plain pointer, so it is cleaned before the map entry goes. Erasing
    // that entry frees the Window, and self must not be used afterwards.
    std::erase(t.order, self);
    t.windows.erase(h);
}

} // namespace

} // namespace numora::pm

using namespace numora::pm;

BOOL WinRegisterClass(HAB /*hab*/, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData) {
    if (!pszClassName || !*pszClassName) {
        SetLastError(PMERR_INVALID_PARAMETER);
        return FALSE;
    }
    ClassInfo info;
    // A program's procedure over a layer class keeps the class's widget and host hooks.
    if (const ClassInfo* old = FindClass(pszClassName)) info = *old;
    info.name = pszClassName;
    // Windows that already exist keep the procedure and the number of window words they were
    // created with.
    info.proc = pfnWndProc ? pfnWndProc : WinDefWindowProc;
    info.style = flStyle;
    info.cbWindowData = cbWindowData;
    RegisterLayerClass(std::move(info));
    return TRUE;
}

// The window enters the table before its procedure hears of it, so that handlers can use the
// handle. The order is WM_CREATE, then WM_SIZE if it has a size, then showing; the result is
// nullptr if the window does not survive the first two.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams) {
    if (!InApplication()) {
        SetLastError(PMERR_NOT_INITIALIZED);
        return nullptr;
    }
    // Object windows hang under the desktop like top-level ones.
    Window* parent = hwndParent == HWND_OBJECT ? Desktop() : Resolve(hwndParent);
    const ClassInfo* cls = pszClass ? FindClass(pszClass) : nullptr;
    if (!parent || !cls) {
        SetLastError(parent ? PMERR_CLASS_NOT_FOUND : PMERR_INVALID_HWND);
        return nullptr;
    }
    // An owner that is the desktop or does not exist counts as no owner, and creation goes on.
    Window* owner = hwndOwner && hwndOwner != HWND_DESKTOP ? FromHandle(hwndOwner) : nullptr;

    auto& t = Table();
    HWND hwnd = reinterpret_cast<HWND>(t.next);
    t.next += 0x10;
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    t.windows.emplace(hwnd, std::move(owned));
    t.order.push_back(w);
    w->hwnd = hwnd;
    w->cls = cls;
    w->proc = cls->proc;
    w->id = id;
    // The upper 16 bits of the class style are merged into the window's. WS_VISIBLE is held back,
    // so that SetStyleVisible later sees a change and sends WM_SHOW.
    w->style = (flStyle & ~WS_VISIBLE) | (cls->style & 0xFFFF0000u & ~WS_VISIBLE);
    w->parent = parent;
    w->owner = owner;
    w->x = x;
    w->y = y;
    w->cx = std::max<LONG>(cx, 0);
    w->cy = std::max<LONG>(cy, 0);
    w->text = pszName ? pszName : "";
    w->words.assign(cls->cbWindowData, 0);
    ReadPresParams(*w, static_cast<const PRESPARAMS*>(pPresParams));
    InsertChild(*parent, *w, hwndInsertBehind);

    // The procedure gets the caller's own values here, including WS_VISIBLE and a negative size,
    // which the window itself stores as 0.
    CREATESTRUCT cs{};
    cs.pszClass = pszClass;
    cs.pszText = pszName;
    cs.flStyle = flStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.hwndParent = Public(parent);
    cs.hwndOwner = hwndOwner;
    cs.hwndInsertBehind = hwndInsertBehind;
    cs.id = id;
    cs.pCtlData = pCtlData;
    cs.pPresParams = pPresParams;

    // A child of the desktop gets no parent widget and so becomes a host window of its own.
    QWidget* parentWidget = parent->isDesktop() ? nullptr : parent->widget.data();
    QWidget* widget = cls->createWidget ? cls->createWidget(*w, parentWidget, cs)
                                        : new Canvas(hwnd, parentWidget);
    // A class's factory may return no widget; the window then lives in the table alone.
    if (widget) {
        w->widget = widget;
        TagWidget(widget, hwnd);
        // Qt shows children along with their parent unless they were hidden explicitly.
        widget->hide();
        widget->setFont(WindowFont(*w));
        ApplyGeometry(*w);
        // A new widget starts above its siblings, which may not be the place InsertChild chose.
        RestackWidgets(*parent);
    }

    // A nonzero answer means refusal. The window is in the table by now, so it goes through the
    // normal destruction and receives WM_DESTROY too.
    if (WinSendMsg(hwnd, WM_CREATE, pCtlData, &cs)) {
        // The window refused its creation.
        WinDestroyWindow(hwnd);
        return nullptr;
    }
    if (!FromHandle(hwnd)) return nullptr;
    w->created = true;
    if (w->cx || w->cy) WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(w->cx, w->cy));
    if (!FromHandle(hwnd)) return nullptr;
    if (flStyle & WS_VISIBLE) SetStyleVisible(*w, true);
    return hwnd;
}

// Builds a hidden frame of zero size, then the client inside it, and shows the frame last so that
// it does not appear without its client. If the client fails, the frame is still returned and
// *phwndClient is null.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flStyleClient, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient) {
    if (phwndClient) *phwndClient = nullptr;
    FRAMECDATA fcd{};
    fcd.cb = sizeof fcd;
    fcd.flCreateFlags = pflCreateFlags ? *pflCreateFlags : 0;
    fcd.hmodResources = hmod;
    fcd.idResources = idResources;
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0,
                                 nullptr, HWND_TOP, idResources, &fcd, nullptr);
    if (!frame) return nullptr;
    if (pszClientClass && *pszClientClass) {
        // The client is visible with its frame.
        HWND client = WinCreateWindow(frame, pszClientClass, nullptr, flStyleClient | WS_VISIBLE, 0,
                                      0, 0, 0, frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (phwndClient) *phwndClient = client;
        // Creating the client runs program code, which may have destroyed the frame.
        if (!FromHandle(frame)) return nullptr;
    }
    if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
    return frame;
}

BOOL WinDestroyWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || w->isDesktop()) {
        SetLastError(PMERR_INVALID_HWND);
        return FALSE;
    }
    // A second call from within WM_DESTROY counts as success and leaves the work to the
    // destruction in progress.
    if (w->destroying) return TRUE;
    DestroyTree(*w);
    return TRUE;
}

// Returns the previous procedure so that the new one can pass messages on to it. The class and
// other windows are unaffected.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
    Window* w = FromHandle(hwnd);
    if (!w || w->isDesktop() || !pfnwp) return nullptr;
    PFNWP old = w->proc;
    w->proc = pfnwp;
    return old;
}

BOOL WinIsWindow(HAB /*hab*/, HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && !w->destroying ? TRUE : FALSE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    Window* w = Resolve(hwnd);
    if (!w) return nullptr;
    // Children are stored bottom first, so a step of -1 goes down. With [A, B, C], QW_NEXT of C is
    // B, QW_PREV of B is C, and QW_PREV of C is null.
    auto sibling = [w](int step) -> HWND {
        if (!w->parent) return nullptr;
        auto& kids = w->parent->children;
        auto it = std::find(kids.begin(), kids.end(), w);
        long i = (it - kids.begin()) + step;
        if (i < 0 || i >= static_cast<long>(kids.size())) return nullptr;
        return kids[i]->hwnd;
    };
    switch (cmd) {
    case QW_PARENT:
        return Public(w->parent);
    case QW_OWNER:
        return Public(w->owner);
    case QW_NEXT: // the sibling below
        return sibling(-1);
    case QW_PREV:
        return sibling(+1);
    case QW_TOP:
        return w->children.empty() ? nullptr : w->children.back()->hwnd;
    case QW_BOTTOM:
        return w->children.empty() ? nullptr : w->children.front()->hwnd;
    default:
        return nullptr;
    }
}

// Looks at direct children from the bottom up; with duplicate ids the lowest one is returned.
HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    Window* parent = Resolve(hwndParent);
    if (!parent) return nullptr;
    for (Window* c : parent->children)
        if (c->id == id) return c->hwnd;
    return nullptr;
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) {
    Window* w = FromHandle(hwnd);
    if (!w || !w->cls || !pch || cchMax <= 0) return 0;
    // One byte is kept for the NUL, which the result does not count: a 10-letter name and cchMax 6
    // give 5 letters and return 5.
    LONG n = std::min<LONG>(static_cast<LONG>(w->cls->name.size()), cchMax - 1);
    std::memcpy(pch, w->cls->name.data(), n);
    pch[n] = '\0';
    return n;
}

// ---- Window words.

namespace {

// The whole value must lie inside the window words: with 8 bytes, a two-byte read at index 6 fits
// and one at 7 fails. The index need not be aligned, hence the copy.
template <class T> bool ReadWord(HWND hwnd, LONG index, T& value) {
    Window* w = FromHandle(hwnd);
    if (!w || index < 0 || static_cast<size_t>(index) + sizeof(T) > w->words.size()) {
        SetLastError(PMERR_INVALID_PARAMETER);
        return false;
    }
    std::memcpy(&value, w->words.data() + index, sizeof(T));
    return true;
}

template <class T> BOOL WriteWord(HWND hwnd, LONG index, T value) {
    Window* w = FromHandle(hwnd);
    if (!w || index < 0 || static_cast<size_t>(index) + sizeof(T) > w->words.size()) {
        SetLastError(PMERR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memcpy(w->words.data() + index, &value, sizeof(T));
    return TRUE;
}

} // namespace

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    if (index == QWL_STYLE) {
        Window* w = Resolve(hwnd);
        return w ? w->style : 0;
    }
    ULONG v = 0;
    // A failed read also gives 0; the error code set by ReadWord tells it apart from a stored 0.
    return ReadWord(hwnd, index, v) ? v : 0;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
    if (index == QWL_STYLE) {
        Window* w = FromHandle(hwnd);
        if (!w || w->isDesktop()) return FALSE;
        bool visible = (ul & WS_VISIBLE) != 0;
        // The old visible bit is kept for the moment, so that SetStyleVisible can compare old and
        // new and send WM_SHOW on a change.
        w->style = (ul & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        SetStyleVisible(*w, visible);
        return TRUE;
    }
    return WriteWord(hwnd, index, ul);
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    if (index == QWS_ID) {
        Window* w = Resolve(hwnd);
        return w ? static_cast<USHORT>(w->id) : 0;
    }
    USHORT v = 0;
    return ReadWord(hwnd, index, v) ? v : 0;
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
    if (index == QWS_ID) {
        Window* w = FromHandle(hwnd);
        if (!w || w->isDesktop()) return FALSE;
        w->id = us;
        return TRUE;
    }
    return WriteWord(hwnd, index, us);
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    if (index == QWP_PFNWP) {
        Window* w = FromHandle(hwnd);
        return w ? reinterpret_cast<PVOID>(w->proc) : nullptr;
    }
    PVOID v = nullptr;
    return ReadWord(hwnd, index, v) ? v : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    return WriteWord(hwnd, index, p);
}

// ---- Text.

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
    if (!pchBuffer || cchBufferMax <= 0 || !FromHandle(hwnd)) return 0;
    // Leaves an empty string for the caller if the procedure does not answer.
    pchBuffer[0] = '\0';
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(cchBufferMax);
    wp.pszText = pchBuffer;
    // The text is asked for by message, so a procedure that keeps its text elsewhere can supply
    // it.
    if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr)) return 0;
    // A procedure might report more than fits in the buffer, so the count is capped at what it can
    // hold beside the NUL.
    return static_cast<LONG>(std::min<ULONG>(wp.cchText, cchBufferMax - 1));
}

LONG WinQueryWindowTextLength(HWND hwnd) {
    if (!FromHandle(hwnd)) return 0;
    WNDPARAMS wp{};
    wp.fsStatus = WPM_CCHTEXT;
    if (!WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr)) return 0;
    return static_cast<LONG>(wp.cchText);
}

// A null text is set as an empty one. The change itself is made by whichever procedure handles the
// message.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
    if (!FromHandle(hwnd)) return FALSE;
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT | WPM_CCHTEXT;
    wp.pszText = const_cast<PSZ>(pszText ? pszText : "");
    wp.cchText = static_cast<ULONG>(std::strlen(wp.pszText));
    return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, &wp, nullptr) ? TRUE : FALSE;
}

// ---- The default window procedure.

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = Resolve(hwnd);
    if (!w) return nullptr;
    switch (msg) {
    case WM_CLOSE:
        // Closing posts WM_QUIT and does not destroy the window.
        WinPostMsg(hwnd == HWND_DESKTOP ? nullptr : hwnd, WM_QUIT, nullptr, nullptr);
        return nullptr;
    case WM_CHAR:
    case WM_SYSCOMMAND:
        // Keys a window does not use, and system commands, travel to its owner.
        return SendToOwner(*w, msg, mp1, mp2);
    case WM_PAINT: {
        RECTL r{};
        HPS hps = WinBeginPaint(hwnd, nullptr, &r);
        WinFillRect(hps, &r, SYSCLR_WINDOW);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_QUERYWINDOWPARAMS: {
        auto* wp = static_cast<PWNDPARAMS>(mp1);
        if (!wp) return nullptr;
        // On input cchText is the buffer size, on return the number of characters copied. Text of
        // 8 characters and a buffer of 5 give 4 characters, a NUL and cchText 4. If both flags are
        // set, the copy takes precedence over the full length.
        if (wp->fsStatus & WPM_TEXT) {
            ULONG n = 0;
            if (wp->pszText && wp->cchText > 0) {
                n = std::min<ULONG>(static_cast<ULONG>(w->text.size()), wp->cchText - 1);
                std::memcpy(wp->pszText, w->text.data(), n);
                wp->pszText[n] = '\0';
            }
            wp->cchText = n;
        } else if (wp->fsStatus & WPM_CCHTEXT) {
            wp->cchText = static_cast<ULONG>(w->text.size());
        }
        if (wp->fsStatus & (WPM_CBCTLDATA | WPM_CTLDATA)) wp->cbCtlData = 0;
        if (wp->fsStatus & (WPM_CBPRESPARAMS | WPM_PRESPARAMS)) wp->cbPresParams = 0;
        return MRFROMLONG(TRUE);
    }
    case WM_SETWINDOWPARAMS: {
        auto* wp = static_cast<PWNDPARAMS>(mp1);
        if (!wp || !(wp->fsStatus & WPM_TEXT)) return MRFROMLONG(FALSE);
        const char* text = wp->pszText ? wp->pszText : "";
        size_t n = (wp->fsStatus & WPM_CCHTEXT) ? wp->cchText : std::strlen(text);
        // The count is an upper limit and a NUL ends the text earlier: "abc" with cchText 10
        // stores 3 characters.
        w->text.assign(text, strnlen(text, n));
        // Just a host window of its own has a title bar to update.
        if (w->widget && w->widget->isWindow()) w->widget->setWindowTitle(ToHostText(w->text));
        return MRFROMLONG(TRUE);
    }
    case WM_MOUSEMOVE:
        return MRFROMLONG(TRUE);
    default:
        return nullptr;
    }
}

// ---- Position, visibility, focus.

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    Window* w = FromHandle(hwnd);
    if (!w || w->isDesktop()) {
        SetLastError(PMERR_INVALID_HWND);
        return FALSE;
    }
    SWP swp{fl, x, y, cx, cy, hwndInsertBehind, hwnd};
    // The procedure may change the requested rectangle and flags, so the code below reads swp and
    // not the arguments.
    if ((fl & (SWP_SIZE | SWP_MOVE)) && !(fl & SWP_NOADJUST)) {
        WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, &swp, nullptr);
        if (!FromHandle(hwnd)) return FALSE;
    }
    const bool topLevel = w->parent && w->parent->isDesktop();
    const bool frame = topLevel && IsFrame(*w);

    // Minimising ends the call: a move, size or z-order change in the same request is not carried
    // out. The stored rectangle stays as it was for the later restore.
    if ((swp.fl & SWP_MINIMIZE) && topLevel) {
        if (!w->minimized) {
            w->minimized = true;
            w->style |= WS_MINIMIZED;
            if (w->widget && w->widget->isVisible()) {
                w->widget->showMinimized();
                KeepUnlessMinimized(hwnd);
            }
        }
        return TRUE;
    }
    bool restored = false;
    if ((swp.fl & SWP_RESTORE) && topLevel && w->minimized) {
        w->minimized = false;
        w->style &= ~WS_MINIMIZED;
        if (w->widget) w->widget->showNormal();
        restored = true;
    }

    const LONG oldCx = w->cx, oldCy = w->cy;
    const LONG oldX = w->x, oldY = w->y;
    if (swp.fl & SWP_MOVE) {
        w->x = swp.x;
        w->y = swp.y;
    }
    if (swp.fl & SWP_SIZE) {
        w->cx = std::max<LONG>(swp.cx, 0);
        w->cy = std::max<LONG>(swp.cy, 0);
    }
    // Compared after clamping, so a request for the current rectangle causes neither geometry
    // calls nor WM_SIZE or WM_MOVE.
    const bool sized = w->cx != oldCx || w->cy != oldCy;
    const bool moved = w->x != oldX || w->y != oldY;
    if (sized || moved) {
        // This hook runs before the new geometry is applied; its counterpart applyTrackLimits runs
        // near the end, after showing or hiding.
        if (frame && w->cls->relaxTrackLimits) w->cls->relaxTrackLimits(*w);
        ApplyGeometry(*w);
    }
    if ((swp.fl & SWP_ZORDER) && w->parent) {
        InsertChild(*w->parent, *w, swp.hwndInsertBehind);
        RestackWidgets(*w->parent);
    }
    // A restored window gets WM_SIZE even at its old size, so that it lays itself out again.
    if (sized || restored) {
        WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(oldCx, oldCy), MPFROM2SHORT(w->cx, w->cy));
        // The handler may have destroyed the window. The positioning was done, so the call still
        // reports success.
        if (!(w = FromHandle(hwnd))) return TRUE;
        if (w->cls->style & CS_SIZEREDRAW) WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    // Other windows hear of a move if their class asks for it with CS_MOVENOTIFY.
    if (moved && (frame || (w->cls->style & CS_MOVENOTIFY))) {
        WinSendMsg(hwnd, WM_MOVE, nullptr, nullptr);
        if (!(w = FromHandle(hwnd))) return TRUE;
    }
    if (swp.fl & SWP_SHOW) SetStyleVisible(*w, true);
    if (swp.fl & SWP_HIDE) SetStyleVisible(*w, false);
    if (frame && w->cls->applyTrackLimits) w->cls->applyTrackLimits(*w);
    // Activation comes last, once the window has its place and has been shown.
    if ((swp.fl & SWP_ACTIVATE) && topLevel && w->widget) {
        w->widget->raise();
        w->widget->activateWindow();
    }
    return TRUE;
}

// The position is in the parent's y-up coordinates. Exactly one of SWP_SHOW and SWP_HIDE is set,
// from the window's own style bit, and SWP_MINIMIZE may be added.
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
    Window* w = Resolve(hwnd);
    if (!w || !pswp) return FALSE;
    *pswp = SWP{};
    pswp->fl = (w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
    if (w->minimized) pswp->fl |= SWP_MINIMIZE;
    pswp->x = w->x;
    pswp->y = w->y;
    pswp->cx = w->cx;
    pswp->cy = w->cy;
    pswp->hwnd = Public(w);
    pswp->hwndInsertBehind = WinQueryWindow(hwnd, QW_NEXT);
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
    Window* w = Resolve(hwnd);
    if (!w || !prcl) return FALSE;
    *prcl = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
    Window* from = Resolve(hwndFrom);
    Window* to = Resolve(hwndTo);
    if (!from || !to || !prgptl) return FALSE;
    // Screen offsets, y up, by walking the parents.
    auto origin = [](Window* w) {
        POINTL o{0, 0};
        for (; w && !w->isDesktop(); w = w->parent) {
            o.x += w->x;
            o.y += w->y;
        }
        return o;
    };
    // Both origins are y-up screen offsets, so no height is involved. From a window at (100, 50)
    // to one at (30, 20), the point (5, 5) becomes (75, 35).
    POINTL a = origin(from), b = origin(to);
    for (LONG i = 0; i < cwpt; ++i) {
        prgptl[i].x += a.x - b.x;
        prgptl[i].y += a.y - b.y;
    }
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
    Window* w = FromHandle(hwnd);
    if (!w || w->isDesktop()) return FALSE;
    SetStyleVisible(*w, fShow != FALSE);
    if (fShow && w->parent && w->parent->isDesktop() && w->cls->applyTrackLimits)
        w->cls->applyTrackLimits(*w);
    return TRUE;
}

// A window counts as visible when it and its whole chain of parents have WS_VISIBLE; the desktop
// has it from the start. The last line catches handles for which the loop did not run.
BOOL WinIsWindowVisible(HWND hwnd) {
    for (Window* w = Resolve(hwnd); w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return Resolve(hwnd) ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    Window* w = FromHandle(hwnd);
    if (!w || w->isDesktop()) return FALSE;
    bool was = !(w->style & WS_DISABLED);
    if (fEnable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (w->widget) w->widget->setEnabled(fEnable != FALSE);
    // WM_ENABLE is sent on a real change, while the widget is set on each call.
    if (was != (fEnable != FALSE))
        WinSendMsg(hwnd, WM_ENABLE, MPFROMLONG(fEnable != FALSE), nullptr);
    return TRUE;
}

// Looks at the window's own bit and not at its parents.
BOOL WinIsWindowEnabled(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WinSetFocus(HWND /*hwndDesktop*/, HWND hwndFocus) {
    Window* w = FromHandle(hwndFocus);
    if (!w || w->isDesktop()) return FALSE;
    HWND old = FocusWindow;
    // Recorded before the widget and the procedures are called, so that code they run already
    // finds the new focus window.
    FocusWindow = hwndFocus;
    if (w->widget) {
        w->widget->setFocus(Qt::OtherFocusReason);
    }
    if (old != hwndFocus) {
        // The window losing the focus is told first, and each message names the other window. That
        // first handler may destroy either one, hence the second check.
        if (old && FromHandle(old)) WinSendMsg(old, WM_SETFOCUS, hwndFocus, MPFROMLONG(FALSE));
        if (FromHandle(hwndFocus)) WinSendMsg(hwndFocus, WM_SETFOCUS, old, MPFROMLONG(TRUE));
    }
    return TRUE;
}

namespace numora::pm {

// Remembers the active host window and focus widget for a later ReturnActivation. Without an
// application the result is empty, and returning to it does nothing.
ActivationReturn NoteActivation() {
    if (!QApplication::instance()) return {};
    return {QApplication::activeWindow(), QApplication::focusWidget()};
}

void ReturnActivation(const ActivationReturn& to) {
    QWidget* window = to.window.data();
    // A minimised window stays where it is; without a window manager a window asked to
    // minimise is still on the screen, and it is the one to go back to.
    if (!window || !window->isVisible() || !window->windowHandle() ||
        !window->windowHandle()->isExposed())
        return;
    // The host gives an activated window back the focus it had; only a lost one is set here.
    if (QWidget* focus = to.focus.data(); !window->focusWidget() && focus &&
                                          focus->window() == window && focus->isVisible() &&
                                          focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
    if (QApplication::activeWindow() != window) window->activateWindow();
}

} // namespace numora::pm

// The host's focus widget comes first, as the user may have moved the focus there. The recorded
// window is the fallback when that widget is missing or belongs to no window.
HWND WinQueryFocus(HWND /*hwndDesktop*/) {
    if (QApplication::instance())
        if (Window* w = WindowOfWidget(QApplication::focusWidget())) return w->hwnd;
    return FromHandle(FocusWindow) ? FocusWindow : nullptr;
}

// Gives nullptr when the host's active window was not made by this layer or no window of the
// application is active.
HWND WinQueryActiveWindow(HWND /*hwndDesktop*/) {
    if (!QApplication::instance()) return nullptr;
    Window* w = WindowOfWidget(QApplication::activeWindow());
    return w ? w->hwnd : nullptr;
}
