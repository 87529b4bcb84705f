// SPDX-License-Identifier: GPL-3.0-or-later
// The ends of a run that come from outside the program, each turned into the API's own way of
// ending so that the program saves what it keeps and exits normally:
//
// - a stop signal (SIGTERM from a session manager at logout, SIGHUP, SIGINT) is the system asking
//   the queue to quit: open menus and boxes close and WM_QUIT is posted;
// - the X server going away (logout, a closed remote session, the client killed): the
//   host then ends the process at once from inside its event loop, so the layer sends
//   WM_SAVEAPPLICATION to every frame before the process goes, and ends it with status 0
//   without touching the display or the host's objects again;
// - the host window of a frame destroyed by another client: the frame is closed (WM_CLOSE).

#include "platform/pm/layer.h"

#include "platform/os/stop_signals.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace numora::pm {
namespace {

// Closes every open menu and modal box, innermost first, so that the loops they run return and
// a posted WM_QUIT reaches the main loop.
void EndModalLoops() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup) break;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
            dialog->reject();
}

// The host's connection to its X server is broken: the host is ending the process.
bool HostConnectionBroken() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() && xcb_connection_has_error(x11->connection()) != 0;
}

void SaveApplications() {
    std::vector<HWND> frames;
    for (Window* w : Desktop()->children)
        if (w->cls && w->cls->name == WC_FRAME) frames.push_back(w->hwnd);
    for (HWND frame : frames) {
        try {
            WinSendMsg(frame, WM_SAVEAPPLICATION, MPVOID, MPVOID);
        } catch (...) {
            // The process is ending: what one window failed to save does not stop the others.
        }
    }
}

// Runs when the process exits. A host whose display went away exits from inside its event loop;
// everything the program keeps is saved then, and the process ends before the host's own
// clean-up meets objects whose display is gone.
void AtProcessExit() {
    if (!InApplication() || !HostConnectionBroken()) return;
    SaveApplications();
    std::fflush(nullptr);
    _exit(0);
}

// The frames' host windows that another client destroyed.
class DestroyedHostWindows : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        for (Window* w : Desktop()->children) {
            if (!w->cls || w->cls->name != WC_FRAME || !w->widget) continue;
            if (w->widget->internalWinId() != destroyed->window) continue;
            // Not the layer's doing: it forgets a window before its host window goes.
            WinPostMsg(w->hwnd, WM_CLOSE, MPVOID, MPVOID);
        }
        return false;
    }
};

struct SessionEnd {
    StopSignals stop;
    std::unique_ptr<QSocketNotifier> notifier;
    DestroyedHostWindows destroyed;
};

SessionEnd* TheSessionEnd = nullptr;

void OnStopSignal() {
    if (!TheSessionEnd || TheSessionEnd->stop.Take() == 0) return;
    EndModalLoops();
    WinPostMsg(nullptr, WM_QUIT, MPVOID, MPVOID);
}

} // namespace

void ArmSaveAtHostEnd() {
    // Registered when the first message loop runs: the process takes down what was made before
    // (the windows, the icons, the program's objects) only after this handler has run, and a
    // program builds what its windows keep before its loop starts.
    static const bool registered = std::atexit(AtProcessExit) == 0;
    (void)registered;
}

void InstallSessionEnd() {
    if (TheSessionEnd) return;
    TheSessionEnd = new SessionEnd;
    if (TheSessionEnd->stop.Install()) {
        TheSessionEnd->notifier =
            std::make_unique<QSocketNotifier>(TheSessionEnd->stop.ReadFd(), QSocketNotifier::Read);
        QObject::connect(TheSessionEnd->notifier.get(), &QSocketNotifier::activated,
                         [] { OnStopSignal(); });
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(&TheSessionEnd->destroyed);
}

void RemoveSessionEnd() {
    if (!TheSessionEnd) return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(&TheSessionEnd->destroyed);
    TheSessionEnd->notifier.reset();
    TheSessionEnd->stop.Remove();
    delete TheSessionEnd;
    TheSessionEnd = nullptr;
}

} // namespace numora::pm
