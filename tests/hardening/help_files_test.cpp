// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile help libraries: binary or empty input is no library, any text is
// one whatever its line ends, and a file that cannot be read as one (a folder,
// a pipe, a device) is refused at once.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/stat.h>

#include "platform/os/codepage.h"
#include "platform/pm/help_library.h"
#include "tests/hardening/child_process.h"
#include "tests/hardening/scratch_tree.h"

namespace {

using numora::pm::LoadHelpLibrary;

struct HelpCase {
    const char* name;
    std::string bytes;
    bool library;
    std::size_t headings;
};

const HelpCase HelpCases[] = {
    {"empty file", "", false, 0},
    {"NUL bytes", std::string("# A\n\0\n# B\n", 10), false, 0},
    {"no line end at all", "# Only a title", true, 1},
    {"a line of 100000 characters", "# Top\n" + std::string(100000, 'x') + "\n## After\n", true, 2},
    {"a heading of 100000 characters", "# " + std::string(100000, 'h'), true, 1},
    {"Ctrl-Z in the middle", "# A\n\x1A\n# B\n", true, 2},
    {"CR-only line ends", "# A\rText\r## B\rUnderlined\r---\r", true, 3},
    {"CR LF line ends", "# A\r\nText\r\n## B\r\n", true, 2},
    {"invalid UTF-8 is taken as code-page text", "# Caf\x82\n\xFF\xFE text\n", true, 1},
    {"only line ends", std::string(10000, '\n'), true, 0},
    {"an unclosed fence hides the rest", "# A\n```\n# B\n", true, 1},
};

class HostileHelpFile : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HostileHelpFile, ReadsAsALibraryOrNone) {
    const HelpCase& c = GetParam();
    ScratchTree tree;
    fs::path file = tree.Write("numora.hlp", c.bytes);
    auto library = LoadHelpLibrary(file.c_str());
    ASSERT_EQ(library.has_value(), c.library);
    if (!library) return;
    EXPECT_TRUE(IsValidUtf8(library->markdown));
    EXPECT_EQ(library->headings.size(), c.headings);
    for (const auto& h : library->headings)
        EXPECT_EQ(h.title.find_first_of("\r\n"), std::string::npos) << h.title;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileHelpFile, ::testing::ValuesIn(HelpCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(HostileHelpFile, InvalidUtf8HeadingsBecomeCodePageText) {
    SetProcessCodePage(CP850);
    auto library = numora::pm::ParseHelpLibrary("# Caf\x82\n");
    ASSERT_TRUE(library);
    ASSERT_EQ(library->headings.size(), 1u);
    EXPECT_EQ(library->headings[0].title, "Caf\xC3\xA9");
}

TEST(HostileHelpFile, FoldersDevicesAndMissingFilesAreNoLibrary) {
    ScratchTree tree;
    fs::create_directory(tree / "folder.hlp");
    fs::create_symlink("/dev/zero", tree / "zero.hlp");
    fs::create_symlink("loop.hlp", tree / "loop.hlp");
    ASSERT_EQ(mkfifo((tree / "fifo.hlp").c_str(), 0600), 0);
    for (const char* name : {"folder.hlp", "zero.hlp", "loop.hlp", "fifo.hlp", "missing.hlp"}) {
        SCOPED_TRACE(name);
        std::string path = (tree / name).string();
        int outcome = RunInChild([&] { return LoadHelpLibrary(path.c_str()) ? 1 : 0; });
        EXPECT_EQ(outcome, 0) << (outcome == -SIGALRM ? "it hung" : "");
    }
    EXPECT_FALSE(LoadHelpLibrary(nullptr));
}

} // namespace
