// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact comparisons of large products for the two decimal conversions, for
// the few values whose rounding an approximation cannot decide.

#include <bit>
#include <cstdint>

namespace Engine::Exact {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Unsigned big integers for the rare exact decisions; fixed capacity, no allocation.
// The largest operands: m * 5^4969 of the digit generator (about 11600 bits),
// and (2N + 1) * 5^5206 or 254 decimal digits times 5^4998 of the reader.
inline constexpr int BigWords = 200;
struct Big {
    int n = 0; // words in use, no leading zero word
    u64 w[BigWords];
};

inline void SetSmall(Big& b, u128 v) {
    b.n = 0;
    while (v != 0) {
        b.w[b.n++] = static_cast<u64>(v);
        v >>= 64;
    }
}

// b = b * f + add.
inline void MulAddSmall(Big& b, u64 f, u64 add) {
    u128 carry = add;
    for (int i = 0; i < b.n; ++i) {
        carry += static_cast<u128>(b.w[i]) * f;
        b.w[i] = static_cast<u64>(carry);
        carry >>= 64;
    }
    if (carry != 0) b.w[b.n++] = static_cast<u64>(carry);
}

inline void MulSmall(Big& b, u64 f) {
    u128 carry = 0;
    for (int i = 0; i < b.n; ++i) {
        carry += static_cast<u128>(b.w[i]) * f;
        b.w[i] = static_cast<u64>(carry);
        carry >>= 64;
    }
    if (carry != 0) b.w[b.n++] = static_cast<u64>(carry);
}

inline void MulPow5(Big& b, int k) {
    constexpr u64 Five27 = 7450580596923828125ULL;
    for (; k >= 27; k -= 27)
        MulSmall(b, Five27);
    u64 f = 1;
    for (; k > 0; --k)
        f *= 5;
    if (f != 1) MulSmall(b, f);
}

inline int BitLength(const Big& b) {
    return b.n == 0 ? 0 : 64 * (b.n - 1) + std::bit_width(b.w[b.n - 1]);
}

inline void ShiftLeft(Big& b, int bits) {
    if (b.n == 0 || bits == 0) return;
    const int words = bits / 64, s = bits % 64;
    int n = b.n + words + 1;
    b.w[n - 1] = 0;
    for (int i = b.n - 1; i >= 0; --i) {
        u64 v = b.w[i];
        if (s != 0) {
            b.w[i + words + 1] |= v >> (64 - s);
            b.w[i + words] = v << s;
        } else {
            b.w[i + words] = v;
        }
    }
    for (int i = 0; i < words; ++i)
        b.w[i] = 0;
    while (n > 0 && b.w[n - 1] == 0)
        --n;
    b.n = n;
}

inline int Compare(const Big& x, const Big& y) {
    if (x.n != y.n) return x.n < y.n ? -1 : 1;
    for (int i = x.n - 1; i >= 0; --i)
        if (x.w[i] != y.w[i]) return x.w[i] < y.w[i] ? -1 : 1;
    return 0;
}

// Sign of x * 2^kx - y * 2^ky for non-negative x, y and any shifts.
inline int CompareScaled(Big& x, int kx, Big& y, int ky) {
    const int shift = kx < ky ? kx : ky;
    kx -= shift;
    ky -= shift;
    const int lx = BitLength(x) + kx, ly = BitLength(y) + ky;
    if (lx != ly) return lx < ly ? -1 : 1;
    // Equal lengths: shifting the smaller one leaves it no longer than the other.
    ShiftLeft(x, kx);
    ShiftLeft(y, ky);
    return Compare(x, y);
}

} // namespace Engine::Exact
