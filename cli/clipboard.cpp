// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clipboard.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/osc52.h"

extern char** environ;

bool RunWithInput(const char* const* argv, std::string_view input, int deadlineMs) {
    // The input goes into the pipe before the child starts: a pipe holds far
    // more than a copied row, and no write can then meet a reader that is gone.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    if (input.size() > 4096 ||
        write(fds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    close(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Live mode blocks its signals to take them from a descriptor; the child
    // starts with none blocked, as any program expects.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid;
    int rc =
        posix_spawnp(&pid, argv[0], &actions, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() > deadline) {
            // A server that does not answer must not hang the keyboard.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        poll(nullptr, 0, 2);
    }
}

CopyOutcome CopyText(std::string_view text, const char* tmux) {
    if (tmux && *tmux) {
        // -w passes the text on to the outer terminal's clipboard too, where
        // tmux's set-clipboard option lets it.
        // (tmux before 3.2 knows no -w and refuses it: then the buffer alone.)
        static constexpr const char* LoadAndPass[] = {"tmux", "load-buffer", "-w", "-", nullptr};
        static constexpr const char* Load[] = {"tmux", "load-buffer", "-", nullptr};
        if (RunWithInput(LoadAndPass, text, 2000) || RunWithInput(Load, text, 2000))
            return {CopyWay::TmuxBuffer, {}};
    }
    return {CopyWay::TerminalRequest, ClipboardRequest(text)};
}
