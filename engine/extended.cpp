// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/extended.h"

#include "engine/x87_layout.h"

namespace {

// Rounds toward zero by reading the value's bits instead of converting on the
// x87 unit, which needs two switches of its rounding mode (fldcw) per
// conversion and was the cost of every integer operator.
// Fails like the conversion it replaces: out of the 32-bit range, infinite,
// NaN, or an unnormal (a bit pattern the x87 rejects as an invalid operand).
std::int32_t TruncateBits(Extended x) {
    const Engine::ExtendedBits bits = Engine::BitsOf(x);
    const std::uint64_t significand = bits.significand; // the integer bit is the top bit
    const int biased = bits.BiasedExponent();
    if (biased != 0 && (significand >> 63) == 0) throw EMathError{};
    const int exponent = biased - Engine::ExponentBias; // of the integer bit
    if (exponent < 0) return 0;                         // |x| < 1, zeros and denormals included
    if (exponent > 31) throw EMathError{};              // |x| >= 2^32, infinities and NaNs
    const std::uint64_t magnitude = significand >> (63 - exponent);
    if (bits.Negative()) {
        if (magnitude > 0x80000000u) throw EMathError{};
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > 0x7FFFFFFFu) throw EMathError{};
    return static_cast<std::int32_t>(magnitude);
}

} // namespace

std::int32_t Round(Extended x) {
    // The half is added in extended precision, rounded to nearest: 0.49999999999999999997
    // (the largest extended below 0.5) plus 0.5 rounds up to 1, as it always has.
    Extended shifted = x > 0 ? x + Engine::Half : x - Engine::Half;
    return TruncateBits(shifted);
}

std::int32_t Trunc(Extended x) {
    return TruncateBits(x);
}
