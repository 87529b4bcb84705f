// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard on a real X server: only where xvfb-run and xclip are installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"

namespace {

bool Installed(const char* program) {
    return numora::test::RunShell(std::string("command -v ") + program).status == 0;
}

TEST(ClipboardOnX11, AnotherProgramReadsTheText) {
    for (const char* tool : {"xvfb-run", "xclip", "xauth"})
        ASSERT_TRUE(Installed(tool)) << tool << " is not installed (scripts/deps test)";
    // xvfb-run -a can pick a display that a server started at the same moment
    // takes first (xvfb-run answers 1, or the probe finds no display: 12); the
    // server's start is retried, the check itself is not.
    numora::test::Outcome o;
    for (int attempt = 0; attempt < 3; ++attempt) {
        o = numora::test::RunShell(std::string("xvfb-run -a '") + NUMORA_X11_PROBE + "'", 60);
        if (o.status != 1 && o.status != 12) break;
    }
    EXPECT_EQ(o.status, 0) << o.out << o.err;
}

} // namespace
