// SPDX-License-Identifier: GPL-3.0-or-later
// The anchor block, the message queue and the message loop.
//
// Posted messages wait in one queue that WinGetMsg empties; while WinGetMsg waits it runs the
// host's event loop, whose handlers send their messages to the window procedures at once. While a
// modal host loop runs (a menu, a message box), a host event takes the posted messages out and
// dispatches them, so they keep flowing.

#include "platform/pm/layer.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QScreen>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace numora::pm {
namespace {

struct AnchorBlock {
    int initialized = 0;
};

struct MessageQueue {
    std::deque<QMSG> posted;
    QElapsedTimer clock;
    std::unique_ptr<QApplication> app; // null when the host application existed before
    bool drainPending = false;
};

AnchorBlock TheAnchorBlock;
MessageQueue* TheQueue = nullptr;
ERRORID LastError = PMERR_OK;
// On Wayland the host application outlives the last queue: Qt 6.4's Wayland
// client can deadlock in its display's destructor (the main thread waits for
// its event thread, which waits in wl_display_read_events for a read that
// never comes), which leaves a closed window's process running for ever. The
// settings are saved before, so nothing is lost by letting the process end
// with it; a later queue of the same process uses it again.
QApplication* KeptHostApplication = nullptr;
int Modal = 0;
std::exception_ptr KeptException;
std::optional<bool> TopLevelPositionsOverride; // set by tests only

const QEvent::Type DrainEvent = static_cast<QEvent::Type>(QEvent::User + 0x504D);

// Receives the host event that dispatches posted messages inside a modal loop.
class Pump : public QObject {
  public:
    bool event(QEvent* e) override {
        if (e->type() != DrainEvent) return QObject::event(e);
        if (TheQueue) TheQueue->drainPending = false;
        if (Modal > 0) {
            // WM_QUIT and what follows it wait for the main loop.
            while (TheQueue && !TheQueue->posted.empty() &&
                   TheQueue->posted.front().msg != WM_QUIT) {
                QMSG m = TheQueue->posted.front();
                TheQueue->posted.pop_front();
                if (FromHandle(m.hwnd)) SendFromHost(m.hwnd, m.msg, m.mp1, m.mp2);
            }
        }
        return true;
    }
};

Pump* ThePump() {
    static Pump* pump = nullptr;
    if (!pump) pump = new Pump;
    return pump;
}

void RequestDrain() {
    if (!TheQueue || TheQueue->drainPending || !QCoreApplication::instance()) return;
    TheQueue->drainPending = true;
    QCoreApplication::postEvent(ThePump(), new QEvent(DrainEvent));
}

// Arguments for the host application; they must outlive it.
int HostArgc = 1;
char HostArgv0[] = "numora";
char* HostArgv[] = {HostArgv0, nullptr};

bool IsHeadlessPlatform(const QByteArray& platform) {
    return platform.startsWith("offscreen") || platform.startsWith("minimal") ||
           platform.startsWith("vnc");
}

// Whether Qt's platform plugin can start, asked of a child process: Qt ends the process when its
// plugin cannot connect. Costly (a second start of the host), so only for hosts that cannot be
// asked directly.
bool PlatformStartsInChild() {
    pid_t child = fork();
    if (child < 0) return true; // cannot tell: let the host try
    if (child == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDERR_FILENO);
            dup2(devnull, STDOUT_FILENO);
        }
        int argc = 1;
        QGuiApplication probe(argc, HostArgv);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Answer { Yes, No, Unknown };

// A connection to the X server of DISPLAY, opened through the X protocol library that Qt's X11
// plugin connects with itself (loaded already, as Qt links it). It stays open until the host has
// connected: an X server without clients resets itself, and the host would wait for that.
class XServerCheck {
  public:
    Answer Open() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) return Answer::No;
        library_ = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!library_) return Answer::Unknown;
        using Connect = void* (*)(const char* display, int* screen);
        using HasError = int (*)(void* connection);
        auto connect = reinterpret_cast<Connect>(dlsym(library_, "xcb_connect"));
        auto hasError = reinterpret_cast<HasError>(dlsym(library_, "xcb_connection_has_error"));
        disconnect_ = reinterpret_cast<Disconnect>(dlsym(library_, "xcb_disconnect"));
        if (!connect || !hasError || !disconnect_) return Answer::Unknown;
        connection_ = connect(nullptr, nullptr); // never null: an error object at worst
        return connection_ && !hasError(connection_) ? Answer::Yes : Answer::No;
    }
    ~XServerCheck() {
        if (connection_ && disconnect_) disconnect_(connection_);
        if (library_) dlclose(library_);
    }

  private:
    using Disconnect = void (*)(void* connection);
    void* library_ = nullptr;
    void* connection_ = nullptr;
    Disconnect disconnect_ = nullptr;
};

// Whether the host can open a display. Qt ends the process when no platform plugin starts, so
// the layer asks first: the X server directly (a connection costs a millisecond); a Wayland
// session or another plugin named in QT_QPA_PLATFORM only through a child process.
bool DisplayAvailable(XServerCheck& x) {
    if (QGuiApplication::instance()) return true;
    const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    bool xcb = platforms.isEmpty(), other = false;
    for (const QByteArray& entry : platforms.split(';')) {
        const qsizetype colon = entry.indexOf(':'); // arguments follow the name
        const QByteArray name = (colon < 0 ? entry : entry.left(colon)).trimmed();
        if (name.isEmpty()) continue;
        if (IsHeadlessPlatform(name)) return true;
        (name == "xcb" ? xcb : other) = true;
    }
    if (platforms.isEmpty()) other = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (xcb) {
        const Answer answer = x.Open();
        if (answer == Answer::Yes) return true;
        if (answer == Answer::Unknown) return PlatformStartsInChild();
    }
    return other && PlatformStartsInChild();
}

bool Matches(const QMSG& m, HWND filter, ULONG first, ULONG last) {
    if (filter && m.hwnd != filter) return false;
    if (first == 0 && last == 0) return true;
    if (first <= last) return m.msg >= first && m.msg <= last;
    return m.msg >= first || m.msg <= last; // a range that wraps
}

bool Take(PQMSG pqmsg, HWND filter, ULONG first, ULONG last, bool remove) {
    if (!TheQueue) return false;
    for (auto it = TheQueue->posted.begin(); it != TheQueue->posted.end(); ++it) {
        if (!Matches(*it, filter, first, last)) continue;
        if (pqmsg) *pqmsg = *it;
        if (remove) TheQueue->posted.erase(it);
        return true;
    }
    return false;
}

} // namespace

void SetLastError(ERRORID error) {
    LastError = error;
}

bool HostReportsTopLevelPositions() {
    if (TopLevelPositionsOverride) return *TopLevelPositionsOverride;
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void OverrideHostReportsTopLevelPositions(std::optional<bool> reports) {
    TopLevelPositionsOverride = reports;
}

bool InApplication() {
    return TheQueue != nullptr;
}
int ModalDepth() {
    return Modal;
}

void KeepHostException(std::exception_ptr e) {
    if (!KeptException) KeptException = e;
    // Leave the open modal loops so that the exception reaches its handler soon.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
}

void RaiseKeptException() {
    if (!KeptException) return;
    std::exception_ptr e = KeptException;
    KeptException = nullptr;
    std::rethrow_exception(e);
}

void DropPostedMessages(HWND hwnd) {
    if (!TheQueue) return;
    std::erase_if(TheQueue->posted, [hwnd](const QMSG& m) { return m.hwnd == hwnd; });
}

ModalScope::ModalScope() : return_(NoteActivation()) {
    ++Modal;
    if (TheQueue && !TheQueue->posted.empty()) RequestDrain();
}

ModalScope::~ModalScope() {
    --Modal;
    ReturnActivation(return_);
}

int RunModal(QDialog& dialog) {
    int result;
    {
        ModalScope scope;
        result = dialog.exec();
    }
    RaiseKeptException();
    return result;
}

MRESULT SendFromHost(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    try {
        return WinSendMsg(hwnd, msg, mp1, mp2);
    } catch (...) {
        KeepHostException(std::current_exception());
        return nullptr;
    }
}

} // namespace numora::pm

using namespace numora::pm;

HAB WinInitialize(ULONG /*flOptions*/) {
    if (TheAnchorBlock.initialized++ == 0) RegisterLayerClasses();
    return reinterpret_cast<HAB>(&TheAnchorBlock);
}

BOOL WinTerminate(HAB hab) {
    if (hab != reinterpret_cast<HAB>(&TheAnchorBlock) || TheAnchorBlock.initialized == 0)
        return FALSE;
    --TheAnchorBlock.initialized;
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG /*cmsg*/) {
    if (hab != reinterpret_cast<HAB>(&TheAnchorBlock) || TheQueue) {
        SetLastError(PMERR_NOT_INITIALIZED);
        return nullptr;
    }
    XServerCheck x;
    if (!DisplayAvailable(x)) {
        SetLastError(PMERR_NO_DISPLAY);
        return nullptr;
    }
    auto* queue = new MessageQueue;
    if (!QApplication::instance()) {
        queue->app = std::make_unique<QApplication>(HostArgc, HostArgv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    InstallHostTranslation();
    InstallAccessibility();
    queue->clock.start();
    TheQueue = queue;
    InstallSessionEnd();
    return reinterpret_cast<HMQ>(queue);
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    if (!TheQueue || hmq != reinterpret_cast<HMQ>(TheQueue)) return FALSE;
    RemoveSessionEnd();
    DestroyAllWindows();
    DropPaintCaches();
    DropFontCaches();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MessageQueue* queue = TheQueue;
    TheQueue = nullptr;
    if (queue->app && QGuiApplication::platformName() == QLatin1String("wayland"))
        KeptHostApplication = queue->app.release();
    delete queue;
    return TRUE;
}

ERRORID WinGetLastError(HAB /*hab*/) {
    ERRORID e = LastError;
    LastError = PMERR_OK;
    return e;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!TheQueue) return FALSE;
    if (hwnd && !FromHandle(hwnd)) {
        SetLastError(PMERR_INVALID_HWND);
        return FALSE;
    }
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    m.time = static_cast<ULONG>(TheQueue->clock.elapsed());
    POINTL ptl{};
    WinQueryPointerPos(HWND_DESKTOP, &ptl);
    m.ptl = ptl;
    TheQueue->posted.push_back(m);
    RequestDrain();
    return TRUE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!TheQueue || hmq != reinterpret_cast<HMQ>(TheQueue)) return FALSE;
    return WinPostMsg(nullptr, msg, mp1, mp2);
}

BOOL WinGetMsg(HAB /*hab*/, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last) {
    if (!TheQueue) {
        SetLastError(PMERR_NOT_INITIALIZED);
        if (pqmsg) *pqmsg = QMSG{nullptr, WM_QUIT, nullptr, nullptr, 0, {0, 0}};
        return FALSE;
    }
    ArmSaveAtHostEnd();
    for (;;) {
        RaiseKeptException();
        QMSG m{};
        if (Take(&m, hwndFilter, first, last, true)) {
            if (pqmsg) *pqmsg = m;
            return m.msg != WM_QUIT;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

BOOL WinPeekMsg(HAB /*hab*/, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last, ULONG fl) {
    if (!TheQueue) return FALSE;
    RaiseKeptException();
    if (Take(pqmsg, hwndFilter, first, last, fl & PM_REMOVE)) return TRUE;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    RaiseKeptException();
    return Take(pqmsg, hwndFilter, first, last, fl & PM_REMOVE) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB /*hab*/, PQMSG pqmsg) {
    if (!pqmsg || !pqmsg->hwnd || !FromHandle(pqmsg->hwnd)) return nullptr;
    return WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(PMERR_INVALID_HWND);
        return nullptr;
    }
    PFNWP proc = w->proc ? w->proc : WinDefWindowProc;
    return proc(w->isDesktop() ? HWND_DESKTOP : hwnd, msg, mp1, mp2);
}

LONG WinQuerySysValue(HWND /*hwndDesktop*/, LONG iSysValue) {
    QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    switch (iSysValue) {
    case SV_CXSCREEN:
        return screen ? screen->geometry().width() : 0;
    case SV_CYSCREEN:
        return screen ? screen->geometry().height() : 0;
    case SV_SWAPBUTTON:
        return 0;
    case SV_DBLCLKTIME:
        return QApplication::instance() ? QApplication::doubleClickInterval() : 400;
    case SV_CXDBLCLK:
    case SV_CYDBLCLK:
        return 4;
    case SV_CXMOTIONSTART:
    case SV_CYMOTIONSTART:
        return QApplication::instance() ? QApplication::startDragDistance() : 10;
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER:
        return 4;
    case SV_CXBORDER:
    case SV_CYBORDER:
        return 1;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME:
        return 3;
    case SV_CYTITLEBAR:
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON:
    case SV_CYMENU: {
        if (!QApplication::instance()) return 22;
        QFontMetrics fm(QApplication::font());
        return std::max(20, fm.height() + 6);
    }
    case SV_CXICON:
    case SV_CYICON:
        return 32;
    case SV_CXPOINTER:
    case SV_CYPOINTER:
        return 32;
    case SV_CMOUSEBUTTONS:
        return 3;
    default:
        SetLastError(PMERR_INVALID_PARAMETER);
        return 0;
    }
}

BOOL WinQueryPointerPos(HWND /*hwndDesktop*/, PPOINTL pptl) {
    if (!pptl) return FALSE;
    if (!QGuiApplication::instance()) {
        *pptl = POINTL{0, 0};
        return FALSE;
    }
    *pptl = FromHost(*Desktop(), QCursor::pos());
    return TRUE;
}
