// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimal digits eight at a time: where a run of digits ends, and the value of
// eight digits, with a few word operations instead of a loop over characters.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Engine {

// The eight bytes at p as one word, the first in the lowest byte.
inline std::uint64_t LoadEight(const char* p) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The high bit of every byte of w that is no digit "0" to "9". After the xor a
// digit is 0 to 9; adding 0x76 sets the high bit of a byte from 10 on. A carry
// out of a byte only comes from one that is flagged already and only reaches
// those after it, so the lowest flag is always right.
inline std::uint64_t NonDigitBytes(std::uint64_t w) {
    const std::uint64_t a = w ^ 0x3030303030303030u;
    return ((a + 0x7676767676767676u) | a) & 0x8080808080808080u;
}

// The first character from p on that is no digit. At least eight bytes must be
// readable after every digit of the run.
inline const char* SkipDigits(const char* p) {
    for (;;) {
        const std::uint64_t flags = NonDigitBytes(LoadEight(p));
        if (flags != 0) return p + (std::countr_zero(flags) >> 3);
        p += 8;
    }
}

// The value of the eight digits at p.
inline std::uint32_t EightDigits(const char* p) {
    std::uint64_t v = LoadEight(p) - 0x3030303030303030u;
    v = v * 10 + (v >> 8); // pairs of digits in every other byte
    v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
        32;
    return static_cast<std::uint32_t>(v);
}

// acc * 10^n + the value of the n digits of d; the caller sees to it that
// this fits in 64 bits.
inline std::uint64_t AppendDigits(std::uint64_t acc, const char* d, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        acc = acc * 100000000 + EightDigits(d + i);
    for (; i < n; ++i)
        acc = acc * 10 + static_cast<unsigned>(d[i] - '0');
    return acc;
}

} // namespace Engine
