// SPDX-License-Identifier: GPL-3.0-or-later
#include "numfmt/result_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/number_reader.h"
#include "tests/support/extended_cast.h"

namespace {

// The pointers borrow their text, so strings built for a row must outlive the loop that checks it.
struct FormatCase {
    Extended v;
    const char* dec;
    const char* hex;
    const char* bin;
    const char* oct;
    const char* exp;
    const char* time;
};

// The 32-bit two's complement of -1; the 31 ones below are 2147483647, the largest integer that
// has texts.
const std::string Ones32(32, '1');
const std::string Ones31(31, '1');
const char* const Over = "MsgOverflow";

TEST(FormatResults, WritesAllSixTexts) {
    // -2.5 rounds away from zero to -3, whose pattern is FFFFFFFD: thirty ones, then 01.
    const std::string minus2_5 = std::string(30, '1') + "01";
    const std::string minus90 = std::string(25, '1') + "0100110";
    const std::string minusMax = "1" + std::string(30, '0') + "1";
    // Past 2147483647 in magnitude, before any rounding, the overflow text replaces all but the
    // exponential one; -2147483648 counts as past it although 32 bits could hold it. The decimal
    // text stops at 18 places, so 5e-19 gives 0.000000000000000001 and 4e-19 gives 0. It keeps the
    // minus sign even when the digits are all zero, as for -1e-300. Time has up to 8 decimals in
    // the seconds: 5415 = 1 * 3600 + 30 * 60 + 15 gives 1:30:15.
    const FormatCase cases[] = {
        {0, "0", "0", "0", "0", "0.00000000000000000E+0000", "0:00:00"},
        {1, "1", "1", "1", "1", "1.00000000000000000E+0000", "0:00:01"},
        {-1, "-1", "FFFFFFFF", Ones32.c_str(), "37777777777", "-1.00000000000000000E+0000",
         "-0:00:01"},
        {255, "255", "FF", "11111111", "377", "2.55000000000000000E+0002", "0:04:15"},
        {2.5L, "2.5", "3", "11", "3", "2.50000000000000000E+0000", "0:00:02.5"},
        {-2.5L, "-2.5", "FFFFFFFD", minus2_5.c_str(), "37777777775", "-2.50000000000000000E+0000",
         "-0:00:02.5"},
        {0.25L, "0.25", "0", "0", "0", "2.50000000000000000E-0001", "0:00:00.25"},
        {-1.0L / 3, "-0.333333333333333333", "0", "0", "0", "-3.33333333333333333E-0001",
         "-0:00:00.33333333"},
        {1.0L / 3, "0.333333333333333333", "0", "0", "0", "3.33333333333333333E-0001",
         "0:00:00.33333333"},
        {2.0L / 3, "0.666666666666666667", "1", "1", "1", "6.66666666666666667E-0001",
         "0:00:00.66666667"},
        {5415, "5415", "1527", "1010100100111", "12447", "5.41500000000000000E+0003", "1:30:15"},
        {3661.5L, "3661.5", "E4E", "111001001110", "7116", "3.66150000000000000E+0003",
         "1:01:01.5"},
        {-90, "-90", "FFFFFFA6", minus90.c_str(), "37777777646", "-9.00000000000000000E+0001",
         "-0:01:30"},
        {-2147483647, "-2147483647", "80000001", minusMax.c_str(), "20000000001",
         "-2.14748364700000000E+0009", "-596523:14:07"},
        {2147483647, "2147483647", "7FFFFFFF", Ones31.c_str(), "17777777777",
         "2.14748364700000000E+0009", "596523:14:07"},
        {2147483647.5L, Over, Over, Over, Over, "2.14748364750000000E+0009", Over},
        {-2147483648.0L, Over, Over, Over, Over, "-2.14748364800000000E+0009", Over},
        {1e10L, Over, Over, Over, Over, "1.00000000000000000E+0010", Over},
        {1e-20L, "0", "0", "0", "0", "1.00000000000000000E-0020", "0:00:00"},
        {-1e-300L, "-0", "0", "0", "0", "-1.00000000000000000E-0300", "-0:00:00"},
        {0.1L, "0.1", "0", "0", "0", "1.00000000000000000E-0001", "0:00:00.1"},
        {2147483646.7L, "2147483646.7", "7FFFFFFF", Ones31.c_str(), "17777777777",
         "2.14748364670000000E+0009", "596523:14:06.7"},
        // Rounding at the 18th decimal place carries into the integer part.
        {0.9999999999999999999L, "1", "1", "1", "1", "1.00000000000000000E+0000", "0:00:01"},
        // Seconds that round up to a whole minute carry into minutes and hours.
        {59.999999999L, "59.999999999", "3C", "111100", "74", "5.99999999990000000E+0001",
         "0:01:00"},
        {3599.999999999L, "3599.999999999", "E10", "111000010000", "7020",
         "3.59999999999900000E+0003", "1:00:00"},
        {-119.999999996L, "-119.999999996", "FFFFFF88", "11111111111111111111111110001000",
         "37777777610", "-1.19999999996000000E+0002", "-0:02:00"},
        {5e-19L, "0.000000000000000001", "0", "0", "0", "5.00000000000000000E-0019", "0:00:00"},
        {4e-19L, "0", "0", "0", "0", "4.00000000000000000E-0019", "0:00:00"},
        {1e4932L, Over, Over, Over, Over, "1.00000000000000000E+4932", Over},
        // Denormals keep their digits in the exponential text.
        {0x1p-16445L, "0", "0", "0", "0", "3.64519953188247460E-4951", "0:00:00"},
        {-0x1p-16400L, "-0", "0", "0", "0", "-1.28254056667789212E-4937", "-0:00:00"},
    };
    // One array serves all rows, so a text that a call failed to replace shows up as the previous
    // row's.
    ResultTextArray texts;
    for (const auto& c : cases) {
        FormatResults(c.v, texts);
        SCOPED_TRACE(texts[Exp].c_str());
        EXPECT_EQ(texts[Dec].view(), c.dec);
        EXPECT_EQ(texts[Hex].view(), c.hex);
        EXPECT_EQ(texts[Bin].view(), c.bin);
        EXPECT_EQ(texts[Oct].view(), c.oct);
        EXPECT_EQ(texts[Exp].view(), c.exp);
        EXPECT_EQ(texts[Time].view(), c.time);
    }
}

TEST(FormatResults, OverflowTextComesFromTheCatalogue) {
    ResultTextArray texts;
    FormatResults(1e10L, texts, "zu gross");
    EXPECT_EQ(texts[Dec].view(), "zu gross");
    EXPECT_EQ(texts[Time].view(), "zu gross");
    EXPECT_EQ(texts[Exp].view(), "1.00000000000000000E+0010");
    // The text passed before must not linger: without an argument the default is back.
    FormatResults(1e10L, texts);
    EXPECT_EQ(texts[Dec].view(), "MsgOverflow");
}

TEST(FormatResults, TextsReadBackInTheirBases) {
    // Integer texts are the rounded value; the decimal text is read back as a
    // decimal and must give the value to 18 digits; the exponential one too.
    const Extended values[] = {
        0,        1,      -1,         255,         2.5L,           -2.5L,
        1.0L / 3, -90,    2147483647, -2147483647, 12345.678L,     1e-7L,
        -0.0625L, 1e300L, -1e-4000L,  0.1L,        6.02214076e23L, 1.5e-4945L};
    ResultTextArray texts;
    for (Extended v : values) {
        FormatResults(v, texts);
        SCOPED_TRACE(texts[Exp].c_str());
        Extended back = 0;
        const char* exp = texts[Exp].c_str();
        ASSERT_TRUE(ReadNumber(exp[0] == '-' ? exp + 1 : exp, Engine::AsciiLocale, back));
        // Rounding to 18 digits errs by at most 5e-18 of the value, half the bound allowed here.
        // For 1.5e-4945 the bound underflows to zero, so that denormal must come back exactly.
        EXPECT_LE(Engine::AbsoluteValue(back - Engine::AbsoluteValue(v)),
                  Engine::AbsoluteValue(v) * 1e-17L);
        // Beyond this the remaining texts hold the overflow text, which is no number.
        if (Engine::AbsoluteValue(v) > 2147483647) continue;
        const auto n = static_cast<Extended>(Round(v));
        // Negative values are written as their 32-bit pattern, which reads back as a positive
        // number: -90 gives FFFFFFA6, that is 4294967296 - 90 = 4294967206.
        const auto pattern = static_cast<Extended>(static_cast<std::uint32_t>(Round(v)));
        ShortString hex = texts[Hex];
        // The letters H, B and O tell the reader which base the digits are in.
        hex.append("H");
        ShortString bin = texts[Bin];
        bin.append("B");
        ShortString oct = texts[Oct];
        oct.append("O");
        for (const ShortString* t : {&hex, &bin, &oct}) {
            ASSERT_TRUE(ReadNumber(t->view(), Engine::AsciiLocale, back)) << t->c_str();
            EXPECT_EQ(back, n < 0 ? pattern : n) << t->c_str();
        }
        const char* dec = texts[Dec].c_str();
        ASSERT_TRUE(ReadNumber(dec[0] == '-' ? dec + 1 : dec, Engine::AsciiLocale, back));
        // 5e-19 is half a unit in the 18th decimal place and covers values such as 1e-4000 that
        // print as 0; the relative part covers the limit of 18 digits.
        EXPECT_LE(Engine::AbsoluteValue(Engine::AbsoluteValue(v) - back),
                  5e-19L + Engine::AbsoluteValue(v) * 1e-17L);
    }
}

TEST(FormatResults, IntegerTextsAndTimeFieldsFollowRoundAndTrunc) {
    // The texts take the rounded integer and the hours and minutes from the
    // bits; they must agree with Round and with Trunc of the divisions.
    std::mt19937_64 rng(3);
    // 0.49999999999999999997 is the value just under one half and must round to 0, although adding
    // 0.5 to it in extended precision already gives 1.
    std::vector<Extended> values = {0.5L,
                                    -0.5L,
                                    1.5L,
                                    0.49999999999999999997L,
                                    -0.49999999999999999997L,
                                    2147483646.5L,
                                    -2147483646.5L,
                                    3599.9999999999999999L,
                                    3600,
                                    7199.99999L,
                                    59.999999999999999999L};
    for (int i = 0; i < 20000; ++i) {
        // rng() >> 1 is below 2^63, so v lies in [0, 2^scale), with scale from -8 to 31.
        const int scale = static_cast<int>(rng() % 40) - 8;
        Extended v = Ldexp(Extended(rng() >> 1), scale - 63);
        // Every fourth value is moved to an exact half, every fifth just under one, and every
        // seventh to a whole number of hours or a hair below it. When i fits several, the later
        // step works on the earlier result.
        if (i % 4 == 0) v = Floor(v) + 0.5L;
        if (i % 5 == 0) v = NextAfter(Floor(v) + 0.5L, Extended{0});
        if (i % 7 == 0) v = Floor(v / 3600) * 3600 - Ldexp(Extended{1}, scale - 70);
        if (Engine::AbsoluteValue(v) > 2147483647) continue;
        values.push_back(rng() % 2 ? -v : v);
    }
    ResultTextArray texts;
    for (Extended v : values) {
        FormatResults(v, texts);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(Round(v)));
        EXPECT_EQ(texts[Hex].view(), hex) << std::hexfloat << Ld(v);
        const Extended a = Engine::AbsoluteValue(v);
        // Hours and minutes come from the magnitude, and the sign goes in front: 2147483647 gives
        // h = 596523, leaves 847 seconds and so m = 14.
        int h = Trunc(a / 3600);
        int m = Trunc((a - static_cast<Extended>(h) * 3600) / 60);
        // Seconds that round to 60 at the 8th decimal carry into the minutes.
        if (a - static_cast<Extended>(h) * 3600 - static_cast<Extended>(m) * 60 >= 59.999999995L &&
            ++m == 60) {
            // 3599.999999999 has h = 0, m = 59 and 59.999999999 seconds; the carry makes m 60, so
            // the fields become 1:00.
            m = 0;
            ++h;
        }
        char fields[32];
        std::snprintf(fields, sizeof fields, "%s%d:%02d:", v < 0 ? "-" : "", h, m);
        // Compares the text up to the second colon; the seconds are left to the table of cases
        // above.
        EXPECT_EQ(texts[Time].view().substr(0, std::string_view(fields).size()), fields)
            << std::hexfloat << Ld(v);
    }
}

} // namespace
