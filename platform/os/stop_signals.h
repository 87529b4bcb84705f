// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signals that ask a program to end (SIGTERM from a session manager at
// logout, SIGHUP when its terminal goes, SIGINT from Ctrl+C), turned into a
// byte on a pipe that an event loop watches. The handler only writes that
// byte; everything else happens in the loop, where it is safe. A signal that
// was ignored when the program started (nohup, a shell's background job)
// stays ignored.

#include <csignal>

// One for the process: a second Install while one is installed is refused.
class StopSignals {
  public:
    StopSignals() = default;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals() { Remove(); }

    // Installs the handlers and opens the pipe; false (and nothing changed)
    // when that cannot be done.
    [[nodiscard]] bool Install();
    // The previous handlers come back and the pipe is closed.
    void Remove();
    // The end of the pipe to watch for reading; -1 when not installed.
    int ReadFd() const { return readFd_; }
    // Empties the pipe; the last signal that arrived, or 0 when none did.
    int Take();

  private:
    static constexpr int Count = 3;
    int readFd_ = -1;
    struct sigaction previous_[Count] {};
};

// The signals, in the order the handlers are installed.
inline constexpr int StopSignalNumbers[] = {SIGTERM, SIGHUP, SIGINT};
