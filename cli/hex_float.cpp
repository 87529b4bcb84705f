// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/hex_float.h"

#include <cstdint>
#include <cstring>

#include "engine/x87_layout.h"

// printf is a general formatter and costs as much as evaluating a line, so a
// stream of answers writes the text here, from the bits, as the C library
// writes an x87 long double: the same text from either number type.
std::size_t FormatHexFloat(const Extended& v, char* out) {
    const Engine::ExtendedBits bits = Engine::BitsOf(v);
    const std::uint64_t significand = bits.significand;
    int biased = bits.BiasedExponent();
    char* p = out;
    if (bits.Negative()) *p++ = '-';
    if (biased == Engine::MaxBiasedExponent) {
        std::memcpy(p, significand == std::uint64_t{1} << 63 ? "inf" : "nan", 4);
        return static_cast<std::size_t>(p + 3 - out);
    }
    if (significand == 0) {
        std::memcpy(p, "0x0p+0", 7);
        return static_cast<std::size_t>(p + 6 - out);
    }
    // A denormal has the exponent of field 1, its leading digit what its top
    // four bits are.
    if (biased == 0) biased = 1;
    static constexpr char Digits[] = "0123456789abcdef";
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
