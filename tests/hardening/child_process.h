// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a piece of a test in a child process with a time limit, so that a hang
// or a runaway read fails the test instead of stopping the whole run.

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// How the child ended: its exit status (98 when an exception escaped), or -signal.
inline int RunInChild(const std::function<int()>& body, unsigned seconds = 10) {
    pid_t child = fork();
    if (child < 0) return -1000;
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
            status = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "escaped: %s\n", e.what());
            status = 98;
        } catch (...) {
            status = 98;
        }
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}
