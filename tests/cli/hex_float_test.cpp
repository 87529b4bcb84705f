// SPDX-License-Identifier: GPL-3.0-or-later
// The fast "%La" writer must give printf's text for every value.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "cli/hex_float.h"

namespace {

std::string Printf(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%La", v);
    return text;
}

// The returned length must equal strlen, so the writer has to end the text with a zero and leave
// it out of the count.
std::string Ours(long double v) {
    char text[HexFloatSize];
    std::size_t n = FormatHexFloat(v, text);
    EXPECT_EQ(std::strlen(text), n);
    return {text, n};
}

TEST(HexFloat, MatchesPrintfOnChosenValues) {
    const long double cases[] = {
        0.0L,
        -0.0L,
        1.0L,
        -1.0L,
        5415.0L,
        2.0L / 3,
        0.1L,
        1e10L,
        -2.5L,
        255.0L,
        LDBL_MAX,
        -LDBL_MAX,
        LDBL_MIN,
        LDBL_MIN / 2,
        LDBL_TRUE_MIN,
        -LDBL_TRUE_MIN,
        std::nextafter(1.0L, 2.0L),
        std::nextafter(1.0L, 0.0L),
        1e-4000L,
        1e4000L,
        HUGE_VALL,
        -HUGE_VALL,
        std::numeric_limits<long double>::quiet_NaN(),
        -std::numeric_limits<long double>::quiet_NaN(),
    };
    // Compared as text, since a NaN never equals itself and -0.0 equals 0.0 as numbers.
    for (long double v : cases)
        EXPECT_EQ(Ours(v), Printf(v)) << Printf(v);
}

TEST(HexFloat, MatchesPrintfOnRandomValuesOfEveryExponent) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        // Any significand with its integer bit, any exponent field but the
        // top one; sometimes a short significand, as most results have.
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        // Clears 0 to 63 low bits; a shift of 60 keeps the top four. Bit 63 survives even the
        // largest shift, so the value stays normalized.
        if (i % 3 == 0) significand &= ~std::uint64_t{0} << (random() % 64);
        std::uint16_t signAndExponent = static_cast<std::uint16_t>(random() % 0x7FFF);
        if (random() & 1) signAndExponent |= 0x8000;
        // Exponent field 0 needs a clear integer bit: the shift moves it from bit 63 to 62.
        if ((signAndExponent & 0x7FFF) == 0) significand >>= 1; // a denormal
        // Relies on the little-endian x87 layout: significand in bytes 0 to 7, sign and exponent
        // in 8 and 9, zeros in the padding.
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &significand, 8);
        std::memcpy(bytes + 8, &signAndExponent, 2);
        long double v;
        std::memcpy(&v, bytes, sizeof v);
        // ASSERT stops at the first mismatch instead of reporting up to 200000.
        ASSERT_EQ(Ours(v), Printf(v));
    }
}

} // namespace
