// SPDX-License-Identifier: GPL-3.0-or-later
// The real X11 path: the probe program on Xvfb is mapped, draws its title bar and gets a key
// typed by xdotool as WM_CHAR.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

#ifndef NUMORA_XVFB_PROBE
#error "NUMORA_XVFB_PROBE names the probe program"
#endif
#ifndef NUMORA_ON_XVFB
#error "NUMORA_ON_XVFB names the script that runs a command on an Xvfb of its own"
#endif

namespace {

bool Have(const char* tool) {
    return numora::test::RunShell(std::string("command -v ") + tool).status == 0;
}

std::uint32_t Be32(const std::vector<unsigned char>& d, size_t at) {
    return (std::uint32_t(d[at]) << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
}

TEST(Xvfb, ProbeWindowIsMappedDrawnAndGetsKeys) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwininfo"})
        ASSERT_TRUE(Have(tool)) << tool << " is not installed (scripts/deps test)";
    ScratchTree scratch;
    const std::string dir = scratch.Root().string();
    const std::string script = dir + "/xvfb_probe.sh", dump = dir + "/probe.xwd",
                      out = dir + "/probe.out";
    std::ofstream(script)
        << "unset QT_QPA_PLATFORM WAYLAND_DISPLAY\n"
        << "export QT_QPA_PLATFORM=xcb\n"
        << "'" NUMORA_XVFB_PROBE "' > '" << out << "' 2>/dev/null &\n"
        << "pid=$!\n"
        << "win=$(timeout 15 xdotool search --sync --onlyvisible --name 'Numora Probe' | head -1)\n"
        // The picture is taken once the first paint is out; the keys wait for the focus.
        << "for i in $(seq 200); do grep -q PAINTED '" << out << "' && break; sleep 0.05; done\n"
        << "xwininfo -id \"$win\" | grep 'Map State'\n"
        << "xwd -silent -id \"$win\" > '" << dump << "'\n"
        << "xdotool windowfocus --sync \"$win\" 2>/dev/null\n"
        << "for i in $(seq 200); do [ \"$(xdotool getwindowfocus)\" = \"$win\" ] && break; "
           "sleep 0.05; done\n"
        << "xdotool type --delay 50 xq\n"
        << "timeout 10 tail --pid=$pid -f /dev/null\n"
        << "echo exit $?\n";
    const std::string result =
        numora::test::RunShell("'" NUMORA_ON_XVFB "' sh '" + script + "' 2>&1", 60).out;
    EXPECT_NE(result.find("IsViewable"), std::string::npos) << result;
    EXPECT_NE(result.find("exit 0"), std::string::npos) << result;

    std::ifstream probeOut(out);
    std::string log((std::istreambuf_iterator<char>(probeOut)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("READY"), std::string::npos) << log;
    EXPECT_NE(log.find("WM_CHAR x"), std::string::npos) << log;
    EXPECT_NE(log.find("WM_CHAR q"), std::string::npos) << log;

    // The title bar: a band of the layer's own drawing across the top, title text on it.
    std::ifstream f(dump, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)),
                                 std::istreambuf_iterator<char>());
    ASSERT_GT(d.size(), 100u);
    const std::uint32_t headerSize = Be32(d, 0), width = Be32(d, 16), height = Be32(d, 20);
    const std::uint32_t bpp = Be32(d, 44), bytesPerLine = Be32(d, 48), ncolors = Be32(d, 76);
    ASSERT_EQ(bpp, 32u);
    const size_t pixels = headerSize + 12 * ncolors;
    ASSERT_GE(d.size(), pixels + size_t(bytesPerLine) * height);
    auto at = [&](std::uint32_t x, std::uint32_t y) {
        size_t o = pixels + size_t(y) * bytesPerLine + 4 * x;
        return std::uint32_t(d[o]) | (d[o + 1] << 8) | (d[o + 2] << 16);
    };
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(height, 160u);
    // The title's text in the middle of the band, in another colour than the band.
    std::set<std::uint32_t> middle;
    for (std::uint32_t y = 6; y < 24; ++y)
        for (std::uint32_t x = width / 2 - 40; x < width / 2 + 40; ++x)
            middle.insert(at(x, y));
    EXPECT_GE(middle.size(), 2u);
    EXPECT_EQ(at(width / 2, height - 8), 0xFFFFFFu); // the client painted white
}

} // namespace
