// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/live_mode.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "cli/terminal_caps.h"

namespace {

// The signals that live mode answers itself, received through a descriptor
// so that they arrive in the loop rather than in the middle of readline.
sigset_t LiveSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP})
        sigaddset(&set, s);
    return set;
}

// A window dragged narrower sends a stream of size changes, and the terminal
// rewraps its lines at each; rows drawn for a size that is already gone would
// land across the rewrapped lines and stay in the scrollback. The redraw
// waits until the size has held this long.
constexpr int ResizeSettleMs = 60;

void StopHere(const sigset_t& live) {
    // Stopped as the shell expects, with the default action of Ctrl+Z.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    std::signal(SIGTSTP, SIG_DFL);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(SIGTSTP);
    sigprocmask(SIG_BLOCK, &live, nullptr);
}

} // namespace

std::optional<int> RunLiveMode(LiveSettings settings) {
    const char* noColour = std::getenv("NO_COLOR");
    TerminalCaps caps;
    if (!caps.Load(std::getenv("TERM"), !noColour || !*noColour)) return std::nullopt;
    // readline reads and shows characters of the user's locale. A LANG
    // without an installed locale still means a UTF-8 terminal, as the rest
    // of numora-cli takes it.
    if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");

    sigset_t live = LiveSignals(), previous;
    sigprocmask(SIG_BLOCK, &live, &previous);
    int signals = signalfd(-1, &live, SFD_CLOEXEC);
    if (signals < 0) {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        return std::nullopt;
    }

    int status = 0;
    {
        LiveSession session(caps, std::move(settings), stdin, stdout);
        session.Start();
        bool resized = false;
        while (!session.Finished() && session.OutputGood()) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals, POLLIN, 0}};
            int ready = poll(fds, 2, resized ? ResizeSettleMs : -1);
            if (ready < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (ready == 0) {
                // The size has stopped changing: one redraw for the new size.
                resized = false;
                session.Resized();
                continue;
            }
            if (fds[1].revents & POLLIN) {
                signalfd_siginfo info;
                if (read(signals, &info, sizeof info) == sizeof info) {
                    int s = static_cast<int>(info.ssi_signo);
                    if (s == SIGWINCH) {
                        if (!resized) session.Resizing();
                        resized = true;
                    } else if (s == SIGTSTP) {
                        session.Suspend();
                        StopHere(live);
                        session.Resume();
                    } else {
                        // Ctrl+C leaves as Ctrl+D does; being killed or hung up is
                        // told in the status.
                        session.Leave();
                        if (s != SIGINT) status = 128 + s;
                    }
                }
                continue;
            }
            if (fds[0].revents & POLLIN) {
                session.ReadInput();
            } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                session.Leave();
                status = 128 + SIGHUP;
            }
        }
        if (!session.OutputGood()) {
            std::fprintf(stderr, "numora-cli: cannot write to the terminal: %s\n",
                         std::strerror(session.OutputError()));
            status = 2;
        }
    }
    close(signals);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return status;
}
