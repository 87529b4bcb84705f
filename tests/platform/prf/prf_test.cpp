// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prf/prf.h"
#include "platform/prf/prf_testing.h"

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Exercises the profile API against real files in a scratch folder: entries are written, the
// profile is closed and reopened, and the outcome is checked through the query calls or in the raw
// text of the file. The fixture hands each test a path inside that folder; a test that needs
// content there first makes it with WriteFile, a symbolic link or an earlier save. Some tests run
// their body as another user or in child processes, to meet real permission bits, a death in
// mid-save and truly simultaneous writers. The hook called before a save's rename is global state,
// so the fixture clears it after each test.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before the
// caller opens the same path as a profile. Existing content is truncated.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class Profile : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends the test early, so a hook that refuses renames cannot make a
    // later test's saves fail.
    void TearDown() override { numora::prf::SetBeforeRenameHook(nullptr); }

    // Writes the three settings entries the window keeps.
    static void WriteSettings(HINI ini, const char* font, unsigned char buttons) {
        // Four 32-bit values make the 16 bytes passed as the length below. The tests compare
        // against these exact numbers, so changing one means changing the expectations too.
        const std::array<std::int32_t, 4> pos{221, 500, 300, 400};
        EXPECT_TRUE(PrfWriteProfileData(ini, "Abax", "WinPos", (void*)pos.data(), 16));
        EXPECT_TRUE(PrfWriteProfileString(ini, "Abax", "WinFont", font));
        EXPECT_TRUE(PrfWriteProfileData(ini, "Abax", "Buttons", &buttons, 1));
    }

    // Must stay the first member: members are initialised in declaration order, and dir and file
    // are computed from it.
    ScratchTree scratch;
    const fs::path dir = scratch.Root();
    const fs::path file = scratch / "numora.ini";
};

TEST_F(Profile, EntriesSurviveClosingAndReopening) {
    HINI ini = PrfOpenProfile(nullptr, file.c_str());
    ASSERT_NE(ini, nullptr);
    WriteSettings(ini, "10.Helv", 0x42);
    // Closing first means the second handle has to get its answers from the file, not from what
    // this one held in memory.
    PrfCloseProfile(ini);

    ini = PrfOpenProfile(nullptr, file.c_str());
    char font[255];
    // The returned length counts the terminating NUL: "10.Helv" has 7 characters, so 8.
    EXPECT_EQ(PrfQueryProfileString(ini, "Abax", "WinFont", "12.System VIO", font, sizeof font),
              8u);
    EXPECT_STREQ(font, "10.Helv");
    unsigned char buttons = 0;
    // The size goes both ways: the buffer's capacity on entry, the number of bytes delivered on
    // return.
    ULONG size = 1;
    EXPECT_TRUE(PrfQueryProfileData(ini, "Abax", "Buttons", &buttons, &size));
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(buttons, 0x42);
    std::array<std::int32_t, 4> pos{};
    size = 16;
    EXPECT_TRUE(PrfQueryProfileData(ini, "Abax", "WinPos", pos.data(), &size));
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(pos, (std::array<std::int32_t, 4>{221, 500, 300, 400}));
    PrfCloseProfile(ini);

    // The file is text: strings readable, data in hex (little-endian 221 = dd000000).
    std::string text = ReadFile(file);
    EXPECT_NE(text.find("[Abax]\n"), std::string::npos);
    EXPECT_NE(text.find("WinFont=\"10.Helv\"\n"), std::string::npos);
    EXPECT_NE(text.find("Buttons=hex:42\n"), std::string::npos);
    // Only the first two numbers are checked: 221 is 0xDD, giving dd000000, and 500 is 0x1F4,
    // giving f4010000.
    EXPECT_NE(text.find("WinPos=hex:dd000000f4010000"), std::string::npos);
}

TEST_F(Profile, StringQueriesUseTheDefaultAndTheBufferSize) {
    HINI ini = PrfOpenProfile(nullptr, file.c_str());
    char buffer[16];
    // The default is measured like a stored string: 13 characters and the NUL make 14.
    EXPECT_EQ(PrfQueryProfileString(ini, "Abax", "WinFont", "12.System VIO", buffer, 16), 14u);
    EXPECT_STREQ(buffer, "12.System VIO");
    // A short buffer is still terminated: 5 bytes hold "12.S" and the NUL, and the result is the 5
    // bytes filled, not the 14 the whole string needs.
    EXPECT_EQ(PrfQueryProfileString(ini, "Abax", "WinFont", "12.System VIO", buffer, 5), 5u);
    EXPECT_STREQ(buffer, "12.S");
    // With no entry and no default the result is 0, not 1, although the buffer still receives a
    // NUL.
    EXPECT_EQ(PrfQueryProfileString(ini, "Abax", "WinFont", nullptr, buffer, 16), 0u);
    EXPECT_STREQ(buffer, "");
    // A closed or never opened profile answers like a missing entry.
    EXPECT_EQ(PrfQueryProfileString(nullptr, "Abax", "WinFont", "dflt", buffer, 16), 5u);
    EXPECT_STREQ(buffer, "dflt");
    PrfCloseProfile(ini);
}

TEST_F(Profile, DataQueriesReportTheStoredSize) {
    HINI ini = PrfOpenProfile(nullptr, file.c_str());
    // Twenty letters plus the literal's own NUL. The writes pass explicit lengths, so that NUL is
    // not stored and the sizes are exactly 12, 16 and 20, on both sides of the 16-byte buffer.
    const char twenty[] = "abcdefghijklmnopqrst";
    ASSERT_TRUE(PrfWriteProfileData(ini, "Abax", "Twelve", (void*)twenty, 12));
    ASSERT_TRUE(PrfWriteProfileData(ini, "Abax", "Sixteen", (void*)twenty, 16));
    ASSERT_TRUE(PrfWriteProfileData(ini, "Abax", "Twenty", (void*)twenty, 20));
    ASSERT_TRUE(PrfWriteProfileString(ini, "Abax", "Text", "abc"));

    // The reported number is what the query leaves in size; it is also how many bytes of the
    // buffer are compared.
    struct Case {
        const char* key;
        BOOL ok;
        ULONG reported;
        std::string bytes;
    };
    const Case cases[] = {
        {"Twelve", 1, 12, "abcdefghijkl"},
        {"Sixteen", 1, 16, "abcdefghijklmnop"},
        {"Twenty", 0, 16, "abcdefghijklmnop"},   // too large: the buffer is filled
        {"Text", 1, 4, std::string("abc\0", 4)}, // a string counts its NUL
        {"Missing", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        char buffer[16] = {};
        // Set again for each case because the query overwrites it: a 12 left over from the first
        // case would make the 16-byte entry look too large.
        ULONG size = sizeof buffer;
        EXPECT_EQ(PrfQueryProfileData(ini, "Abax", c.key, buffer, &size), c.ok);
        EXPECT_EQ(size, c.reported);
        // Checked after failures too: the 20-byte entry must deliver its first 16 bytes, while a
        // missing one reports 0 and so compares as empty.
        EXPECT_EQ(std::string(buffer, size), c.bytes);
    }
    // The size query gives the full 20 where the data query could only report the 16 it copied, so
    // this is the call for choosing a buffer size.
    ULONG stored = 0;
    EXPECT_TRUE(PrfQueryProfileSize(ini, "Abax", "Twenty", &stored));
    EXPECT_EQ(stored, 20u);
    PrfCloseProfile(ini);
}

TEST_F(Profile, NullValuesAndKeysRemoveEntries) {
    HINI ini = PrfOpenProfile(nullptr, file.c_str());
    ASSERT_TRUE(PrfWriteProfileString(ini, "A", "one", "1"));
    ASSERT_TRUE(PrfWriteProfileString(ini, "A", "two", "2"));
    ASSERT_TRUE(PrfWriteProfileString(ini, "B", "three", "3"));
    // A null value removes one key and leaves its neighbour "two" alone.
    EXPECT_TRUE(PrfWriteProfileString(ini, "A", "one", nullptr));
    // A null key removes the whole application, here B with its only entry.
    EXPECT_TRUE(PrfWriteProfileData(ini, "B", nullptr, nullptr, 0));
    PrfCloseProfile(ini);

    // Reopened so that the removals are seen to have reached the file.
    ini = PrfOpenProfile(nullptr, file.c_str());
    char buffer[8];
    EXPECT_EQ(PrfQueryProfileString(ini, "A", "one", nullptr, buffer, 8), 0u);
    EXPECT_EQ(PrfQueryProfileString(ini, "A", "two", nullptr, buffer, 8), 2u);
    EXPECT_EQ(PrfQueryProfileString(ini, "B", "three", nullptr, buffer, 8), 0u);
    PrfCloseProfile(ini);
}

TEST_F(Profile, DamagedFileReadsAsMissingEntriesAndIsRepairedBySaving) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs; a plain literal would end at the first one, before
    // [Abax]. The split after \x7F stops the E of ELF from being taken as another hex digit. Of
    // the three entries, WinFont lacks its closing quote, Buttons has half a byte, and WinPos is
    // well formed but only one byte long.
    WriteFile(file, "\x7F"
                    "ELF\x02\x01\x00\x00 binary junk\n[Abax]\nWinFont=\"9.Courier\n"
                    "Buttons=hex:0\nWinPos=hex:01\n"s);
    HINI ini = PrfOpenProfile(nullptr, file.c_str());
    char font[255];
    PrfQueryProfileString(ini, "Abax", "WinFont", "12.System VIO", font, sizeof font);
    EXPECT_STREQ(font, "12.System VIO");
    unsigned char buttons = 0;
    ULONG size = 1;
    EXPECT_FALSE(PrfQueryProfileData(ini, "Abax", "Buttons", &buttons, &size));
    // What could be read is still there.
    std::int32_t pos[4];
    size = 16;
    // Success does not mean that all 16 bytes arrived: the single stored byte is delivered and
    // size drops to 1, so a caller must check the size before using all four numbers.
    EXPECT_TRUE(PrfQueryProfileData(ini, "Abax", "WinPos", pos, &size));
    EXPECT_EQ(size, 1u);

    WriteSettings(ini, "8.Tms Rmn", 2);
    PrfCloseProfile(ini);
    ini = PrfOpenProfile(nullptr, file.c_str());
    PrfQueryProfileString(ini, "Abax", "WinFont", "12.System VIO", font, sizeof font);
    EXPECT_STREQ(font, "8.Tms Rmn");
    PrfCloseProfile(ini);
}

TEST_F(Profile, UnwritableLocationsFailQuietly) {
    // The first place lacks its parent folder, the second lies in /proc, where no file can be
    // created even by root. Neither case depends on permission bits, so this test needs no change
    // of user.
    std::vector<fs::path> places = {dir / "no such folder" / "numora.ini",
                                    "/proc/self/numora-test.ini"};
    for (const fs::path& place : places) {
        SCOPED_TRACE(place.string());
        HINI ini = PrfOpenProfile(nullptr, place.c_str());
        // Opening still yields a handle; the trouble shows only when something is written.
        ASSERT_NE(ini, nullptr);
        EXPECT_FALSE(PrfWriteProfileString(ini, "Abax", "WinFont", "10.Helv"));
        unsigned char b = 1;
        EXPECT_FALSE(PrfWriteProfileData(ini, "Abax", "Buttons", &b, 1));
        // A failed write is not remembered either.
        char font[255];
        // Getting the default back proves that the refused value was not kept in memory, where it
        // would look saved until the program ended.
        PrfQueryProfileString(ini, "Abax", "WinFont", "12.System VIO", font, sizeof font);
        EXPECT_STREQ(font, "12.System VIO");
        EXPECT_TRUE(PrfCloseProfile(ini));
        EXPECT_FALSE(fs::exists(place));
    }
}

// Permission bits bind only an unprivileged user: these run as nobody.
TEST_F(Profile, ReadOnlyFolderKeepsItsFile) {
    numora::test::RunAsUnprivileged([] {
        // Created inside the callback so that the folder belongs to the user the callback runs as;
        // the fixture's folder is made outside it.
        ScratchTree own;
        const fs::path file = own / "numora.ini";
        HINI ini = PrfOpenProfile(nullptr, file.c_str());
        WriteSettings(ini, "10.Helv", 0);
        PrfCloseProfile(ini);
        const std::string before = ReadFile(file);

        // Without write permission on the folder no temporary file can be created or renamed
        // there, so the save fails even though the mode of the file itself is unchanged.
        fs::permissions(own.Root(), fs::perms::owner_read | fs::perms::owner_exec);
        ini = PrfOpenProfile(nullptr, file.c_str());
        EXPECT_FALSE(PrfWriteProfileString(ini, "Abax", "WinFont", "20.Courier"));
        char font[255];
        // The failed write must not hide the value read from the file either.
        PrfQueryProfileString(ini, "Abax", "WinFont", "", font, sizeof font);
        EXPECT_STREQ(font, "10.Helv");
        PrfCloseProfile(ini);
        EXPECT_EQ(ReadFile(file), before);
    });
}

TEST_F(Profile, UnreadableFileIsNeverOverwritten) {
    numora::test::RunAsUnprivileged([] {
        ScratchTree own;
        const fs::path file = own / "numora.ini";
        WriteFile(file, "[Abax]\nWinFont=\"10.Helv\"\n");
        // The file exists but cannot be read, while its folder stays writable, so a rename over it
        // would succeed. The save has to tell this from a missing file, or it would replace
        // entries it never saw.
        fs::permissions(file, fs::perms::none);
        HINI ini = PrfOpenProfile(nullptr, file.c_str());
        EXPECT_FALSE(PrfWriteProfileString(ini, "Abax", "Other", "x"));
        PrfCloseProfile(ini);
        // Read permission is given back only so that ReadFile can compare the content.
        fs::permissions(file, fs::perms::owner_read);
        EXPECT_EQ(ReadFile(file), "[Abax]\nWinFont=\"10.Helv\"\n");
    });
}

TEST_F(Profile, SaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    HINI ini = PrfOpenProfile(nullptr, file.c_str());
    WriteSettings(ini, "10.Helv", 4);
    PrfCloseProfile(ini);
    const std::string before = ReadFile(file);

    // A refused save reports failure and cleans up after itself.
    numora::prf::SetBeforeRenameHook([](const char*) { return false; });
    ini = PrfOpenProfile(nullptr, file.c_str());
    EXPECT_FALSE(PrfWriteProfileString(ini, "Abax", "WinFont", "20.Courier"));
    PrfCloseProfile(ini);
    EXPECT_EQ(ReadFile(file), before);
    // One directory entry means that only numora.ini is left and the temporary file is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A process that dies in the middle of a save.
    EXPECT_EQ(numora::test::RunInChild([&] {
                  // _exit skips all cleanup, so the temporary file stays behind as after a crash.
                  // Status 3 cannot be confused with the 0 or 1 the child returns if the write
                  // comes back.
                  numora::prf::SetBeforeRenameHook([](const char*) -> bool { _exit(3); });
                  HINI doomed = PrfOpenProfile(nullptr, file.c_str());
                  return PrfWriteProfileString(doomed, "Abax", "WinFont", "30.System VIO") ? 0 : 1;
              }),
              3);
    EXPECT_EQ(ReadFile(file), before);

    // The leftover temporary file does not disturb the next run.
    numora::prf::SetBeforeRenameHook(nullptr);
    ini = PrfOpenProfile(nullptr, file.c_str());
    char font[255];
    PrfQueryProfileString(ini, "Abax", "WinFont", "", font, sizeof font);
    EXPECT_STREQ(font, "10.Helv");
    EXPECT_TRUE(PrfWriteProfileString(ini, "Abax", "WinFont", "11.Helv"));
    PrfCloseProfile(ini);
    EXPECT_NE(ReadFile(file).find("11.Helv"), std::string::npos);
}

TEST_F(Profile, SavingThroughALinkUpdatesItsTarget) {
    fs::path target = dir / "real.ini";
    // The target does not exist yet, so the first save has to create it through a dangling link.
    fs::create_symlink(target, file);
    HINI ini = PrfOpenProfile(nullptr, file.c_str());
    EXPECT_TRUE(PrfWriteProfileString(ini, "Abax", "WinFont", "10.Helv"));
    PrfCloseProfile(ini);
    // A rename onto the link's own path would have replaced the link with an ordinary file.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_NE(ReadFile(target).find("10.Helv"), std::string::npos);
}

// What another program writes while the window runs (a section of its own, a
// key beside the window's) survives the window's save, which changes only its
// own keys in the file as it is then.
TEST_F(Profile, ASaveKeepsWhatAnotherProgramWroteMeanwhile) {
    HINI window = PrfOpenProfile(nullptr, file.c_str());
    WriteSettings(window, "10.Helv", 1);

    // Both handles are open at once, and the window's was opened before any of these entries
    // existed.
    HINI other = PrfOpenProfile(nullptr, file.c_str());
    ASSERT_TRUE(PrfWriteProfileString(other, "Other", "Colour", "blue"));
    ASSERT_TRUE(PrfWriteProfileString(other, "Abax", "Extra", "kept"));
    // The one key both sides write. The window saves later, so its "14.Helv" must win over this
    // value.
    ASSERT_TRUE(PrfWriteProfileString(other, "Abax", "WinFont", "8.Courier"));
    PrfCloseProfile(other);

    WriteSettings(window, "14.Helv", 2);
    // The window now reads what the file holds.
    char text[64];
    // "blue" and its NUL make 5. The window neither wrote this entry nor reopened the file; its
    // own save brought it in.
    EXPECT_EQ(PrfQueryProfileString(window, "Other", "Colour", "", text, sizeof text), 5u);
    PrfCloseProfile(window);

    HINI after = PrfOpenProfile(nullptr, file.c_str());
    struct Case {
        const char* app;
        const char* key;
        const char* value;
    };
    for (const Case& c : {Case{"Other", "Colour", "blue"}, Case{"Abax", "Extra", "kept"},
                          Case{"Abax", "WinFont", "14.Helv"}}) {
        PrfQueryProfileString(after, c.app, c.key, "missing", text, sizeof text);
        EXPECT_STREQ(text, c.value) << c.app << "/" << c.key;
    }
    PrfCloseProfile(after);
}

// Processes saving at the same moment lose none of each other's entries: each
// save reads the file again under the lock.
TEST_F(Profile, SavesAtTheSameTimeLoseNothing) {
    // Each writer has its own key names, w0k0 to w3k24, so nothing is overwritten on purpose and
    // all 100 entries must be there at the end.
    constexpr int Writers = 4, Keys = 25;
    const std::vector<int> ended = numora::test::RunInChildrenAtOnce(Writers, [&](int w) {
        HINI ini = PrfOpenProfile(nullptr, file.c_str());
        bool ok = true;
        for (int k = 0; k < Keys; ++k) {
            const std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
            // The write stands left of && so that it still runs after an earlier failure.
            ok = PrfWriteProfileString(ini, "Abax", key.c_str(), "x") && ok;
        }
        PrfCloseProfile(ini);
        return ok ? 0 : 1;
    });
    for (int status : ended)
        EXPECT_EQ(status, 0);
    HINI ini = PrfOpenProfile(nullptr, file.c_str());
    int found = 0;
    for (int w = 0; w < Writers; ++w)
        for (int k = 0; k < Keys; ++k) {
            const std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
            ULONG size = 0;
            // Only existence matters here; an entry lost between two writers lowers the total
            // below 100.
            found += PrfQueryProfileSize(ini, "Abax", key.c_str(), &size) ? 1 : 0;
        }
    PrfCloseProfile(ini);
    EXPECT_EQ(found, Writers * Keys);
}

// A link the rule refuses (platform/os/owned_path.h) is neither read nor
// written, and the profile says why.
TEST_F(Profile, ARefusedLinkIsNeitherReadNorWrittenAndSaysWhy) {
    // The target's text has no section header and no key with an equals sign, so it does not read
    // as a profile.
    WriteFile(dir / "passwd", "root:x:0:0:root:/root:/bin/bash\n");
    fs::create_symlink(dir / "passwd", file);
    HINI ini = PrfOpenProfile(nullptr, file.c_str());
    EXPECT_FALSE(PrfWriteProfileString(ini, "Abax", "WinFont", "10.Helv"));
    // Asked while the handle is still open, and asserted so that a null reason ends the test
    // before the string comparison.
    ASSERT_NE(PrfQueryProfileRefusal(ini), nullptr);
    EXPECT_STREQ(PrfQueryProfileRefusal(ini), "links to a file that is not one of Numora's");
    PrfCloseProfile(ini);
    // Both ends must be untouched: the target keeps its text and the link has not been replaced by
    // a new file.
    EXPECT_EQ(ReadFile(dir / "passwd"), "root:x:0:0:root:/root:/bin/bash\n");
    EXPECT_TRUE(fs::is_symlink(file));
}

} // namespace
