// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/powers_of_ten.h"

#include <bit>

// The table is computed at compile time with exact big-integer arithmetic.

namespace Engine {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr u64 Five19 = 19073486328125ULL;

constexpr int TableWords = 192;

// The top 128 bits of the big integer w[0..n), truncated; scale is added to the
// binary exponent.
constexpr PowerEntry TopBits(const u64* w, int n, int scale) {
    const int bits = 64 * (n - 1) + std::bit_width(w[n - 1]);
    const int sh = bits - 128;
    PowerEntry e{};
    if (sh <= 0) {
        u128 v = (static_cast<u128>(n > 1 ? w[1] : 0) << 64) | w[0];
        v <<= -sh;
        e.hi = static_cast<u64>(v >> 64);
        e.lo = static_cast<u64>(v);
    } else {
        auto word = [&](int i) -> u64 { return i < n ? w[i] : 0; };
        const int wi = sh / 64, b = sh % 64;
        if (b == 0) {
            e.lo = word(wi);
            e.hi = word(wi + 1);
        } else {
            e.lo = (word(wi) >> b) | (word(wi + 1) << (64 - b));
            e.hi = (word(wi + 1) >> b) | (word(wi + 2) << (64 - b));
        }
    }
    e.exp2 = scale + sh;
    return e;
}

constexpr std::array<PowerEntry, ChunkCount> BuildPowers() {
    std::array<PowerEntry, ChunkCount> t{};
    u64 w[TableWords] = {};
    // 10^(19c) = 5^(19c) * 2^(19c), with 5^(19c) exact.
    int n = 1;
    w[0] = 1;
    for (int c = 0; c <= MaxChunk; ++c) {
        t[c - MinChunk] = TopBits(w, n, ChunkDigits * c);
        u128 carry = 0;
        for (int i = 0; i < n; ++i) {
            carry += static_cast<u128>(w[i]) * Five19;
            w[i] = static_cast<u64>(carry);
            carry >>= 64;
        }
        if (carry != 0) w[n++] = static_cast<u64>(carry);
    }
    // 5^-(19c) from X = floor(2^W / 5^(19c)): dividing the floor again by 5^19
    // gives the floor of the exact quotient, so no error accumulates.
    constexpr int WWords = 186;
    for (int i = 0; i < TableWords; ++i)
        w[i] = 0;
    w[WWords] = 1;
    n = WWords + 1;
    for (int c = 1; c <= -MinChunk; ++c) {
        u128 rem = 0;
        for (int i = n - 1; i >= 0; --i) {
            u128 cur = (rem << 64) | w[i];
            w[i] = static_cast<u64>(cur / Five19);
            rem = cur % Five19;
        }
        while (w[n - 1] == 0)
            --n;
        t[-c - MinChunk] = TopBits(w, n, -ChunkDigits * c - 64 * WWords);
    }
    return t;
}
} // namespace

constinit const std::array<PowerEntry, ChunkCount> PowersOfTen = BuildPowers();

} // namespace Engine
