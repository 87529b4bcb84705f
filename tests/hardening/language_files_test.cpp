// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile message and help files: whatever the bytes, the loader keeps its
// rules, the texts it does read are the right ones, and nothing hangs.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/stat.h>

#include "fuzz/catalogue_check.h"
#include "l10n/message_file.h"
#include "platform/os/codepage.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

namespace {

using numora::test::RunInChild;

// One message file and the two texts it must yield. A key the file never sets is expected to
// answer with its own name, so "Title" or "Help" in these fields means the default.
struct MessageCase {
    const char* name;
    std::string bytes;
    // In code-page bytes, not UTF-8: the file's C3 A9 is expected back as 82, the same letter in
    // code page 850.
    std::string title; // expected Title text
    std::string help;  // expected Help text
};

// The cut at 255 counts the key: 6 characters of "Title=" leave 249 of the value. Help on the next
// line shows that the rest of the long line is skipped, not read as a new one.
const std::string LongLine = "Title=" + std::string(60000, 'x') + "\nHelp=after";

// Bytes holding NUL need an explicit length, since a plain literal would end at the first one.
const MessageCase MessageCases[] = {
    {"empty file", "", "Title", "Help"},
    {"NUL bytes inside a value and a line", std::string("Title=A\0B\n\0\0\nHelp=C\n", 19),
     std::string("A\0B", 3), "C"},
    {"no line end at all", "Title=One Help=Two", "One Help=Two", "Help"},
    {"a line of 60000 characters is cut at 255", LongLine, std::string(249, 'x'), "after"},
    {"CR-only line ends", "Title=A\rHelp=B\r", "A", "B"},
    {"Ctrl-Z in the middle ends the file", "Title=A\r\n\x1AHelp=B\r\n", "A", "Help"},
    {"Ctrl-Z inside a line", "Title=A\x1A\nHelp=B", "A", "Help"},
    {"invalid UTF-8 is taken as code-page bytes", "Title=caf\x82 \xFF\nHelp=\xC3(", "caf\x82 \xFF",
     "\xC3("},
    {"a UTF-8 byte-order mark is no text", "\xEF\xBB\xBFTitle=Caf\xC3\xA9", "Caf\x82", "Help"},
    {"only line ends", std::string(5000, '\n') + std::string(5000, '\r'), "Title", "Help"},
    {"an overlong UTF-8 form is invalid", "Title=\xC0\xAF\n", "\xC0\xAF", "Help"},
};

class HostileMessageFile : public ::testing::TestWithParam<MessageCase> {};

TEST_P(HostileMessageFile, LoadsTheReadableLinesAndKeepsTheRules) {
    const MessageCase& c = GetParam();
    ScratchTree tree;
    tree.Write("en/numora.msg", c.bytes);
    // Set before the load, because the expected bytes depend on this code page.
    SetProcessCodePage(CP850);
    const LanguageSettings language = LoadMessageFile((tree / "en/").string());
    EXPECT_EQ(numora::fuzz::CheckCatalogue(language), "");
    // Views compare by length, so a text cut at an embedded NUL would fail here.
    EXPECT_EQ(language.Text(MessageKey::Title).view(), c.title);
    EXPECT_EQ(language.Text(MessageKey::Help).view(), c.help);
    // Even an empty or damaged file counts as read.
    EXPECT_EQ(CheckMessageFile((tree / "en/numora.msg").string(), {}).outcome,
              MessageFileCheck::Read);
}

// Test names may not hold spaces, so the index stands in for the case's name.
INSTANTIATE_TEST_SUITE_P(Cases, HostileMessageFile, ::testing::ValuesIn(MessageCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A folder, a pipe or a device where the file should be: the defaults, at once.
TEST(HostileMessageFile, NoFileWhereTheFileShouldBeGivesTheDefaults) {
    ScratchTree tree;
    fs::create_directories(tree / "dir/numora.msg");
    fs::create_directories(tree / "fifo");
    // With no writer, a plain blocking open of this pipe would wait forever.
    ASSERT_EQ(mkfifo((tree / "fifo/numora.msg").c_str(), 0600), 0);
    fs::create_directories(tree / "zero");
    fs::create_symlink("/dev/zero", tree / "zero/numora.msg");
    fs::create_directories(tree / "loop");
    // The link names itself, so opening it fails with ELOOP.
    fs::create_symlink("numora.msg", tree / "loop/numora.msg");
    for (const char* folder : {"dir/", "fifo/", "zero/", "loop/", "missing/"}) {
        SCOPED_TRACE(folder);
        std::string dir = (tree / folder).string();
        // The exit status carries the verdict: 0 when all three checks hold, 1 otherwise, -SIGALRM
        // for a hang.
        int outcome = RunInChild([&] {
            const LanguageSettings language = LoadMessageFile(dir);
            bool defaults = language.Text(MessageKey::Title) == std::string_view("Title");
            return defaults && numora::fuzz::CheckCatalogue(language).empty() &&
                           CheckMessageFile(dir + "numora.msg", {}).outcome ==
                               MessageFileCheck::Unreadable
                       ? 0
                       : 1;
        });
        EXPECT_EQ(outcome, 0) << (outcome == -SIGALRM ? "it hung" : "");
    }
}

} // namespace
