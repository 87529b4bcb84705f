// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/codepage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the conversions between the two code pages, CP850 and CP866, and Unicode or UTF-8, then
// the choice of the page from a locale name and the upper-casing done by DosMapCase. Most tests
// pass the page explicitly. The process page, used when none is given, is shared state, so the
// test that changes it saves the old value and restores it at the end.
TEST(CodePage, EveryByteRoundTripsThroughUnicode) {
    for (ULONG cp : {CP850, CP866}) {
        std::set<char32_t> seen;
        for (int c = 0; c < 256; ++c) {
            char32_t u = CodePageToUnicode(static_cast<unsigned char>(c), cp);
            // No character may appear twice, otherwise the way back could not tell the two bytes
            // apart.
            EXPECT_TRUE(seen.insert(u).second) << cp << " byte " << c << " repeats a character";
            EXPECT_EQ(UnicodeToCodePage(u, cp), c) << cp << " byte " << c;
        }
        // The string starts with a NUL byte, so the conversions must go by length and not stop at
        // a terminator.
        std::string all;
        for (int c = 0; c < 256; ++c)
            all += static_cast<char>(c);
        EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(all, cp), cp), all) << cp;
    }
}

TEST(CodePage, Cp850HoldsAllOfLatin1) {
    // Each of these 96 characters must land in the upper half of the page, which also rules out a
    // "?" in its place.
    for (char32_t u = 0xA0; u <= 0xFF; ++u)
        EXPECT_GE(UnicodeToCodePage(u, CP850), 0x80) << uint32_t(u);
}

TEST(CodePage, Cp866HoldsTheRussianAlphabet) {
    for (char32_t u = 0x410; u <= 0x44F; ++u)
        EXPECT_GE(UnicodeToCodePage(u, CP866), 0x80) << uint32_t(u);
    // Ё and ё lie outside the run from U+0410 to U+044F, so the loop does not reach them.
    EXPECT_EQ(UnicodeToCodePage(U'Ё', CP866), 0xF0);
    EXPECT_EQ(UnicodeToCodePage(U'ё', CP866), 0xF1);
}

TEST(CodePage, KnownPositions) {
    struct Case {
        ULONG cp;
        unsigned char byte;
        char32_t u;
    };
    const Case cases[] = {
        {CP850, 0x80, U'Ç'}, {CP850, 0x81, U'ü'}, {CP850, 0x9E, U'×'}, {CP850, 0x9F, U'ƒ'},
        {CP850, 0xA5, U'Ñ'}, {CP850, 0xB0, U'░'}, {CP850, 0xD5, U'ı'}, {CP850, 0xE1, U'ß'},
        {CP850, 0xE6, U'µ'}, {CP850, 0xF2, U'‗'}, {CP850, 0xFF, 0xA0}, {CP866, 0x80, U'А'},
        {CP866, 0x9F, U'Я'}, {CP866, 0xA0, U'а'}, {CP866, 0xAF, U'п'}, {CP866, 0xE0, U'р'},
        {CP866, 0xEF, U'я'}, {CP866, 0xF7, U'ў'}, {CP866, 0xFC, U'№'}, {CP866, 0xFF, 0xA0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodePageToUnicode(c.byte, c.cp), c.u) << int(c.byte);
}

TEST(CodePage, Utf8ConversionMarksWhatThePageLacks) {
    // A missing character costs one "?" however many bytes it has: the euro sign takes three in
    // UTF-8.
    EXPECT_EQ(Utf8ToCodePage("Größe 5€", CP850), "Gr\x94\xE1"
                                                 "e 5?");
    EXPECT_EQ(Utf8ToCodePage("кВт", CP850), "???");
    EXPECT_EQ(Utf8ToCodePage("кВт", CP866), "\xAA\x82\xE2");
    EXPECT_EQ(CodePageToUtf8("\xAA\x82\xE2", CP866), "кВт");
    // Invalid sequences: a lone continuation byte, a cut sequence, an overlong form.
    EXPECT_EQ(Utf8ToCodePage("a\x80"
                             "b\xC3",
                             CP850),
              "a?b?");
    // Here each of the two bad bytes gives its own "?", so the slash hidden in the overlong form
    // does not come out.
    EXPECT_EQ(Utf8ToCodePage("\xC0\xAF", CP850), "??");
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_TRUE(IsValidUtf8("plain ASCII"));
}

TEST(CodePage, ChosenFromTheLocaleLanguage) {
    struct Case {
        const char* locale;
        ULONG cp;
    };
    // The language is matched as a whole and in any letter case: "RU_ru" selects CP866, but "rus"
    // does not. Everything else falls back to CP850, even an empty name.
    const Case cases[] = {
        {"ru_RU.UTF-8", CP866}, {"uk_UA", CP866},       {"be_BY.UTF-8", CP866}, {"bg_BG", CP866},
        {"ru", CP866},          {"RU_ru", CP866},       {"de_DE.UTF-8", CP850}, {"en_US", CP850},
        {"C.UTF-8", CP850},     {"C", CP850},           {"POSIX", CP850},       {"", CP850},
        {"rus", CP850},         {"sr_RS@latin", CP850},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodePageForLocale(c.locale), c.cp) << c.locale;
}

TEST(CodePage, ProcessPageCanBeSetToTheTwoPagesOnly) {
    ULONG before = ProcessCodePage();
    EXPECT_TRUE(SetProcessCodePage(CP866));
    EXPECT_EQ(ProcessCodePage(), CP866);
    EXPECT_EQ(Utf8ToCodePage("ж"), "\xA6");
    // A refused page must leave the earlier choice in place, as the next line checks.
    EXPECT_FALSE(SetProcessCodePage(1252));
    EXPECT_EQ(ProcessCodePage(), CP866);
    ULONG cp[1] = {}, filled = 0;
    // The first argument is the size of the array in bytes, not the number of entries.
    EXPECT_EQ(DosQueryCp(sizeof cp, cp, &filled), NO_ERROR);
    EXPECT_EQ(cp[0], CP866);
    SetProcessCodePage(before);
}

// The text is taken by value because DosMapCase changes it in place; its length stays the same.
std::string MapCase(std::string text, ULONG cp) {
    COUNTRYCODE cc{0, cp};
    EXPECT_EQ(DosMapCase(static_cast<ULONG>(text.size()), &cc, text.data()), NO_ERROR);
    return text;
}

TEST(DosMapCase, NationalLetters) {
    // The literals are UTF-8 while the mapping works on single bytes of the page, so the text is
    // converted before and after.
    EXPECT_EQ(CodePageToUtf8(MapCase(Utf8ToCodePage("abz äöüéñçåæøãõðþý", CP850), CP850), CP850),
              "ABZ ÄÖÜÉÑÇÅÆØÃÕÐÞÝ");
    // No single upper-case form in the page: unchanged.
    EXPECT_EQ(CodePageToUtf8(MapCase(Utf8ToCodePage("ß ÿ µ 1+x", CP850), CP850), CP850),
              "ß ÿ µ 1+X");
    EXPECT_EQ(
        CodePageToUtf8(
            MapCase(Utf8ToCodePage("абвгдежзийклмнопрстуфхцчшщъыьэюяёєїў", CP866), CP866), CP866),
        "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁЄЇЎ");
}

TEST(DosMapCase, UpperCaseIsAFixedPointAndStaysInThePage) {
    for (ULONG cp : {CP850, CP866}) {
        std::string all;
        for (int c = 0; c < 256; ++c)
            all += static_cast<char>(c);
        // All 256 bytes are mapped twice. The second pass must change nothing, so no capital may
        // itself have a different upper case.
        std::string upper = MapCase(all, cp);
        EXPECT_EQ(MapCase(upper, cp), upper) << cp;
    }
}

TEST(DosMapCase, UnknownPageIsRefused) {
    // A writable array is needed for the mapping in place, and the count 3 leaves out the
    // terminator.
    char text[] = "abc";
    COUNTRYCODE cc{0, 437};
    EXPECT_EQ(DosMapCase(3, &cc, text), ERROR_INVALID_CODE_PAGE);
    EXPECT_STREQ(text, "abc");
    // A null country structure is accepted, unlike an unknown page, and the buffer left alone by
    // the refused call is now mapped.
    EXPECT_EQ(DosMapCase(3, nullptr, text), NO_ERROR);
    EXPECT_STREQ(text, "ABC");
}

} // namespace
