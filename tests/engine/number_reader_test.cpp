// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/number_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/extended_cast.h"

namespace {

// The scanner hands over tokens that begin with a digit or "$" as typed and
// upper-cases every other token; the tables list tokens as typed.
std::string AsScanned(std::string typed) {
    // The empty check must come first because typed[0] is read next. Case survives only in
    // digit-led and "$" tokens, so "3m" stays 3 * 10^-3 and "3M" three million, while ".5m"
    // reaches the reader as ".5M" and reads as 500000.
    if (!typed.empty() && !(typed[0] >= '0' && typed[0] <= '9') && typed[0] != '$')
        for (char& c : typed)
            c = Engine::AsciiUpCase(c);
    return typed;
}

bool Read(std::string_view text, Extended& value,
          const Engine::Locale& locale = Engine::AsciiLocale) {
    return ReadNumber(text, locale, value);
}

struct LiteralCase {
    const char* typed;
    Extended value; // a multiplier is one more extended multiplication
};

TEST(ReadNumber, ReadsLiteralsInEveryBase) {
    // A letter's meaning depends on the base in force: "0x1B" is 27 because B is a hex digit
    // there, while "101B" is binary 5. Fractions follow the base too, so "1.8h" is 1 + 8/16 and
    // "1.1b" is 1 + 1/2. An exponent may itself be hex: "1e-$a" is 10^-10.
    const LiteralCase cases[] = {
        {"255", 255},
        {"0xFF", 255},
        {"0XFF", 255},
        {"0xff", 255},
        {"$ff", 255},
        {"0FFh", 255},
        {"ffh", 255},
        {"377o", 255},
        {"377Q", 255},
        {"11111111b", 255},
        {"1.8h", 1.5L},
        {"1.1b", 1.5L},
        {"0x.8", 0.5L},
        {".8H", 0.5L},
        {"1.H", 1},
        {"$.", 0},
        {"0x1B", 27},
        {"1BH", 27},
        {"$1B", 27},
        {"101B", 5},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"1E$3", 1000},
        {"1e-$a", 1e-10L},
        {"2.5k", 2500},
        {"3m", 3 * Ex(1e-3L)},
        {"3M", 3000000},
        {"5da", 50},
        {"1E3k", 1000000},
        {"4u", 4 * Ex(1e-6L)},
        {"7n", 7 * Ex(1e-9L)},
        {"7p", 7 * Ex(1e-12L)},
        {"2f", 2 * Ex(1e-15L)},
        {"9d", 9 * Ex(1e-1L)},
        {"5\xE1", 5 * Ex(1e-2L)},
        {"3G", 3e9L},
        {"3T", 3e12L},
        {"3P", 3e15L},
        {".", 0},
        {"5.", 5},
        {".5", 0.5L},
        {".5m", 500000},
        {"1E-4998", 0},
        {"0.1", 0.1L},
        {"1E4932", 1e4932L},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a reader that returned true without storing a result would fail
        // even where 0 is expected.
        Extended v = -1;
        EXPECT_TRUE(Read(AsScanned(c.typed), v)) << c.typed;
        EXPECT_EQ(v, c.value) << c.typed;
    }
}

TEST(ReadNumber, RejectsMalformedLiterals) {
    // Several entries differ from an accepted one by a single trait. "5K" keeps its capital and no
    // built-in suffix matches it; ".5k" is upper-cased to ".5K" and fails likewise. "1E4933" is
    // past the largest extended value, and "1E-4999" is refused although "1E-4998" reads as 0.
    const char* cases[] = {"0x",      "$",       "12b",    "0x1G",    "1.2.3", "5K",    "5kk",
                           "1E",      "1E+",     "1E$",    "0x10h",   ".5k",   "0b101", "0o17",
                           "10hk",    "1E4933",  "1E5000", "1E-4999", "1Ek",   "k",     "M",
                           "1E4933k", "1E5000k", "h",      "1..H",    "2O8"};
    for (const char* typed : cases) {
        Extended v = 0;
        EXPECT_FALSE(Read(AsScanned(typed), v)) << typed;
    }
}

TEST(ReadNumber, SuffixOverflowIsAnArithmeticFailure) {
    Extended v = 0;
    // The number alone is in range, but 10^4931 * 1000 is not, so the failure arises in the
    // multiplication and is thrown. A literal that is too large by itself, such as "1E4933k",
    // makes the reader return false instead.
    EXPECT_THROW(Read("1E4931k", v), EMathError);
    EXPECT_THROW(Read("1E4930P", v), EMathError);
}

TEST(ReadNumber, TranslatedSuffixesAreTheFallback) {
    // Hypothetical translation: "z" for 10^-1 and "m" (already built in) for 10^-3.
    Engine::Locale translated;
    // Thirteen slots of three characters, each a blank and then up to two letters padded on the
    // right. The slot's place selects the multiplier: "z" in the first gives 10^-1, "K" in the
    // ninth 1000, "Gi" in the eleventh 10^9.
    translated.localMultiplierLetters = " z  c  m  u  n  p  f  dk K  Me Gi Te Pe";
    // An edit that changes the width would shift the later slots, so the test stops here before
    // any lookup.
    ASSERT_EQ(translated.localMultiplierLetters.size(), 39u);
    Extended v = 0;
    EXPECT_TRUE(Read("2z", v, translated));
    EXPECT_EQ(v, 2 * 1e-1L);
    EXPECT_TRUE(Read("2K", v, translated));
    EXPECT_EQ(v, 2000);
    EXPECT_TRUE(Read("2Gi", v, translated));
    EXPECT_EQ(v, 2e9L);
    EXPECT_TRUE(Read("2m", v, translated)); // the built-in suffix wins
    EXPECT_EQ(v, 2 * 1e-3L);
    EXPECT_FALSE(Read("2x", v, translated));
    // The same token fails under the default locale, so the translation acts only through the
    // locale passed in.
    EXPECT_FALSE(Read("2z", v));
}

TEST(ReadNumber, DecimalConversionIsCorrectlyRounded) {
    // Long mantissas and extreme exponents go the slow way; each must equal the
    // nearest extended value, the same as the compiler's rounding of the literal.
    const LiteralCase cases[] = {
        {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288L},
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
        {"0.000000000000000000000000000001", 1e-30L},
        {"1.18973149535723176502e4932", 1.18973149535723176502e4932L},
        {"3.6451995318824746025e-4951", 3.6451995318824746025e-4951L},
        {"1e-4951", 0},
        {"2e-4951", 3.6451995318824746025e-4951L},
        {"0.00000000000000000000000000000000000000000000000000000000000000000000000001e74", 1},
        {"18446744073709551615", 18446744073709551615.0L},
        {"18446744073709551617", 18446744073709551616.0L},
        {"9007199254740993", 9007199254740993.0L},
    };
    // The cases sit at rounding edges. 2^64 + 1 needs 65 bits and lies half-way between 2^64 and
    // 2^64 + 2, so it goes to the even 2^64. The least denormal is about 3.6e-4951: 1e-4951 is
    // below half of it and becomes 0, 2e-4951 is above half and rounds up to it.
    for (const auto& c : cases) {
        Extended v = -1;
        EXPECT_TRUE(Read(c.typed, v)) << c.typed;
        EXPECT_EQ(v, c.value) << c.typed;
    }
}

} // namespace
