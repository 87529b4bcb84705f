// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/findfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

namespace fs = std::filesystem;

namespace {

// Builds a fresh tree for each test. A leading dot marks the hidden entries, and "[x]" is a name
// that a shell-style matcher would take for a character class.
class FindFile : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* d : {"b", "a", "a2", ".hidden", "[x]"})
            fs::create_directories(root / d);
        // Five bytes, the size that EntryFieldsAndPacking expects in cbFile.
        for (const char* f : {"a.txt", "c.msg", ".dot.msg"})
            std::ofstream(root / f) << "12345";
    }

    // Every name a search returns, following DosFindNext to the end.
    std::vector<std::string> Names(const std::string& pattern, ULONG attributes,
                                   ULONG perCall = 1) {
        std::vector<std::string> names;
        // The records are read in place through FILEFINDBUF3 pointers, so the bytes need its
        // alignment. The largest perCall used is 3.
        alignas(FILEFINDBUF3) unsigned char buffer[4 * sizeof(FILEFINDBUF3)];
        HDIR hdir = HDIR_CREATE;
        ULONG count = perCall;
        APIRET rc = DosFindFirst((root.string() + "/" + pattern).c_str(), &hdir, attributes, buffer,
                                 sizeof buffer, &count, FIL_STANDARD);
        while (rc == NO_ERROR) {
            auto* entry = reinterpret_cast<FILEFINDBUF3*>(buffer);
            for (ULONG i = 0; i < count; ++i) {
                names.emplace_back(entry->achName, entry->cchName);
                // The offset counts from the current record and is 0 in the last one, so the loop
                // ends by count and not by the offset.
                entry = reinterpret_cast<FILEFINDBUF3*>(reinterpret_cast<unsigned char*>(entry) +
                                                        entry->oNextEntryOffset);
            }
            // count is both the number asked for and the number returned, so it is set again
            // before the next call.
            count = perCall;
            rc = DosFindNext(hdir, buffer, sizeof buffer, &count);
        }
        // A search without matches ends here too, straight from DosFindFirst; then hdir is still
        // HDIR_CREATE and the result of the close is ignored.
        EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
        DosFindClose(hdir);
        return names;
    }

    // Declared before root, which is initialised from it.
    ScratchTree scratch;

    const fs::path root = scratch.Root();
};

using NameList = std::vector<std::string>;

TEST_F(FindFile, PatternsAndAttributeWordsInNameOrder) {
    struct Case {
        const char* pattern;
        ULONG attributes;
        NameList names;
    };
    // The rows show the bits at work: 0x02 admits hidden entries, 0x10 admits folders next to
    // files, and 0x1000 on top of that keeps folders alone. Names come in byte order, so "a.txt"
    // precedes "a2" because '.' is less than '2'.
    const Case cases[] = {
        {"*", 0x1037, {".hidden", "[x]", "a", "a2", "b"}}, // folders only, hidden allowed
        {"*", 0x1035, {"[x]", "a", "a2", "b"}},            // hidden not allowed
        {"a*", 0x1037, {"a", "a2"}},
        {"a", 0x1037, {"a"}}, // no wildcard: exact name
        {"c.msg", 0x27, {"c.msg"}},
        {".dot.msg", 0x27, {".dot.msg"}},
        {".hidden", 0x1035, {}}, // hidden not allowed, named or not
        {"A", 0x1037, {}},       // the file system's letter case
        {"missing", 0x37, {}},
        {"?2", 0x1037, {"a2"}},
        {"[x]", 0x1037, {"[x]"}},                    // brackets are plain characters
        {"*", 0x27, {".dot.msg", "a.txt", "c.msg"}}, // files only
        {"*", FILE_NORMAL, {"a.txt", "c.msg"}},
        {"*.msg", 0x37, {".dot.msg", "c.msg"}},
        {"*", 0x37, {".dot.msg", ".hidden", "[x]", "a", "a.txt", "a2", "b", "c.msg"}},
        {"a.txt", 0x1037, {}}, // a file is no folder
        {"..", 0x1037, {}},    // "." and ".." are never entries
        {".", 0x1037, {}},
        {"", 0x1037, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(c.pattern, c.attributes), c.names) << c.pattern << " " << c.attributes;
        // Three per call packs several records into the buffer; the eight names of "*" with 0x37
        // then take at least three calls, and the list must not change.
        EXPECT_EQ(Names(c.pattern, c.attributes, 3), c.names) << c.pattern << " by threes";
    }
}

TEST_F(FindFile, EntryFieldsAndPacking) {
    alignas(FILEFINDBUF3) unsigned char buffer[4 * sizeof(FILEFINDBUF3)];
    HDIR hdir = HDIR_CREATE;
    ULONG count = 2;
    ASSERT_EQ(DosFindFirst((root.string() + "/*").c_str(), &hdir, 0x27, buffer, sizeof buffer,
                           &count, FIL_STANDARD),
              NO_ERROR);
    ASSERT_EQ(count, 2u);
    auto* first = reinterpret_cast<FILEFINDBUF3*>(buffer);
    EXPECT_STREQ(first->achName, ".dot.msg");
    EXPECT_EQ(first->attrFile, ULONG(FILE_ARCHIVED | FILE_HIDDEN));
    EXPECT_EQ(first->cbFile, 5u);
    ASSERT_NE(first->oNextEntryOffset, 0u);
    auto* second = reinterpret_cast<FILEFINDBUF3*>(buffer + first->oNextEntryOffset);
    EXPECT_STREQ(second->achName, "a.txt");
    // Zero marks the last record returned by this call, not the end of the search: c.msg has yet
    // to come.
    EXPECT_EQ(second->oNextEntryOffset, 0u);
    EXPECT_EQ(DosFindClose(hdir), NO_ERROR);
}

TEST_F(FindFile, FailuresAndHandles) {
    FILEFINDBUF3 entry;
    HDIR hdir = HDIR_CREATE;
    ULONG count = 1;
    auto spec = root.string() + "/zzz*";
    EXPECT_EQ(DosFindFirst(spec.c_str(), &hdir, 0x37, &entry, sizeof entry, &count, FIL_STANDARD),
              ERROR_NO_MORE_FILES);
    EXPECT_EQ(count, 0u);
    // The failed search opened nothing, so hdir can serve the next DosFindFirst as it is.
    EXPECT_EQ(hdir, HDIR_CREATE);
    EXPECT_EQ(DosFindClose(hdir), ERROR_INVALID_HANDLE); // closing after a failure is harmless

    spec = root.string() + "/missing/*";
    // count came back as 0 and has to ask for an entry again.
    count = 1;
    EXPECT_EQ(DosFindFirst(spec.c_str(), &hdir, 0x37, &entry, sizeof entry, &count, FIL_STANDARD),
              ERROR_PATH_NOT_FOUND);

    spec = root.string() + "/*";
    count = 1;
    // Eight bytes cannot hold a record.
    EXPECT_EQ(DosFindFirst(spec.c_str(), &hdir, 0x37, &entry, 8, &count, FIL_STANDARD),
              ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosFindFirst(spec.c_str(), &hdir, 0x37, &entry, sizeof entry, &count, 2),
              ERROR_INVALID_LEVEL);

    count = 1;
    ASSERT_EQ(DosFindFirst(spec.c_str(), &hdir, 0x37, &entry, sizeof entry, &count, FIL_STANDARD),
              NO_ERROR);
    EXPECT_EQ(DosFindClose(hdir), NO_ERROR);
    EXPECT_EQ(DosFindClose(hdir), ERROR_INVALID_HANDLE); // twice
}

// A folder that may be searched through but not read finds nothing, whether
// the name has a wildcard or not. Permission bits bind only an unprivileged
// user: this runs as nobody.
TEST_F(FindFile, UnreadableFolderIsNotSearched) {
    numora::test::RunAsUnprivileged([] {
        // Made inside the callback, so that the unprivileged user owns it and may change its
        // permissions.
        ScratchTree own;
        fs::create_directories(own.Root() / "lang/en");
        std::ofstream(own.Root() / "lang/en/numora.msg") << "x";
        // Execute without read lets a known name be reached but not the folder be listed, so both
        // patterns must report the path as not found.
        fs::permissions(own.Root() / "lang/en", fs::perms::owner_exec | fs::perms::owner_write);
        for (const char* pattern : {"numora.msg", "*.msg"}) {
            FILEFINDBUF3 entry;
            HDIR hdir = HDIR_CREATE;
            ULONG count = 1;
            const std::string spec = (own.Root() / "lang/en" / pattern).string();
            EXPECT_EQ(
                DosFindFirst(spec.c_str(), &hdir, 0x37, &entry, sizeof entry, &count, FIL_STANDARD),
                ERROR_PATH_NOT_FOUND)
                << pattern;
        }
        // Read comes back before own is destroyed, because a folder that cannot be listed cannot
        // be emptied.
        fs::permissions(own.Root() / "lang/en", fs::perms::owner_all);
    });
}

} // namespace
