// SPDX-License-Identifier: GPL-3.0-or-later
// The self-pipe of the stop signals: the handler writes the signal's number as
// one byte, which is all a signal handler may safely do.

#include "platform/os/stop_signals.h"

#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler's only state: it cannot be handed anything else.
volatile sig_atomic_t WriteFd = -1;

void OnStopSignal(int signo) {
    const int savedErrno = errno;
    const int fd = WriteFd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signo);
        // A full pipe already holds a request to stop: losing this one is fine.
        [[maybe_unused]] ssize_t ignored = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

static_assert(std::size(StopSignalNumbers) == 3);

bool StopSignals::Install() {
    if (readFd_ >= 0 || WriteFd >= 0) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    readFd_ = fds[0];
    WriteFd = fds[1];
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < Count; ++i) {
        sigaction(StopSignalNumbers[i], nullptr, &previous_[i]);
        // Ignored when the program started (nohup, a background job of a shell): the one who
        // started it wants it to live on, and so it does.
        if (previous_[i].sa_handler != SIG_IGN) sigaction(StopSignalNumbers[i], &action, nullptr);
    }
    return true;
}

void StopSignals::Remove() {
    if (readFd_ < 0) return;
    for (int i = 0; i < Count; ++i)
        sigaction(StopSignalNumbers[i], &previous_[i], nullptr);
    const int writeFd = WriteFd;
    WriteFd = -1;
    close(writeFd);
    close(readFd_);
    readFd_ = -1;
}

int StopSignals::Take() {
    int last = 0;
    unsigned char buffer[64];
    ssize_t n;
    while (readFd_ >= 0 &&
           ((n = read(readFd_, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0) last = buffer[n - 1];
    return last;
}
