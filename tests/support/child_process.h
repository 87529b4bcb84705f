// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Child processes for the tests, the one way they are started: a program run
// with its output collected and a deadline; a piece of a test run in a child
// with a time limit; and a piece of a test run as an unprivileged user, so that
// permission checks bind although CI runs the tests as root.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace numora::test {

struct Outcome {
    int status = -1; // exit status, or -signal; -1000 when it could not start
    std::string out, err;
};

// Hands out a program's standard input piece by piece while its output is
// read; an empty piece ends the input.
using InputPieces = std::function<std::string_view()>;

// Where a program's standard input comes from and its output goes, when not
// the defaults (input empty, output collected), and its address-space limit.
struct ProgramFiles {
    std::filesystem::path input;  // read as standard input
    std::filesystem::path output; // standard output written there, not collected
    InputPieces feed{};           // set: standard input is a pipe fed with these pieces
    rlim_t addressSpace = 0;      // not 0: the program's address-space limit
};

// Runs exe with args for at most `seconds`. env: exactly that environment;
// none: this process's. Standard output and error are collected apart, at the
// same time as the input is fed, so that neither side stalls.
inline Outcome RunProgram(const std::filesystem::path& exe, const std::vector<std::string>& args,
                          const std::optional<std::vector<std::string>>& env = std::nullopt,
                          int seconds = 10, const ProgramFiles& files = {}) {
    // A program that ends before reading all its input (--help, a write
    // error) must not take the test with it: the write answers EPIPE instead.
    if (files.feed) std::signal(SIGPIPE, SIG_IGN);
    int out[2], err[2], in[2] = {-1, -1};
    if (pipe(out) != 0) return {-1000, {}, {}};
    if (pipe(err) != 0) {
        close(out[0]), close(out[1]);
        return {-1000, {}, {}};
    }
    if (files.feed && pipe(in) != 0) {
        close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        return {-1000, {}, {}};
    }
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (env) {
        for (const std::string& e : *env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]), close(err[0]), close(out[1]), close(err[1]);
        if (files.feed) {
            if (dup2(in[0], 0) < 0) _exit(126);
            close(in[0]), close(in[1]);
        } else {
            const int from =
                open(files.input.empty() ? "/dev/null" : files.input.c_str(), O_RDONLY);
            if (from < 0 || dup2(from, 0) < 0) _exit(126);
        }
        if (!files.output.empty()) {
            const int to = open(files.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (to < 0 || dup2(to, 1) < 0) _exit(126);
        }
        if (files.addressSpace != 0) {
            rlimit limit{files.addressSpace, files.addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (env)
            execve(exe.c_str(), argv.data(), envp.data());
        else
            execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]), close(err[1]);
    if (in[0] >= 0) close(in[0]);
    if (child < 0) {
        close(out[0]), close(err[0]);
        if (in[1] >= 0) close(in[1]);
        return {-1000, {}, {}};
    }
    std::string_view pending;
    if (in[1] >= 0) {
        fcntl(in[1], F_SETFL, O_NONBLOCK);
        pending = files.feed();
        if (pending.empty()) close(in[1]), in[1] = -1;
    }
    Outcome o;
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    std::string* sinks[2] = {&o.out, &o.err};
    int open = 2;
    while (open > 0 && poll(fds, 3, seconds * 1000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(fds[2].fd, pending.data(), pending.size());
            if (n > 0) pending.remove_prefix(static_cast<std::size_t>(n));
            if (pending.empty()) pending = files.feed();
            if (pending.empty() || (n < 0 && errno != EAGAIN)) {
                close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    if (open > 0) kill(child, SIGKILL); // past the deadline
    int status = 0;
    waitpid(child, &status, 0);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return o;
}

// A shell command line, run by /bin/sh as RunProgram runs a program.
inline Outcome RunShell(const std::string& script, int seconds = 10) {
    return RunProgram("/bin/sh", {"-c", script}, std::nullopt, seconds);
}

// Runs body(0) ... body(count - 1) in as many child processes at once, each
// with a time limit, so that a hang or a runaway read fails the test instead
// of stopping the whole run, and processes racing for one file really race.
// Answers how each child ended: body's answer (98 when an exception escaped),
// or -signal; -1000 for one that could not start.
inline std::vector<int> RunInChildrenAtOnce(int count, const std::function<int(int)>& body,
                                            unsigned seconds = 10) {
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        pid_t child = fork();
        if (child == 0) {
            alarm(seconds);
#if !defined(__SANITIZE_ADDRESS__)
            // A read that never ends should not take the machine's memory with it.
            // (AddressSanitizer reserves far more address space than this.)
            rlimit memory{1ul << 31, 1ul << 31};
            setrlimit(RLIMIT_AS, &memory);
#endif
            int status = 99;
            try {
                status = body(i);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "escaped: %s\n", e.what());
                status = 98;
            } catch (...) {
                status = 98;
            }
            std::fflush(nullptr);
            _exit(status);
        }
        children.push_back(child);
    }
    std::vector<int> ended;
    for (pid_t child : children) {
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) < 0) {
            ended.push_back(-1000);
            continue;
        }
        ended.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
    }
    return ended;
}

// Runs body in a child process with a time limit (as above, one child).
inline int RunInChild(const std::function<int()>& body, unsigned seconds = 10) {
    return RunInChildrenAtOnce(
               1, [&](int) { return body(); }, seconds)
        .front();
}

// Runs body, which holds a test's assertions, as the user "nobody" when this
// process is root: in a child that has given up its privileges for good. The
// folders in handOver (and all in them) become nobody's first, so that a
// fixture prepared as root can be used. The child's failures are printed by
// the child and fail the test here.
inline void RunAsUnprivileged(const std::vector<std::filesystem::path>& handOver,
                              const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    for (const std::filesystem::path& top : handOver) {
        ASSERT_EQ(lchown(top.c_str(), uid, gid), 0) << top;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
            ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
    }
    const int status = RunInChild([&] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) return 97;
        if (setuid(0) == 0) return 96; // the privileges must not come back
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(status, 0) << "the part run as nobody failed (its report is above)";
}

inline void RunAsUnprivileged(const std::function<void()>& body) {
    RunAsUnprivileged({}, body);
}

} // namespace numora::test
