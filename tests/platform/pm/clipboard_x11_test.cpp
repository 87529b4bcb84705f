// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard on a real X server: only where xvfb-run and xclip are installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

namespace {

bool Installed(const char* program) {
    std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

TEST(ClipboardOnX11, AnotherProgramReadsTheText) {
    if (!Installed("xvfb-run") || !Installed("xclip") || !Installed("xauth"))
        GTEST_SKIP() << "needs xvfb-run, xauth and xclip";
    std::string command = std::string("xvfb-run -a ") + NUMORA_X11_PROBE;
    // xvfb-run -a can pick a display that a server started at the same moment
    // takes first (xvfb-run answers 1, or the probe finds no display: 12); the
    // server's start is retried, the check itself is not.
    int status = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        status = std::system(command.c_str());
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 1 && WEXITSTATUS(status) != 12)) break;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
