// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimal to extended: the value nearest to D * 10^scale, ties to even, for a
// decimal integer D of any length, without the C library.

#include <cstdint>
#include <string_view>

#include "engine/extended.h"

namespace Engine {

// D given as its digits ("0" to "9" only; leading and trailing zeros allowed).
// False when the value rounds beyond the largest finite extended value; a value
// too small for the least denormal becomes a denormal or zero.
[[nodiscard]] bool DecimalToExtended(std::string_view digits, int scale, Extended& value);

// D as the digits of a literal's integer part and then its fraction part:
// whole.fraction * 10^exponent.
[[nodiscard]] bool DecimalToExtended(std::string_view whole, std::string_view fraction,
                                     int exponent, Extended& value);

// D given as a number.
[[nodiscard]] bool DecimalToExtended(std::uint64_t d, int scale, Extended& value);

} // namespace Engine
