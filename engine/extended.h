// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's number type and its two conversions to 32-bit integers.
//
// Every value, literal and result is 80-bit extended precision: the x87
// unit's long double where the processor has one, elsewhere (or with
// NUMORA_SOFT_EXTENDED) the software type that gives the same bits.

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/soft_extended.h"

#if defined(NUMORA_SOFT_EXTENDED) || !(defined(__x86_64__) || defined(__i386__))
#define NUMORA_EXTENDED_IS_SOFT 1
using Extended = Engine::SoftExtended;
#else
#define NUMORA_EXTENDED_IS_SOFT 0
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the x87 unit's long double is the 80-bit extended type (64-bit significand)");
#endif

namespace Engine {

// significand * 2^exponent, which must be an extended value (normal or zero).
constexpr Extended ExtendedConstant(std::uint64_t significand, int exponent) {
#if NUMORA_EXTENDED_IS_SOFT
    if (significand == 0) return SoftExtended::FromBits(0, 0);
    while ((significand >> 63) == 0) {
        significand <<= 1;
        --exponent;
    }
    return SoftExtended::FromBits(significand, static_cast<std::uint16_t>(exponent + 63 + 16383));
#else
    long double v = static_cast<long double>(significand);
    for (; exponent > 0; --exponent)
        v *= 2;
    for (; exponent < 0; ++exponent)
        v /= 2;
    return v;
#endif
}

inline constexpr Extended Half = ExtendedConstant(1, -1);
inline constexpr Extended Infinity =
#if NUMORA_EXTENDED_IS_SOFT
    SoftExtended::FromBits(std::uint64_t{1} << 63, 0x7FFF);
#else
    std::numeric_limits<long double>::infinity();
#endif

// The few functions of the type beyond its operators; each is exact or, for
// the square root, correctly rounded, on both types.
#if NUMORA_EXTENDED_IS_SOFT
inline Extended AbsoluteValue(Extended x) {
    return Abs(x);
}
inline bool IsFiniteValue(Extended x) {
    return IsFinite(x);
}
inline bool IsInfiniteValue(Extended x) {
    return IsInfinite(x);
}
inline Extended SquareRoot(Extended x) {
    return Sqrt(x);
}
#else
inline Extended AbsoluteValue(Extended x) {
    return std::fabs(x);
}
inline bool IsFiniteValue(Extended x) {
    return std::isfinite(x);
}
inline bool IsInfiniteValue(Extended x) {
    return std::isinf(x);
}
// fsqrt: IEEE 754 requires the square root correctly rounded.
inline Extended SquareRoot(Extended x) {
    return std::sqrt(x);
}
#endif

} // namespace Engine

// The one failure of the engine. It carries no text: the evaluator's error
// fields say what went wrong and where.
struct EMathError {};

// Halves away from zero (x + 0.5 for x > 0, else x - 0.5, then toward zero).
// Out of the 32-bit range, infinite or NaN: an invalid operation, thrown as EMathError.
std::int32_t Round(Extended x);
// Toward zero; same range rule as Round.
std::int32_t Trunc(Extended x);
