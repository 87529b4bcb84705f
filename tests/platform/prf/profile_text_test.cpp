// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prf/profile_text.h"

#include <gtest/gtest.h>

#include <string>

using numora::prf::FormatProfileText;
using numora::prf::ParseProfileText;
using numora::prf::ProfileData;
using numora::prf::ReadsAsProfileText;

namespace {

using namespace std::string_literals;

// Checks the text form of a profile in memory, without touching files. Formatting and parsing
// again must return each value and its string-or-data flag, while parsing damaged text must drop
// the bad lines and carry on with the rest. ReadsAsProfileText answers a separate question,
// whether the text has the shape of a profile at all, so it can accept text from which the parser
// drops an entry.
struct RoundTripCase {
    std::string application;
    std::string key;
    std::string value;
    bool isString;
};

TEST(ProfileText, AwkwardNamesAndValuesSurviveARoundTrip) {
    // The names hold brackets, equals signs, edge spaces and leading comment characters, which
    // would be read as syntax if written out plainly. "Empty" and "Nothing" have the same empty
    // value and differ only in the flag, so the text must tell an empty string from empty data.
    const RoundTripCase cases[] = {
        {"Abax", "WinFont", "12.System VIO", true},
        {"Abax", "Quotes", "say \"hi\" \\ back\\", true},
        {"Abax", "Empty", "", true},
        {"Abax", "CodePage", "\x94\x81\xE1 \x7F\x01\t", true},
        {"Abax", "Buttons", "\x00"s, false},
        {"Abax", "Nothing", "", false},
        {"Odd [app] = x", " key=with edges ", "#not a comment", true},
        {"#app", ";key", "\x00\xFF\n\r"s, false},
    };
    ProfileData data;
    for (const auto& c : cases)
        data.Set(c.application, c.key, c.value, c.isString);

    ProfileData back = ParseProfileText(FormatProfileText(data));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Looked up by the original names, so whatever was done to them in the text must be undone
        // as well.
        const auto* entry = back.Find(c.application, c.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->value, c.value);
        EXPECT_EQ(entry->isString, c.isString);
    }
    // Every value is one line of plain ASCII.
    for (char ch : FormatProfileText(data)) {
        // The cast makes a failure print the byte as 0 to 255 even where char is signed.
        unsigned char c = static_cast<unsigned char>(ch);
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
    }
}

TEST(ProfileText, DamagedLinesReadAsMissingEntries) {
    // The one s suffix covers the whole joined literal and keeps the NUL in the garbage line;
    // otherwise the text would end there and the lines after it would go untested.
    const std::string text = "Stray=\"before any section\"\n"
                             "[Abax]\n"
                             "Good=\"kept\"\r\n"
                             "Unterminated=\"abc\n"
                             "InnerQuote=\"a\"b\"\n"
                             "BadEscape=\"\\q\"\n"
                             "ShortEscape=\"\\x4\"\n"
                             "OddHex=hex:abc\n"
                             "NotHex=hex:zz\n"
                             "Bare=plain words\n"
                             "=\"no key\"\n"
                             "no equals sign\n"
                             "\x01\x02\xFF garbage \x00 bytes\n"s
                             "Data = hex: 01 02 \n"
                             "[Broken\n"
                             "Lost=\"after a bad header\"\n"
                             "[Abax]\n"
                             "Again=\"found\"";
    ProfileData data = ParseProfileText(text);
    // An entry before the first header is dropped, not filed under an empty application name.
    EXPECT_EQ(data.Find("", "Stray"), nullptr);
    // "Lost" is well formed, but its header has no closing bracket. It must not fall into the Abax
    // section that was open before.
    for (const char* missing : {"Unterminated", "InnerQuote", "BadEscape", "ShortEscape", "OddHex",
                                "NotHex", "Bare", "Lost"})
        EXPECT_EQ(data.Find("Abax", missing), nullptr) << missing;
    ASSERT_NE(data.Find("Abax", "Good"), nullptr);
    // This line ends in \r\n, and the \r must not spoil the closing quote.
    EXPECT_EQ(data.Find("Abax", "Good")->value, "kept");
    ASSERT_NE(data.Find("Abax", "Data"), nullptr);
    // Spaces around the key, the equals sign and the hex pairs are ignored.
    EXPECT_EQ(data.Find("Abax", "Data")->value, "\x01\x02");
    ASSERT_NE(data.Find("Abax", "Again"), nullptr);
    // Found although [Abax] appears a second time and the last line has no newline.
    EXPECT_EQ(data.Find("Abax", "Again")->value, "found");
}

TEST(ProfileText, LaterDuplicateWinsAndEmptyApplicationsVanish) {
    ProfileData data = ParseProfileText("[A]\nK=\"one\"\nK=\"two\"\n");
    ASSERT_NE(data.Find("A", "K"), nullptr);
    EXPECT_EQ(data.Find("A", "K")->value, "two");
    // One erase must be enough: a duplicate kept beside the winner would leave the section in
    // place.
    data.EraseKey("A", "K");
    EXPECT_TRUE(data.Sections().empty());
}

// What a symbolic link may point at to be written through: a profile, even a
// damaged one, but not another kind of text file.
TEST(ProfileText, ReadsAsAProfileOnlyWhenEveryLineHasItsShape) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        bool profile;
    };
    // Shape counts, not content: the unterminated value passes, and so does empty text. An equals
    // sign alone is not enough, as the export line stands outside any section, and a control
    // character or NUL disqualifies the whole text.
    const Case cases[] = {
        {"", true},
        {FormatProfileText(ParseProfileText("[Abax]\nWinFont=\"10.Helv\"\n")), true},
        {"# hand-made\r\n\r\n; notes\n[A]\n  K = \"broken value\n[B]\n", true},
        {"K=\"outside a section\"\n[A]\n", false},
        {"root:x:0:0:root:/root:/bin/bash\n", false},
        {"export PATH=/usr/bin\n", false},
        {"[A]\nno equals sign\n", false},
        {"[A\nK=\"v\"\n", false},
        {"[A]\nK=\"v\x01\"\n", false},
        {"[A]\nK=\"v\"\n\0"s, false},
        {"\x7F"
         "ELF\x02\x01\x00\n"s,
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsAsProfileText(c.text), c.profile) << c.text;
}

} // namespace
