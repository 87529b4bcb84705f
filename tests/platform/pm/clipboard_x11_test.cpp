// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard on a real X server (Xvfb), read by xclip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"

namespace {

bool Installed(const char* program) {
    return numora::test::RunShell(std::string("command -v ") + program).status == 0;
}

TEST(ClipboardOnX11, AnotherProgramReadsTheText) {
    for (const char* tool : {"Xvfb", "xclip"})
        ASSERT_TRUE(Installed(tool)) << tool << " is not installed (scripts/deps test)";
    // On a server of its own: -displayfd picks a display no other test holds.
    const numora::test::Outcome o =
        numora::test::RunShell(std::string("'" NUMORA_ON_XVFB "' '") + NUMORA_X11_PROBE + "'", 60);
    EXPECT_EQ(o.status, 0) << o.out << o.err;
}

} // namespace
