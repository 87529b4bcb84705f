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
#include <cstring>

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

static_assert(std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::min_exponent == -16381,
              "the decomposition below reads the x87 80-bit layout");

// 10^(19c) for every chunk c the exponents need, as a 128-bit significand with
// its top bit set, truncated: 10^(19c) = (hi * 2^64 + lo) * 2^exp2 * (1 + d),
// 0 <= d < 2^-127. A power 10^q is this times the exact 10^(q - 19c) below.
struct PowerEntry {
    u64 hi, lo;
    int exp2;
};

constexpr int ChunkDigits = 19;
// q = 17 - E spans 17 - 4932 .. 17 + 4951 (largest value to least denormal).
constexpr int MinChunk = -260;
constexpr int MaxChunk = 262;
constexpr int ChunkCount = MaxChunk - MinChunk + 1;
constexpr u64 Five19 = 19073486328125ULL;

constexpr std::array<u64, 19> BuildSmallPowers() {
    std::array<u64, 19> p{};
    p[0] = 1;
    for (int i = 1; i < 19; ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr auto SmallPowers = BuildSmallPowers();
constexpr u64 Pow10_17 = SmallPowers[17];
constexpr u64 Pow10_18 = SmallPowers[18];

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
constexpr auto Powers = BuildPowers();

// An approximation from below of y = m * 2^e * 10^q: its integer part and the
// next 64 bits of its fraction. y - approximation < 2^-63.
struct Scaled {
    u64 integer, fraction;
};

Scaled ScaleApprox(u64 m, int e, int q) {
    const int c = (q >= 0 ? q : q - (ChunkDigits - 1)) / ChunkDigits;
    const int r = q - ChunkDigits * c;
    const PowerEntry& p = Powers[c - MinChunk];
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

// Unsigned big integers for the rare exact decisions; fixed capacity, no allocation.
// The largest operand is m * 5^4969 (about 11600 bits).
constexpr int BigWords = 200;
struct Big {
    int n = 0; // words in use, no leading zero word
    u64 w[BigWords];
};

void SetSmall(Big& b, u128 v) {
    b.n = 0;
    while (v != 0) {
        b.w[b.n++] = static_cast<u64>(v);
        v >>= 64;
    }
}

void MulSmall(Big& b, u64 f) {
    u128 carry = 0;
    for (int i = 0; i < b.n; ++i) {
        carry += static_cast<u128>(b.w[i]) * f;
        b.w[i] = static_cast<u64>(carry);
        carry >>= 64;
    }
    if (carry != 0) b.w[b.n++] = static_cast<u64>(carry);
}

void MulPow5(Big& b, int k) {
    constexpr u64 Five27 = 7450580596923828125ULL;
    for (; k >= 27; k -= 27)
        MulSmall(b, Five27);
    u64 f = 1;
    for (; k > 0; --k)
        f *= 5;
    if (f != 1) MulSmall(b, f);
}

int BitLength(const Big& b) {
    return b.n == 0 ? 0 : 64 * (b.n - 1) + std::bit_width(b.w[b.n - 1]);
}

void ShiftLeft(Big& b, int bits) {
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

int Compare(const Big& x, const Big& y) {
    if (x.n != y.n) return x.n < y.n ? -1 : 1;
    for (int i = x.n - 1; i >= 0; --i)
        if (x.w[i] != y.w[i]) return x.w[i] < y.w[i] ? -1 : 1;
    return 0;
}

// Sign of x * 2^kx - y * 2^ky for non-negative x, y and any shifts.
int CompareScaled(Big& x, int kx, Big& y, int ky) {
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

DecimalDigitsResult Convert(Extended x, bool alwaysExact) {
    DecimalDigitsResult res;
    if (x == 0 || !std::isfinite(x)) return res;
    res.negative = x < 0;

    // The x87 layout: 64-bit significand with explicit leading bit, then sign
    // and 15-bit biased exponent. Denormals have exponent field 0 and weight 2^-16382.
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &x, sizeof x);
    u64 m;
    std::uint16_t se;
    std::memcpy(&m, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    const int field = se & 0x7FFF;
    int e = (field == 0 ? 1 : field) - 16383 - 63;
    const int z = std::countl_zero(m);
    m <<= z;
    e -= z;

    // 2^(e+63) <= |x| < 2^(e+64), so E is E0 or E0 + 1.
    int exponent = FloorLog10Pow2(e + 63);
    Scaled y = ScaleApprox(m, e, 17 - exponent);
    if (y.integer >= Pow10_18) {
        ++exponent;
        y = ScaleApprox(m, e, 17 - exponent);
    }
    u64 g = y.integer;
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
    if (up) ++g;
    if (g >= Pow10_18) {
        g = Pow10_17;
        ++exponent;
    }

    res.count = 18;
    res.exponent = exponent;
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

DecimalDigitsResult DecimalDigits(Extended x) {
    return Convert(x, false);
}

DecimalDigitsResult DecimalDigitsAlwaysExact(Extended x) {
    return Convert(x, true);
}
