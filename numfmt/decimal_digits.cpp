// SPDX-License-Identifier: GPL-3.0-or-later
#include "numfmt/decimal_digits.h"

// |x| = m * 2^e exactly, with a 64-bit m. The 18 digits are round(|x| * 10^q) for
// q = 17 - E. That product is first approximated from below in 128-bit fixed
// point, with an error under 2^-63; rounding to nearest only depends on whether
// the fraction exceeds one half, so the approximation decides it except within
// 2^-60 of one half. Those cases (exact ties included) are settled by comparing
// 2 * m * 2^e * 10^q with 2N + 1 in exact big-integer arithmetic.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/big_integer.h"
#include "engine/powers_of_ten.h"
#include "engine/x87_layout.h"

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

using Engine::ChunkDigits;
using Engine::PowerEntry;
constexpr auto& SmallPowers = Engine::SmallPowersOfTen;
constexpr u64 Pow10_17 = SmallPowers[17];
constexpr u64 Pow10_18 = SmallPowers[18];

// An approximation from below of y = m * 2^e * 10^q: its integer part and the
// next 64 bits of its fraction. y - approximation < 2^-63.
struct Scaled {
    u64 integer, fraction;
};

Scaled ScaleApprox(u64 m, int e, int q) {
    const int c = (q >= 0 ? q : q - (ChunkDigits - 1)) / ChunkDigits;
    const int r = q - ChunkDigits * c;
    const PowerEntry& p = Engine::PowerOfTenChunk(c);
    const u128 a = static_cast<u128>(m) * SmallPowers[r]; // exact: below 2^124
    const u64 a0 = static_cast<u64>(a), a1 = static_cast<u64>(a >> 64);

    // R = a * (hi:lo), 256 bits, exact.
    const u128 p00 = static_cast<u128>(a0) * p.lo, p01 = static_cast<u128>(a0) * p.hi;
    const u128 p10 = static_cast<u128>(a1) * p.lo, p11 = static_cast<u128>(a1) * p.hi;
    u64 rw[4];
    rw[0] = static_cast<u64>(p00);
    u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
    rw[1] = static_cast<u64>(mid);
    mid = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + static_cast<u64>(p11);
    rw[2] = static_cast<u64>(mid);
    rw[3] = static_cast<u64>((mid >> 64) + (p11 >> 64));

    // y ~ R * 2^(exp2 + e); the 64 fraction bits start at bit t of R.
    const int t = -(p.exp2 + e) - 64;
    auto word = [&](int i) -> u64 { return i >= 0 && i < 4 ? rw[i] : 0; };
    const int wi = t >> 6, b = t & 63;
    Scaled s;
    if (b == 0) {
        s.fraction = word(wi);
        s.integer = word(wi + 1);
    } else {
        s.fraction = (word(wi) >> b) | (word(wi + 1) << (64 - b));
        s.integer = (word(wi + 1) >> b) | (word(wi + 2) << (64 - b));
    }
    return s;
}

using namespace Engine::Exact;

// Sign of m * 2^e * 10^q - (n + 1/2), exactly.
int CompareWithHalf(u64 m, int e, int q, u64 n) {
    Big x, y;
    SetSmall(x, m);
    SetSmall(y, static_cast<u128>(n) * 2 + 1);
    // 2 * m * 2^e * 10^q = m * 5^q * 2^(e + q + 1); a negative q moves 5^-q across.
    if (q >= 0)
        MulPow5(x, q);
    else
        MulPow5(y, -q);
    return CompareScaled(x, e + q + 1, y, 0);
}

constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233"
                              "34353637383940414243444546474849505152535455565758596061626364656667"
                              "6869707172737475767778798081828384858687888990919293949596979899";

void WritePair(unsigned v, char* out) {
    out[0] = DigitPairs[2 * v];
    out[1] = DigitPairs[2 * v + 1];
}

// v below 10^9, as exactly nine digits.
void WriteNineDigits(std::uint32_t v, char* out) {
    out[0] = static_cast<char>('0' + v / 100000000);
    const std::uint32_t rest = v % 100000000;
    const std::uint32_t high = rest / 10000, low = rest % 10000;
    WritePair(high / 100, out + 1);
    WritePair(high % 100, out + 3);
    WritePair(low / 100, out + 5);
    WritePair(low % 100, out + 7);
}

// G after its rounding (up: once more), and E.
void Round(u64& g, bool up, int& exponent) {
    if (up) ++g;
    if (g >= Pow10_18) {
        g = Pow10_17;
        ++exponent;
    }
}

// Most values a calculator shows have a binary point inside 128 bits of
// m * 10^q: for 0 <= q <= 19 and -127 <= e < 0, m * 10^q * 2^e is an exact
// 128-bit product shifted right, and its dropped bits decide the rounding
// exactly, ties included. g: the integer part; up: whether it rounds up.
bool ExactInWords(u64 m, int e, int q, u64& g, bool& up) {
    if (q < 0 || q > 19 || e >= 0 || e < -127) return false;
    const u128 product = static_cast<u128>(m) * SmallPowers[q];
    const int shift = -e;
    const u128 integer = product >> shift;
    if (integer >> 64) return false;
    const u128 rest = product - (integer << shift);
    const u128 half = static_cast<u128>(1) << (shift - 1);
    g = static_cast<u64>(integer);
    up = rest > half || (rest == half && (g & 1) != 0);
    return true;
}

// |x| = m * 2^e with the top bit of m set; exponent is E0.
void SignificandScaled(u64 m, int e, int& exponent, u64& g, bool alwaysExact) {
    Scaled y = ScaleApprox(m, e, 17 - exponent);
    if (y.integer >= Pow10_18) {
        ++exponent;
        y = ScaleApprox(m, e, 17 - exponent);
    }
    g = y.integer;
    constexpr u64 Half = u64{1} << 63;
    constexpr u64 Margin = 16;
    bool up;
    if (!alwaysExact && y.fraction > Half) {
        up = true;
    } else if (!alwaysExact && y.fraction < Half - Margin) {
        up = false;
    } else {
        const int cmp = CompareWithHalf(m, e, 17 - exponent, g);
        up = cmp > 0 || (cmp == 0 && (g & 1) != 0);
    }
    Round(g, up, exponent);
}

// G and E of a finite non-zero x.
void Significand(const Extended& x, bool alwaysExact, u64& g, int& exponent) {
    // Denormals have exponent field 0 and the weight of field 1.
    const Engine::ExtendedBits bits = Engine::BitsOf(x);
    u64 m = bits.significand;
    const int field = bits.BiasedExponent();
    int e = (field == 0 ? 1 : field) - Engine::ExponentBias - 63;
    const int z = std::countl_zero(m);
    m <<= z;
    e -= z;

    // 2^(e+63) <= |x| < 2^(e+64), so E is E0 or E0 + 1.
    exponent = FloorLog10Pow2(e + 63);
    bool up;
    if (!alwaysExact && ExactInWords(m, e, 17 - exponent, g, up)) {
        if (g < Pow10_18) {
            Round(g, up, exponent);
            return;
        }
        ++exponent;
        if (ExactInWords(m, e, 17 - exponent, g, up)) {
            Round(g, up, exponent);
            return;
        }
        --exponent;
    }
    SignificandScaled(m, e, exponent, g, alwaysExact);
}

DecimalDigitsResult Convert(const Extended& x, bool alwaysExact) {
    DecimalDigitsResult res;
    if (x == 0 || !Engine::IsFiniteValue(x)) return res;
    res.negative = x < 0;
    u64 g;
    Significand(x, alwaysExact, g, res.exponent);
    res.count = 18;
    // Two independent halves of nine digits keep the division chains short.
    WriteNineDigits(static_cast<std::uint32_t>(g / 1000000000), res.digits);
    WriteNineDigits(static_cast<std::uint32_t>(g % 1000000000), res.digits + 9);
    return res;
}

} // namespace

int FloorLog10Pow2(int k) {
    // log10(2) * 2^48, rounded up; exact for |k| < 2^20 (checked by the tests
    // over the whole range the extended type needs).
    return static_cast<int>((static_cast<std::int64_t>(k) * 84732411018728LL) >> 48);
}

DecimalDigitsResult DecimalDigits(const Extended& x) {
    return Convert(x, false);
}

DecimalDigitsResult DecimalDigitsAlwaysExact(const Extended& x) {
    return Convert(x, true);
}

std::uint64_t DecimalSignificand(const Extended& x, int& exponent) {
    exponent = 0;
    if (x == 0 || !Engine::IsFiniteValue(x)) return 0;
    u64 g;
    Significand(x, false, g, exponent);
    return g;
}
