// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged profiles and failing disks: the window's three settings fall back to
// their defaults where they must, a failed save answers FALSE, and the old
// profile survives whole.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prf/prf.h"
#include "platform/prf/prf_testing.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"
#include "ui/stored_settings.h"

namespace {

using numora::test::RunInChild;

constexpr const char* App = "Abax";

// The placement of GoodProfile, and the one every save below writes.
constexpr WindowPlacementState GoodPlacement{60, 100, 400, 200};
constexpr WindowPlacementState SavedPlacement{1, 2, 3, 4};

bool Same(const std::optional<WindowPlacementState>& a, const WindowPlacementState& b) {
    return a && a->frameX == b.frameX && a->frameY == b.frameY && a->frameWidth == b.frameWidth &&
           a->frameHeight == b.frameHeight;
}

// What the window writes when it closes (its own save, ui/stored_settings.h).
bool SaveLikeTheWindow(HINI hini, const char* font, unsigned char hidden) {
    return SaveStoredSettings(hini, {font, hidden, SavedPlacement});
}

// A profile that cannot be read or replaced: the window gets the defaults and
// its save fails.
void ExpectDefaultsAndNoSave(const fs::path& path) {
    HINI hini = PrfOpenProfile(nullptr, path.c_str());
    ASSERT_NE(hini, nullptr);
    StoredSettings s = ReadStoredSettings(hini);
    EXPECT_EQ(s.font, DefaultFont);
    EXPECT_EQ(s.hiddenRows, 0);
    EXPECT_FALSE(s.placement);
    EXPECT_FALSE(SaveLikeTheWindow(hini, "9.Courier", 2));
    PrfCloseProfile(hini);
}

const std::string GoodProfile = "[Abax]\n"
                                "WinFont=\"10.Helv\"\n"
                                "Buttons=hex:04\n"
                                "WinPos=hex:c800000090010000640000003c000000\n";

class ProfileFaults : public ::testing::Test {
  protected:
    ScratchTree tree;
    fs::path ini = tree / "numora.ini";

    std::vector<fs::path> Leftovers() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(tree.Root()))
            if (e.path() != ini) files.push_back(e.path());
        return files;
    }
};

TEST_F(ProfileFaults, GoodProfileGivesAllThree) {
    tree.Write("numora.ini", GoodProfile);
    HINI hini = PrfOpenProfile(nullptr, ini.c_str());
    StoredSettings s = ReadStoredSettings(hini);
    PrfCloseProfile(hini);
    EXPECT_EQ(s.font, "10.Helv");
    EXPECT_EQ(s.hiddenRows, 4);
    EXPECT_TRUE(Same(s.placement, GoodPlacement));
}

// Every prefix of a good profile: each setting is either read whole or left at
// its default, never half of it; and the next save repairs the file.
TEST_F(ProfileFaults, TruncatedProfilesNeverGiveHalfASetting) {
    for (std::size_t n = 0; n < GoodProfile.size(); ++n) {
        SCOPED_TRACE("first " + std::to_string(n) + " bytes");
        tree.Write("numora.ini", GoodProfile.substr(0, n));
        HINI hini = PrfOpenProfile(nullptr, ini.c_str());
        StoredSettings s = ReadStoredSettings(hini);
        EXPECT_TRUE(s.font == DefaultFont || s.font == "10.Helv") << s.font;
        EXPECT_TRUE(s.hiddenRows == 0 || s.hiddenRows == 4) << int(s.hiddenRows);
        EXPECT_TRUE(!s.placement || Same(s.placement, GoodPlacement));
        EXPECT_TRUE(SaveLikeTheWindow(hini, "9.Courier", 2));
        PrfCloseProfile(hini);

        hini = PrfOpenProfile(nullptr, ini.c_str());
        s = ReadStoredSettings(hini);
        PrfCloseProfile(hini);
        EXPECT_EQ(s.font, "9.Courier");
        EXPECT_EQ(s.hiddenRows, 2);
        EXPECT_TRUE(Same(s.placement, SavedPlacement));
    }
}

TEST_F(ProfileFaults, GarbageHugeAndWrongSizedProfilesGiveDefaults) {
    std::mt19937 random(7);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    std::string longLine = "[Abax]\nWinFont=\"" + std::string(100000, 'x') + "\"\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool fontDefault;
    };
    const Case cases[] = {
        {"binary garbage", garbage, true},
        {"NUL bytes", std::string("[Abax]\0WinFont=\"1.A\"\n", 21), true},
        {"wrong sizes", "[Abax]\nButtons=hex:0400\nWinPos=hex:c8000000900100006400000000\n", true},
        {"Buttons empty, WinPos 17 bytes",
         "[Abax]\nButtons=hex:\nWinPos=hex:c800000090010000640000003c00000000\n", true},
        {"strings where data belongs", "[Abax]\nButtons=\"4\"\nWinPos=\"0123456789abcdef\"\n",
         true},
        {"a font of 100000 characters", longLine, false},
        {"CR-only line ends", "[Abax]\rWinFont=\"1.A\"\rButtons=hex:04\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.Write("numora.ini", c.bytes);
        HINI hini = PrfOpenProfile(nullptr, ini.c_str());
        ASSERT_NE(hini, nullptr);
        StoredSettings s = ReadStoredSettings(hini);
        if (c.fontDefault) {
            EXPECT_EQ(s.font, DefaultFont);
        }
        EXPECT_LT(s.font.size(), 255u);
        EXPECT_EQ(s.hiddenRows, 0);
        EXPECT_FALSE(s.placement);
        // A damaged file is replaced by the next save.
        EXPECT_TRUE(SaveLikeTheWindow(hini, "9.Courier", 2));
        PrfCloseProfile(hini);
        hini = PrfOpenProfile(nullptr, ini.c_str());
        EXPECT_EQ(ReadStoredSettings(hini).font, "9.Courier");
        PrfCloseProfile(hini);
    }
}

// Root reads and writes whatever the permission bits say, so these use places
// that no process can read or write as a file.
TEST_F(ProfileFaults, UnreadableProfilesGiveDefaultsAndSurvive) {
    fs::create_directory(ini);
    tree.Write("numora.ini/keep", "x");
    fs::create_symlink("/dev/zero", tree / "zero.ini");
    fs::create_symlink("loop.ini", tree / "loop.ini");
    for (const fs::path& path : {ini, tree / "zero.ini", tree / "loop.ini"}) {
        SCOPED_TRACE(path.string());
        ExpectDefaultsAndNoSave(path);
    }
    EXPECT_EQ(ReadBytes(ini / "keep"), "x");
    EXPECT_TRUE(fs::is_symlink(tree / "zero.ini"));
}

// A named pipe where the profile should be must not hang the start-up waiting
// for a writer. Checked in a child, so that a hang fails the test instead of
// stopping it.
TEST_F(ProfileFaults, PipeWhereTheProfileShouldBeDoesNotHang) {
    ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
    const int outcome = RunInChild(
        [&] {
            HINI hini = PrfOpenProfile(nullptr, ini.c_str());
            char font[64];
            PrfQueryProfileString(hini, App, "WinFont", DefaultFont, font, sizeof font);
            bool saved = PrfWriteProfileString(hini, App, "WinFont", "9.Courier");
            return std::strcmp(font, DefaultFont) == 0 && !saved ? 0 : 1;
        },
        5);
    EXPECT_NE(outcome, -SIGALRM) << "the open hung";
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(fs::is_fifo(ini));
}

TEST_F(ProfileFaults, UnwritableFoldersFailQuietly) {
    tree.Write("file", "not a folder");
    for (const fs::path& path : {tree / "file" / "numora.ini", fs::path("/proc/self/numora.ini")}) {
        SCOPED_TRACE(path.string());
        HINI hini = PrfOpenProfile(nullptr, path.c_str());
        ASSERT_NE(hini, nullptr);
        EXPECT_EQ(ReadStoredSettings(hini).font, DefaultFont);
        EXPECT_FALSE(SaveLikeTheWindow(hini, "9.Courier", 2));
        // The failed save claims nothing in memory either.
        EXPECT_EQ(ReadStoredSettings(hini).font, DefaultFont);
        PrfCloseProfile(hini);
    }
    EXPECT_EQ(ReadBytes(tree / "file"), "not a folder");
}

// A disk that fails part-way through the write: a file size limit makes
// write() fail with EFBIG, for root as for anyone. In a child, so that the
// limit stays there.
TEST_F(ProfileFaults, DiskFailingOnWriteKeepsTheOldProfile) {
    tree.Write("numora.ini", GoodProfile);
    const int outcome = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{200, 200};
        setrlimit(RLIMIT_FSIZE, &limit);
        HINI hini = PrfOpenProfile(nullptr, ini.c_str());
        std::string big(1000, 'f');
        bool saved = PrfWriteProfileString(hini, App, "WinFont", big.c_str());
        char font[64];
        PrfQueryProfileString(hini, App, "WinFont", DefaultFont, font, sizeof font);
        return !saved && std::strcmp(font, "10.Helv") == 0 ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0) << "the failed save was answered as done";
    EXPECT_EQ(ReadBytes(ini), GoodProfile);
    EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
}

// The process dies after the new file is written and before it is renamed:
// the old profile is whole, and the next run reads and saves as usual.
TEST_F(ProfileFaults, CrashBeforeTheRenameKeepsTheOldProfile) {
    tree.Write("numora.ini", GoodProfile);
    ASSERT_EQ(RunInChild([&] {
                  numora::prf::SetBeforeRenameHook([](const char*) -> bool {
                      kill(getpid(), SIGKILL);
                      return true;
                  });
                  HINI hini = PrfOpenProfile(nullptr, ini.c_str());
                  SaveLikeTheWindow(hini, "9.Courier", 2);
                  return 3;
              }),
              -SIGKILL);
    EXPECT_EQ(ReadBytes(ini), GoodProfile);
    ASSERT_EQ(Leftovers().size(), 1u) << "the killed save left no temporary file";

    // Opening the profile removes what the dead process left.
    HINI hini = PrfOpenProfile(nullptr, ini.c_str());
    EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
    StoredSettings s = ReadStoredSettings(hini);
    EXPECT_EQ(s.font, "10.Helv");
    EXPECT_EQ(s.hiddenRows, 4);
    EXPECT_TRUE(Same(s.placement, GoodPlacement));
    EXPECT_TRUE(SaveLikeTheWindow(hini, "9.Courier", 2));
    PrfCloseProfile(hini);
    hini = PrfOpenProfile(nullptr, ini.c_str());
    EXPECT_EQ(ReadStoredSettings(hini).font, "9.Courier");
    PrfCloseProfile(hini);
}

// Bigger than any profile this layer writes, even as a sparse file of 2 GB
// that costs no disk: not read (the defaults, at once) and, like a file that
// cannot be read, never overwritten.
TEST_F(ProfileFaults, ProfilesPastTheCapAreNeitherReadNorReplaced) {
    for (off_t size : {off_t(1024 * 1024 + 1), off_t(2) << 30}) {
        SCOPED_TRACE(size);
        tree.Write("numora.ini", GoodProfile);
        ASSERT_EQ(truncate(ini.c_str(), size), 0);
        ExpectDefaultsAndNoSave(ini);
        EXPECT_EQ(fs::file_size(ini), static_cast<std::uintmax_t>(size));
    }
    // At the cap it is a profile.
    std::string atCap = GoodProfile;
    atCap.resize(1024 * 1024, '\n');
    tree.Write("numora.ini", atCap);
    HINI hini = PrfOpenProfile(nullptr, ini.c_str());
    EXPECT_EQ(ReadStoredSettings(hini).font, "10.Helv");
    EXPECT_TRUE(SaveLikeTheWindow(hini, "9.Courier", 2));
    PrfCloseProfile(hini);
}

// A process id that no process has: a child that has already been reaped.
pid_t DeadProcessId() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Temporary files of saves that were killed are removed when the profile is
// opened, but only those: never one whose process still runs, nor one that a
// process holds locked (a save going on in another PID namespace), nor any
// file whose name only looks similar.
TEST_F(ProfileFaults, OnlyTemporaryFilesOfDeadSavesAreRemoved) {
    tree.Write("numora.ini", GoodProfile);
    const std::string dead = std::to_string(DeadProcessId());
    ASSERT_NE(kill(std::stoi(dead), 0), 0);
    pid_t sleeper = fork();
    if (sleeper == 0) {
        pause();
        _exit(0);
    }
    const std::string live = std::to_string(sleeper);
    const std::string removed[] = {"numora.ini.tmp" + dead + ".0", "numora.ini.tmp" + dead + ".17"};
    const std::string kept[] = {
        "numora.ini.tmp" + live + ".0",                     // its process still runs
        "numora.ini.tmp" + std::to_string(getpid()) + ".0", // our own
        "numora.ini.tmp" + dead + ".1",                     // locked below
        "numora.ini.tmp" + dead + ".0.bak",
        "numora.ini.tmp" + dead + ".",
        "numora.ini.tmp." + dead,
        "numora.ini.tmpx.0",
        "other.ini.tmp" + dead + ".0",
        "numora.ini.tmp" + dead,
    };
    for (const std::string& name : removed)
        tree.Write(name, "half a profile");
    for (const std::string& name : kept)
        tree.Write(name, "half a profile");
    // A link of that name is no file of ours either.
    fs::create_symlink(tree / "numora.ini", tree / ("numora.ini.tmp" + dead + ".2"));
    int locked = open((tree / kept[2]).c_str(), O_RDONLY);
    ASSERT_EQ(flock(locked, LOCK_EX), 0);
    // The lock must be held by another process, as a writer's would be.
    pid_t holder = fork();
    if (holder == 0) {
        pause();
        _exit(0);
    }
    close(locked);

    HINI hini = PrfOpenProfile(nullptr, ini.c_str());
    EXPECT_EQ(ReadStoredSettings(hini).font, "10.Helv");
    PrfCloseProfile(hini);
    kill(sleeper, SIGKILL);
    kill(holder, SIGKILL);
    waitpid(sleeper, nullptr, 0);
    waitpid(holder, nullptr, 0);

    for (const std::string& name : removed)
        EXPECT_FALSE(fs::exists(tree / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(tree / name)) << name;
    EXPECT_TRUE(fs::is_symlink(tree / ("numora.ini.tmp" + dead + ".2")));
    EXPECT_EQ(ReadBytes(ini), GoodProfile);
}

} // namespace
