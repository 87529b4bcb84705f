// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 128-bit fixed-point arithmetic for the fast paths of the correctly rounded
// functions, and the one rounding decision they all end in. Integers only: the
// same bits on every processor.

#include <bit>
#include <cstdint>

#include "engine/x87_layout.h"

namespace Engine::Fixed {

using u64 = std::uint64_t;
using u128 = unsigned __int128;
using i128 = __int128;

inline int LeadingZeros(u128 v) {
    const u64 hi = static_cast<u64>(v >> 64);
    return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<u64>(v));
}

struct U256 {
    u128 hi, lo;
};

// The exact product of two 128-bit integers.
inline U256 Multiply(u128 a, u128 b) {
    const u128 a0 = static_cast<u64>(a), a1 = a >> 64;
    const u128 b0 = static_cast<u64>(b), b1 = b >> 64;
    const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u128 middle = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64),
            (middle << 64) | static_cast<u64>(p00)};
}

// floor(a * b / 2^shift) for 64 <= shift <= 128, when the quotient fits 128 bits.
inline u128 MultiplyShift(u128 a, u128 b, int shift) {
    const U256 p = Multiply(a, b);
    if (shift == 128) return p.hi;
    return (p.hi << (128 - shift)) | (p.lo >> shift);
}

// The same for signed factors, rounded toward minus infinity: the error is
// below one unit either way.
inline i128 MultiplyShiftSigned(i128 a, i128 b, int shift) {
    const bool negative = (a < 0) != (b < 0);
    const u128 ua = a < 0 ? -static_cast<u128>(a) : static_cast<u128>(a);
    const u128 ub = b < 0 ? -static_cast<u128>(b) : static_cast<u128>(b);
    const u128 m = MultiplyShift(ua, ub, shift);
    return negative ? -static_cast<i128>(m) : static_cast<i128>(m);
}

// What a fast path rounds: the exact result lies within
// error * 2^exponent of (-1)^negative * magnitude * 2^exponent.
struct Approximation {
    bool valid = false; // false: outside the fast path's range
    bool negative = false;
    u128 magnitude = 0;
    int exponent = 0;
    u128 error = 0;
};

// The extended value nearest to (-1)^negative * magnitude * 2^exponent, when
// the true value lies within error * 2^exponent of it and that interval holds
// no point half-way between two neighbours; false otherwise (the caller then
// asks the exact path). Only normal results are given: a denormal or an
// infinite one is left to the exact path too. The rounding is decided by the
// bits below the 64 kept ones: their distance from the half-way point must
// exceed the error. A result that is itself an extended value lies far from
// every half-way point and passes.
[[nodiscard]] inline bool RoundToExtended(bool negative, u128 magnitude, int exponent, u128 error,
                                          ExtendedBits& out) {
    // Fewer than about 100 significant bits cannot carry a 64-bit decision.
    if (magnitude >> 100 == 0) return false;
    const int shift = LeadingZeros(magnitude);
    magnitude <<= shift;
    error <<= shift;
    exponent -= shift;
    if (error >> 60 != 0) return false;
    u64 significand = static_cast<u64>(magnitude >> 64);
    const u64 low = static_cast<u64>(magnitude);
    constexpr u64 half = u64{1} << 63;
    if ((low > half ? low - half : half - low) <= error) return false;
    // The value is significand * 2^(exponent + 64); its integer bit weighs
    // 2^(exponent + 127).
    int integerBit = exponent + 127;
    if (low > half && ++significand == 0) {
        significand = half;
        ++integerBit;
    }
    const int biased = integerBit + ExponentBias;
    if (biased < 1 || biased >= MaxBiasedExponent) return false;
    out.significand = significand;
    out.signExponent = static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0));
    return true;
}

// x = m * 2^(e - 63) with m normalised (top bit set); false for zeros,
// infinities and NaNs.
inline bool Decompose(const Extended& x, bool& negative, u64& m, int& e) {
    const ExtendedBits b = BitsOf(x);
    const int biased = b.BiasedExponent();
    negative = b.Negative();
    m = b.significand;
    if (biased == MaxBiasedExponent || m == 0) return false;
    if (biased == 0) { // a denormal
        const int s = std::countl_zero(m);
        m <<= s;
        e = 1 - ExponentBias - s;
        return true;
    }
    if ((m >> 63) == 0) return false; // an unnormal
    e = biased - ExponentBias;
    return true;
}

// The correctly rounded value of an approximation, when its bound decides it.
inline bool RoundApproximation(const Approximation& a, Extended& out) {
    ExtendedBits b;
    if (!a.valid || !RoundToExtended(a.negative, a.magnitude, a.exponent, a.error, b)) return false;
    out = ExtendedFromBits(b);
    return true;
}

} // namespace Engine::Fixed
