// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bits of an extended value: the x87 80-bit layout, a 64-bit significand
// with its integer bit on top, then the sign and the 15-bit biased exponent.
// Both number types (extended.h) have it: the hardware type in memory, the
// software type as its two fields.

#include <bit>
#include <cstdint>

#include "engine/extended.h"

namespace Engine {

inline constexpr int ExponentBias = 16383;
inline constexpr int MaxBiasedExponent = 0x7FFF; // infinities and NaNs

struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signExponent;

    constexpr bool Negative() const { return (signExponent & 0x8000) != 0; }
    // 0 for zeros and denormals, whose integer bit has the weight of field 1.
    constexpr int BiasedExponent() const { return signExponent & 0x7FFF; }
};

#if NUMORA_EXTENDED_IS_SOFT

inline ExtendedBits BitsOf(const Extended& x) {
    return {x.Significand(), x.SignExponent()};
}
inline Extended ExtendedFromBits(ExtendedBits b) {
    return SoftExtended::FromBits(b.significand, b.signExponent);
}

#else

static_assert(std::endian::native == std::endian::little &&
                  std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::min_exponent == -16381,
              "the x87 80-bit layout, little-endian");

namespace Detail {
// The storage of the type: the ten bytes of the value, then padding, which is
// only ever read as unsigned char.
struct ExtendedStorage {
    std::uint64_t significand;
    std::uint16_t signExponent;
    unsigned char Padding[sizeof(Extended) - 10];
};
static_assert(sizeof(ExtendedStorage) == sizeof(Extended));
} // namespace Detail

// By reference: a value the x87 unit has just stored is read back in the same
// width, where a copy in other widths would wait for the store to complete.
inline ExtendedBits BitsOf(const Extended& x) {
    const auto s = std::bit_cast<Detail::ExtendedStorage>(x);
    return {s.significand, s.signExponent};
}

inline Extended ExtendedFromBits(ExtendedBits b) {
    return std::bit_cast<Extended>(Detail::ExtendedStorage{b.significand, b.signExponent, {}});
}

#endif

} // namespace Engine
