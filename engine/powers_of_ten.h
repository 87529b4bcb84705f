// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Powers of ten as 128-bit binary significands: the table the number reader
// and the digit generator both scale by.
//
// 10^(19c) for every chunk c the two need, as a 128-bit significand with its
// top bit set, truncated: 10^(19c) = (hi * 2^64 + lo) * 2^exp2 * (1 + d),
// 0 <= d < 2^-127. A power 10^q is this times the exact 10^(q - 19c).

#include <array>
#include <cstdint>

namespace Engine {

struct PowerEntry {
    std::uint64_t hi, lo;
    int exp2;
};

inline constexpr int ChunkDigits = 19;
// The digit generator's q = 17 - E spans 17 - 4932 .. 17 + 4951 (largest value
// to least denormal); the reader's scales of a 38-digit mantissa reach down to
// -4990, below which every value is nearer to zero than to the least denormal.
inline constexpr int MinChunk = -263;
inline constexpr int MaxChunk = 262;
inline constexpr int ChunkCount = MaxChunk - MinChunk + 1;

// 10^0 .. 10^19, exact.
constexpr std::array<std::uint64_t, 20> BuildSmallPowersOfTen() {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (int i = 1; i < 20; ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
inline constexpr auto SmallPowersOfTen = BuildSmallPowersOfTen();

// Index c - MinChunk.
extern const std::array<PowerEntry, ChunkCount> PowersOfTen;

inline const PowerEntry& PowerOfTenChunk(int c) {
    return PowersOfTen[c - MinChunk];
}

} // namespace Engine
