// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/os/codepage.h"
#include "tests/support/scratch_tree.h"

namespace {

// Checks that text bytes end up in the given code page, first on strings in memory and then
// through a file read from disk.
TEST(TextFile, Utf8IsConvertedOtherBytesAreKept) {
    struct Case {
        std::string raw;
        ULONG cp;
        std::string text;
    };
    // Literals are split before "e" because a hex escape would otherwise take that letter as
    // another digit. In the third case 0x94 cannot begin a UTF-8 character, so the bytes are kept
    // as they are.
    const Case cases[] = {
        {"plain", CP850, "plain"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         CP850,
         "Gr\x94\xE1"
         "e"}, // valid UTF-8: converted
        {"Gr\x94\xE1"
         "e",
         CP850,
         "Gr\x94\xE1"
         "e"},                                   // not UTF-8: code-page bytes
        {"\xEF\xBB\xBFTitle", CP850, "Title"},   // byte-order mark dropped
        {"\xD0\xBA\xD0\x92", CP866, "\xAA\x82"}, // кВ
        {"\xD0\xBA\xD0\x92", CP850, "??"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeTextBytes(c.raw, c.cp), c.text) << c.raw;
}

TEST(TextFile, ReadsWholeFileAndReportsMissingOne) {
    ScratchTree scratch;
    const fs::path path = scratch / "numora_textfile_test.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "a\r\nb\x1A"
               "c\xC3\xA4";
    }
    std::string text;
    EXPECT_EQ(ReadTextFile(path.string(), 100, text, CP850), NO_ERROR);
    // The line ending and the 0x1A byte survive, and reading goes on past them; C3 A4 becomes the
    // single byte 84.
    EXPECT_EQ(text, "a\r\nb\x1A"
                    "c\x84");
    std::filesystem::remove(path);
    EXPECT_EQ(ReadTextFile(path.string(), 100, text, CP850), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(text.empty());
}

} // namespace
