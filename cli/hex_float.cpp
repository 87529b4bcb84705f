// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/hex_float.h"

#include <cstdint>
#include <cstdio>

#include "engine/x87_layout.h"

// printf is a general formatter and costs as much as evaluating a line, so a
// stream of answers writes the common case here: every value with a non-zero
// exponent field. Zero and denormals, whose exponent printf writes by a rule of
// its own, still go to printf.
std::size_t FormatHexFloat(long double v, char* out) {
    const Engine::ExtendedBits bits = Engine::BitsOf(v);
    const std::uint64_t significand = bits.significand;
    const int biased = bits.BiasedExponent();
    if (biased == 0 || biased == Engine::MaxBiasedExponent) {
        int n = std::snprintf(out, HexFloatSize, "%La", v);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    static constexpr char Digits[] = "0123456789abcdef";
    char* p = out;
    if (bits.Negative()) *p++ = '-';
    *p++ = '0';
    *p++ = 'x';
    *p++ = Digits[significand >> 60];
    std::uint64_t rest = significand << 4;
    if (rest != 0) {
        *p++ = '.';
        while (rest != 0) {
            *p++ = Digits[rest >> 60];
            rest <<= 4;
        }
    }
    // The leading digit holds four bits, so the exponent is that of the
    // integer bit less three.
    int exponent = biased - Engine::ExponentBias - 3;
    *p++ = 'p';
    *p++ = exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    char digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0)
        *p++ = digits[--n];
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}
