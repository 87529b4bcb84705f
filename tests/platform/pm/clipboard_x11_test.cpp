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
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
