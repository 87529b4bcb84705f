// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs in a tmux server's panes outlive `kill-server`: it returns at
// once, and each pane's program, hung up, ends in the background, a shell
// writing its history and numora-cli its own. A test that then removes their
// folder or reads their files waits for them: each pane's program leads a
// session of its own, which is over when no process of it is left.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace numora::test {

// The pane programs' process ids, as `tmux list-panes -a -F '#{pane_pid}'` lists them.
inline std::vector<pid_t> PanePids(const std::string& listing) {
    std::vector<pid_t> pids;
    std::istringstream in(listing);
    for (long pid; in >> pid;)
        if (pid > 0) pids.push_back(static_cast<pid_t>(pid));
    return pids;
}

// Whether a process that has not ended yet (a zombie has) belongs to one of the sessions.
inline bool AnySessionLives(const std::vector<pid_t>& sessions) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        // A process may end while its file is read, which then fails (ESRCH): it is not there.
        const int fd = ::open((entry.path() / "stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char block[512];
        const ssize_t n = ::read(fd, block, sizeof block);
        ::close(fd);
        if (n <= 0) continue;
        const std::string text(block, static_cast<std::size_t>(n));
        // pid (comm) state ppid pgrp session ...; comm may hold blanks and parentheses.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 1));
        char state = 0;
        long ppid = 0, pgrp = 0, session = 0;
        if (!(fields >> state >> ppid >> pgrp >> session) || state == 'Z' || state == 'X') continue;
        for (pid_t s : sessions)
            if (session == s) return true;
    }
    return false;
}

// Waits until every one of the sessions is over; false when one is still there after `limit`.
inline bool WaitForSessionsToEnd(const std::vector<pid_t>& sessions,
                                 std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (AnySessionLives(sessions)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace numora::test
