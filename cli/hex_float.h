// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact value of a result as C's printf("%La") writes an x87 long double, e.g. "0xa.938p+9"
// for 5415: the 64-bit significand in hexadecimal, its first four bits before
// the point, trailing zeros dropped, and the binary exponent that goes with it.

#include <cstddef>

#include "engine/extended.h"

// Writes the text and a terminating zero into out (at least HexFloatSize bytes)
// and returns its length.
inline constexpr std::size_t HexFloatSize = 32;
std::size_t FormatHexFloat(const Extended& v, char* out);
