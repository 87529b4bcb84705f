// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/window_launch.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// The option of numora that puts an expression into its input line.
static constexpr std::string_view ExpressionOption = "--expression=";

std::vector<std::string> WindowCommandLine(const std::string& program,
                                           std::string_view expression) {
    std::vector<std::string> args{program};
    if (!expression.empty())
        args.push_back(std::string(ExpressionOption) + std::string(expression));
    return args;
}

int StartWindow(const std::string& program, std::string_view expression) {
    // Everything the children need is made before the first fork: after it,
    // only calls that are safe in a child of a process are made.
    const std::vector<std::string> args = WindowCommandLine(program, expression);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The pipe tells whether the exec worked: closed by it (close-on-exec),
    // or carrying its errno when it failed.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;

    // Two forks: the window's parent ends at once, so that the window is
    // nobody's child here (no zombie waits for this process, which leaves when
    // idle), and it leads a session of its own.
    const pid_t middle = fork();
    if (middle < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (middle == 0) {
        close(report[0]);
        setsid();
        const pid_t window = fork();
        if (window == 0) {
            execv(argv[0], argv.data());
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
            _exit(127);
        }
        if (window < 0) {
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}
