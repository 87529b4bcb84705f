// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number literals: decides whether a number token is a number and reads its value.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/decimal_conversion.h"
#include "engine/evaluator.h"
#include "engine/extended.h"

// True and the value for a number text; false otherwise. Letters are upper-cased
// with the locale's mapping, and its translated multiplier suffixes are tried
// after the built-in ones. An overflow caused by a multiplier suffix is an
// arithmetic failure (EMathError), not a false answer.
[[nodiscard]] bool ReadNumber(std::string_view text, const Engine::Locale& locale, Extended& value);

namespace Engine {

// A decimal exponent beyond this refuses the literal.
inline constexpr int ExponentLimit = 4998;

// Up to 19 mantissa digits are one exact 64-bit integer (10^19 - 1 < 2^64).
inline constexpr int PlainDigitsMax = 19;

// Powers of ten that are exact in extended precision (5^27 < 2^64).
inline constexpr int ExactPowerMax = 27;
constexpr std::array<Extended, ExactPowerMax + 1> BuildExactPowers() {
    std::array<Extended, ExactPowerMax + 1> p{};
    std::uint64_t five = 1; // 10^i = 5^i * 2^i
    for (int i = 0; i <= ExactPowerMax; ++i, five *= 5)
        p[i] = Engine::ExtendedConstant(five, i);
    return p;
}
inline constexpr auto ExactPowers = BuildExactPowers();

// The powers that a double holds exactly too (5^22 < 2^53): the x87 unit reads
// a double operand in one step, an extended one in several. The same values.
inline constexpr int ExactDoublePowerMax = 22;
constexpr std::array<double, ExactDoublePowerMax + 1> BuildExactDoublePowers() {
    std::array<double, ExactDoublePowerMax + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= ExactDoublePowerMax; ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
inline constexpr auto ExactDoublePowers = BuildExactDoublePowers();
#if !NUMORA_EXTENDED_IS_SOFT
static_assert(ExactDoublePowers[ExactDoublePowerMax] == ExactPowers[ExactDoublePowerMax]);
#endif

// m * 10^scale, correctly rounded, for a mantissa of at most PlainDigitsMax
// digits: the scanner reads the common literals with it while it scans them.
// With an exactly representable power one multiplication rounds once; every
// other scale goes through the exact conversion. Raises no failure flag.
[[nodiscard]] inline bool PlainDecimalValue(std::uint64_t m, int scale, Extended& value) {
#if !NUMORA_EXTENDED_IS_SOFT // the software type has no faster operand
    if (scale >= 0 && scale <= ExactDoublePowerMax) {
        value = static_cast<Extended>(m) * ExactDoublePowers[scale];
        return true;
    }
    if (scale < 0 && scale >= -ExactDoublePowerMax) {
        value = static_cast<Extended>(m) / ExactDoublePowers[-scale];
        return true;
    }
#endif
    if (scale >= 0 && scale <= ExactPowerMax) {
        value = static_cast<Extended>(m) * ExactPowers[scale];
        return true;
    }
    if (scale < 0 && scale >= -ExactPowerMax) {
        value = static_cast<Extended>(m) / ExactPowers[-scale];
        return true;
    }
    return DecimalToExtended(m, scale, value);
}

} // namespace Engine
