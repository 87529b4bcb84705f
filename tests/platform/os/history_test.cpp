// SPDX-License-Identifier: GPL-3.0-or-later
// The history that the window and numora-cli share: its text form, the merge
// of what sessions add, and the file, which is never lost, never overwritten
// when it could not be read, and never a way into someone else's files.

#include "platform/os/history_file.h"
#include "platform/os/history_text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

TEST(HistoryText, EachLineOnceNewestLastAtMostTheLimit) {
    Lines lines;
    for (const char* line : {"1+1", "2*3", "", "1+1", "pasted\nline", "cr\rline"})
        AddHistoryEntry(lines, line);
    AddHistoryEntry(lines, "nul\0inside"s);
    // Longer than any expression: it could not be read back if a full history held such.
    AddHistoryEntry(lines, std::string(HistoryEntryMaxBytes + 1, '1'));
    AddHistoryEntry(lines, std::string(HistoryEntryMaxBytes, '2'));
    EXPECT_EQ(lines, (Lines{"2*3", "1+1", std::string(HistoryEntryMaxBytes, '2')}));

    lines.clear();
    for (std::size_t i = 0; i < HistoryLimit + 5; ++i)
        AddHistoryEntry(lines, std::to_string(i));
    ASSERT_EQ(lines.size(), HistoryLimit);
    EXPECT_EQ(lines.front(), "5");
    EXPECT_EQ(lines.back(), std::to_string(HistoryLimit + 4));

    // A file edited by hand, with repeats and CR LF, reads the same way.
    EXPECT_EQ(ParseHistory("a\r\nb\n\na\nc"), (Lines{"b", "a", "c"}));
    EXPECT_EQ(FormatHistory({"b", "a"}), "b\na\n");
}

TEST(HistoryText, AMergeAddsTheSessionsLinesToTheFileAsItIsNow) {
    struct Case {
        std::string current;
        Lines added;
        std::string merged;
    };
    const Case cases[] = {
        {"", {"1+1"}, "1+1\n"},
        {"other\n", {"1+1", "2+2"}, "other\n1+1\n2+2\n"},
        // A line used again moves to the end, however it got into the file.
        {"1+1\nother\n", {"1+1"}, "other\n1+1\n"},
        {"a\nb\n", {"b", "a"}, "b\na\n"},
        // A damaged file: what reads as lines stays, the rest goes.
        {"x\r\n\n\nx\ny", {"z"}, "x\ny\nz\n"},
        {"a\n", {"", "bad\nline"}, "a\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeHistory(c.current, c.added), c.merged) << c.current;

    // The oldest lines leave once the limit is reached; the added ones stay.
    Lines full;
    for (std::size_t i = 0; i < HistoryLimit; ++i)
        full.push_back("old" + std::to_string(i));
    Lines merged = ParseHistory(MergeHistory(FormatHistory(full), {"new1", "new2"}));
    ASSERT_EQ(merged.size(), HistoryLimit);
    EXPECT_EQ(merged.front(), "old2");
    EXPECT_EQ(merged.back(), "new2");
}

TEST(HistoryText, ReadsAsAHistoryOnlyWhenItCouldBeOne) {
    struct Case {
        std::string text;
        bool history;
    };
    std::string tooMany;
    for (std::size_t i = 0; i <= HistoryLimit; ++i)
        tooMany += std::to_string(i) + "\n";
    const Case cases[] = {
        {"", true},
        {"1+1\n2*3\n", true},
        {"1+1\r\n\n2*3", true},
        {"sqrt\t4\n0xFF\n", true},
        {"1+1\n2*3\n1+1\n", false},    // Numora keeps each line once
        {"ls\ncd\nls\n", false},       // a shell's history
        {"a\x1b]0;title\x07\n", true}, // what the user entered, shown safely later
        {"a\nb\0c\n"s, false},
        {"a\n\rb\n", false},
        {std::string(HistoryEntryMaxBytes + 1, '1') + "\n", false},
        {"\x7F"
         "ELF\x02\x01\x01\x00\x00"s,
         false},
        {tooMany, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsAsHistory(c.text), c.history) << c.text.substr(0, 40);
}

TEST(HistoryText, ThePathFollowsTheStateFolder) {
    struct Case {
        const char* state; // nullptr: unset
        const char* home;
        const char* path;
    } cases[] = {
        {"/tmp/st", "/home/u", "/tmp/st/numora/history"},
        {nullptr, "/home/u", "/home/u/.local/state/numora/history"},
        {"relative/st", "/home/u/", "/home/u/.local/state/numora/history"},
        {"", "/home/u", "/home/u/.local/state/numora/history"},
        {nullptr, nullptr, ""},
    };
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    for (const Case& c : cases) {
        c.state ? setenv("XDG_STATE_HOME", c.state, 1) : unsetenv("XDG_STATE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(HistoryPath(), c.path) << (c.state ? c.state : "(unset)");
    }
    unsetenv("XDG_STATE_HOME");
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

class HistoryFileTest : public ::testing::Test {
  protected:
    ScratchTree tree;
    const fs::path path = tree / "state/numora/history";
};

TEST_F(HistoryFileTest, SessionsKeepEachOthersLinesPrivately) {
    HistoryFile one(path), two(path);
    EXPECT_TRUE(one.Load().empty());
    EXPECT_TRUE(one.Add("1+1"));
    EXPECT_TRUE(two.Add("2+2"));
    EXPECT_TRUE(one.Add("1+1"));
    EXPECT_EQ(ReadBytes(path), "2+2\n1+1\n");
    EXPECT_EQ(HistoryFile(path).Load(), (Lines{"2+2", "1+1"}));
    EXPECT_EQ(one.Problem(), "");
    // Private: the folder and the file are the user's alone.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Nothing of the replacement is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator{}),
              1);
}

// Two processes adding 300 lines each at full speed: all 600 are kept.
TEST_F(HistoryFileTest, SessionsWritingAtOnceLoseNothing) {
    constexpr int Sessions = 2, Each = 300;
    const std::vector<int> ended = numora::test::RunInChildrenAtOnce(Sessions, [&](int s) {
        HistoryFile file(path);
        bool ok = true;
        for (int i = 0; i < Each; ++i)
            ok = file.Add(std::to_string(s) + "+" + std::to_string(i)) && ok;
        return ok ? 0 : 1;
    });
    for (int status : ended)
        EXPECT_EQ(status, 0);
    Lines lines = HistoryFile(path).Load();
    EXPECT_EQ(lines.size(), std::size_t{Sessions * Each});
    // Each session's lines are in the order it added them.
    for (int s = 0; s < Sessions; ++s) {
        int next = 0;
        for (const std::string& line : lines) {
            if (line.starts_with(std::to_string(s) + "+")) {
                EXPECT_EQ(line, std::to_string(s) + "+" + std::to_string(next++));
            }
        }
        EXPECT_EQ(next, Each);
    }
}

// A line that could not be saved is not lost: it goes with the next save.
TEST_F(HistoryFileTest, ALineThatFailedToSaveGoesWithTheNext) {
    HistoryFile file(path);
    EXPECT_TRUE(file.Add("1"));
    EXPECT_FALSE(file.Add("2", [](const char*) { return false; }));
    EXPECT_EQ(ReadBytes(path), "1\n");
    EXPECT_EQ(file.Problem(), ""); // a failed write is no reason to stop trying
    EXPECT_TRUE(file.Add("3"));
    EXPECT_EQ(ReadBytes(path), "1\n2\n3\n");
}

TEST_F(HistoryFileTest, NowhereToWriteFailsQuietly) {
    tree.Write("blocked", "x"); // a file where the folder should be
    EXPECT_FALSE(HistoryFile(tree / "blocked/history").Add("1"));
    EXPECT_FALSE(HistoryFile("").Add("1"));
    EXPECT_TRUE(HistoryFile("").Load().empty());
    EXPECT_EQ(ReadBytes(tree / "blocked"), "x");
}

// What a history file must never be: read without end, blocked on, or
// replaced when it could not be read. Each is read and added to in a child
// with a deadline, so that a hang fails the test.
TEST_F(HistoryFileTest, FilesThatCannotBeHistoriesAreLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    std::string huge;
    for (int i = 0; huge.size() <= HistoryMaxBytes; ++i)
        huge += "line " + std::to_string(i) + "\n";
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is not a regular file"},
        {"unreadable",
         [](const fs::path& p) {
             std::ofstream(p) << "1+1\n2+2\n3+3\n";
             fs::permissions(p, fs::perms::none);
         },
         "cannot be read"},
        {"huge", [&](const fs::path& p) { std::ofstream(p) << huge; },
         "is larger than any file Numora writes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchTree own;
        const fs::path file = own / "history";
        numora::test::RunAsUnprivileged({own.Root()}, [&] {
            c.make(file);
            const int status = numora::test::RunInChild(
                [&] {
                    HistoryFile history(file);
                    if (!history.Load().empty()) return 1;
                    if (history.Add("4+4")) return 2;
                    if (history.Add("5+5")) return 3;
                    const std::string expected =
                        "The history is not saved: " + file.string() + " " + c.problem;
                    return history.Problem() == expected ? 0 : 4;
                },
                5);
            EXPECT_EQ(status, 0);
            if (fs::is_regular_file(file)) {
                fs::permissions(file, fs::perms::owner_read);
                const std::string bytes = ReadBytes(file);
                EXPECT_TRUE(bytes == "1+1\n2+2\n3+3\n" || bytes == huge);
            }
            EXPECT_EQ(std::distance(fs::directory_iterator(own.Root()), fs::directory_iterator{}),
                      1);
        });
    }
}

TEST_F(HistoryFileTest, TemporaryFilesOfKilledSavesAreRemoved) {
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string stale = "history.tmp" + std::to_string(dead) + ".0";
    tree.Write("state/numora/history", "1+1\n");
    tree.Write("state/numora/" + stale, "half a history");
    tree.Write("state/numora/history.tmpx.0", "not one of ours");
    HistoryFile file(path);
    EXPECT_FALSE(fs::exists(path.parent_path() / stale));
    EXPECT_TRUE(fs::exists(path.parent_path() / "history.tmpx.0"));
    EXPECT_EQ(file.Load(), (Lines{"1+1"}));
}

// The link rule of the settings holds for the history too
// (tests/platform/os/owned_path_test.cpp has all of its cases).
TEST_F(HistoryFileTest, ALinkIsFollowedOnlyIntoAHistoryOfTheUsers) {
    tree.Write("dotfiles/history", "1+1\n");
    tree.Write("dotfiles/bash_history", "ls\ncd\nls\n");
    fs::create_directories(path.parent_path());
    fs::create_symlink(tree / "dotfiles/history", path);
    HistoryFile linked(path);
    EXPECT_EQ(linked.Load(), (Lines{"1+1"}));
    EXPECT_TRUE(linked.Add("2+2"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadBytes(tree / "dotfiles/history"), "1+1\n2+2\n");

    fs::remove(path);
    fs::create_symlink(tree / "dotfiles/bash_history", path);
    HistoryFile wrong(path);
    EXPECT_TRUE(wrong.Load().empty());
    EXPECT_FALSE(wrong.Add("2+2"));
    EXPECT_EQ(wrong.Problem(), "The history is not saved: " + path.string() +
                                   " links to a file that is not one of Numora's");
    EXPECT_EQ(ReadBytes(tree / "dotfiles/bash_history"), "ls\ncd\nls\n");
}

} // namespace
