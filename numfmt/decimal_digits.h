// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 18 significant decimal digits of an extended value, correctly rounded.

#include <cstdint>

#include "engine/extended.h"

struct DecimalDigitsResult {
    bool negative = false;
    int count = 0;    // 18, or 0 for zero
    int exponent = 0; // E: the value is g1.g2...g18 * 10^E
    char digits[18] = {};
};

// The exact value of |x| rounded to 18 significant digits, ties to even.
// Denormals get their digits too; only zero has none.
DecimalDigitsResult DecimalDigits(const Extended& x);

// The same 18 digits as one number G (10^17 <= G < 10^18, |x| is about
// G * 10^(exponent - 17)), without writing them; 0 for zero.
std::uint64_t DecimalSignificand(const Extended& x, int& exponent);

// Same digits, but every rounding decision is settled by exact big-integer
// comparison instead of only the doubtful ones (for tests of the slow path).
DecimalDigitsResult DecimalDigitsAlwaysExact(const Extended& x);

// floor(k * log10(2)) for the binary exponents of extended values.
int FloorLog10Pow2(int k);
