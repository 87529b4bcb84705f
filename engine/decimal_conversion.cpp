// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/decimal_conversion.h"

// Up to 38 leading digits of D form a 128-bit integer M; M * 10^r is exact
// (r = scale mod 19, 10^r below 2^64), and times the table's truncated 128-bit
// significand P of 10^(scale - r) it gives a 320-bit product R that is at most
// R * 2^-127 below the true value (plus, when digits were left out, at most
// 10^r * (P + 1) more). The bits of R below the significand decide the rounding
// unless the half-way point lies inside that small interval: about one literal
// in 2^100 by chance, and every exact tie. Those are decided by comparing
// D * 10^scale with the half-way point in exact big-integer arithmetic.

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>

#include "engine/big_integer.h"
#include "engine/digit_runs.h"
#include "engine/powers_of_ten.h"
#include "engine/x87_layout.h"

namespace Engine {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr int MaxMantissaDigits = 38; // 10^38 < 2^127
constexpr int LeastDenormalExponent = -16445;
constexpr int LeastNormalExponent = 1 - ExponentBias; // -16382
constexpr int MaxExponent = ExponentBias;             // 16383

// Every value below these scales for a mantissa of n digits lies below half
// the least denormal (10^-4952 < 2^-16446); every value from 10^4933 on lies
// beyond the largest finite one.
constexpr int OverflowScale = 4933;
constexpr int UnderflowDecimal = -4952;

constexpr int Words = 6;
using Wide = std::array<u64, Words>; // little-endian

// a * b for a of na words and b of nb words, na + nb <= Words.
Wide Multiply(const u64* a, int na, const u64* b, int nb) {
    Wide r{};
    for (int i = 0; i < na; ++i) {
        u128 carry = 0;
        for (int j = 0; j < nb; ++j) {
            carry += static_cast<u128>(a[i]) * b[j] + r[i + j];
            r[i + j] = static_cast<u64>(carry);
            carry >>= 64;
        }
        r[i + nb] = static_cast<u64>(carry);
    }
    return r;
}

void Add(Wide& a, const Wide& b) {
    u128 carry = 0;
    for (int i = 0; i < Words; ++i) {
        carry += static_cast<u128>(a[i]) + b[i];
        a[i] = static_cast<u64>(carry);
        carry >>= 64;
    }
}

int BitLength(const Wide& a) {
    for (int i = Words - 1; i >= 0; --i)
        if (a[i] != 0) return 64 * i + std::bit_width(a[i]);
    return 0;
}

// Bits [from, from + 64) of a (zeros beyond its end).
u64 BitsAt(const Wide& a, int from) {
    if (from >= 64 * Words) return 0;
    const int w = from >> 6, b = from & 63;
    const u64 low = a[w] >> b;
    if (b == 0 || w + 1 >= Words) return low;
    return low | (a[w + 1] << (64 - b));
}

// Sign of a - 2^e.
int CompareWithPower(const Wide& a, int e) {
    const int length = BitLength(a);
    if (length != e + 1) return length < e + 1 ? -1 : 1;
    for (int i = 0; i < (e >> 6); ++i)
        if (a[i] != 0) return 1;
    return (a[e >> 6] & ((u64{1} << (e & 63)) - 1)) != 0 ? 1 : 0;
}

// The rounding to a multiple of 2^k (0 < k < 64 * Words) of a value in
// [low, low + width): 0 down, 1 up, -1 when the half-way point lies in the
// interval or at its low end.
int Decide(const Wide& low, const Wide& width, int k) {
    Wide rem = low; // low mod 2^k
    for (int i = 0; i < Words; ++i) {
        const int from = 64 * i;
        if (from >= k)
            rem[i] = 0;
        else if (from + 64 > k)
            rem[i] &= (u64{1} << (k - from)) - 1;
    }
    if (CompareWithPower(rem, k - 1) > 0) return 1;
    Add(rem, width);
    if (CompareWithPower(rem, k - 1) <= 0) return 0;
    return -1;
}

// The digits of D in two pieces (the integer and the fraction part of a
// literal), so that nobody copies them to take the point out.
struct Digits {
    std::string_view Head, Tail;

    std::size_t Size() const { return Head.size() + Tail.size(); }
    char operator[](std::size_t i) const {
        return i < Head.size() ? Head[i] : Tail[i - Head.size()];
    }
};

// Sign of D * 10^scale - (2n + 1) * 2^(halfExponent), exactly.
int CompareExactly(const Digits& digits, u64 d, int scale, u64 n, int halfExponent) {
    Exact::Big x, y;
    if (digits.Size() == 0) {
        Exact::SetSmall(x, d);
    } else {
        x.n = 0;
        const std::size_t size = digits.Size();
        std::size_t i = 0;
        while (i < size) {
            const std::size_t chunk = size - i < 19 ? size - i : 19;
            u64 v = 0;
            for (std::size_t j = 0; j < chunk; ++j)
                v = v * 10 + static_cast<u64>(digits[i + j] - '0');
            Exact::MulAddSmall(x, SmallPowersOfTen[chunk], v);
            i += chunk;
        }
    }
    Exact::SetSmall(y, static_cast<u128>(n) * 2 + 1);
    // D * 10^s = D * 5^s * 2^s; a negative s moves 5^-s to the other side.
    if (scale >= 0)
        Exact::MulPow5(x, scale);
    else
        Exact::MulPow5(y, -scale);
    return Exact::CompareScaled(x, scale, y, halfExponent);
}

// m * 10^scale with m != 0; truncated: digits follow m, so that the value lies in
// [m, m + 1) * 10^scale. digits / d: D for the exact decision.
bool Convert(u128 m, int scale, bool truncated, const Digits& digits, u64 d, int fullScale,
             Extended& value) {
    const int c = (scale >= 0 ? scale : scale - (ChunkDigits - 1)) / ChunkDigits;
    const int r = scale - ChunkDigits * c;
    const PowerEntry& p = PowerOfTenChunk(c);
    const u64 pw[2] = {p.lo, p.hi};
    const u64 mw[2] = {static_cast<u64>(m), static_cast<u64>(m >> 64)};
    const u64 tenR = SmallPowersOfTen[r];
    const Wide a = Multiply(mw, 2, &tenR, 1); // exact, below 2^187
    const Wide rr = Multiply(a.data(), 3, pw, 2);
    Wide width = a;
    if (truncated) {
        Wide tenP = Multiply(&tenR, 1, pw, 2);
        Add(width, tenP);
        Wide one{};
        one[0] = tenR;
        Add(width, one);
    }

    const int length = BitLength(rr);
    int top = p.exp2 + length - 1; // R * 2^exp2 lies in [2^top, 2^(top+1))
    if (top > MaxExponent) return false;
    const int bits = top >= LeastNormalExponent ? 64 : top - LeastDenormalExponent + 1;
    if (bits < 0 && top < LeastDenormalExponent - 2) {
        value = 0;
        return true;
    }
    const int k = length - bits; // bits of R below the unit of the result
    u64 n = bits > 0 ? BitsAt(rr, k) : 0;
    if (bits > 0 && bits < 64) n &= (u64{1} << bits) - 1;

    int up = bits < 0 ? -1 : Decide(rr, width, k);
    if (up < 0) {
        const int cmp = CompareExactly(digits, d, fullScale, n, k - 1 + p.exp2);
        up = cmp > 0 || (cmp == 0 && (n & 1) != 0);
    }
    if (up) {
        if (bits == 64 && n == ~u64{0}) {
            n = u64{1} << 63;
            ++top;
            if (top > MaxExponent) return false;
        } else {
            ++n;
        }
    }
    ExtendedBits out;
    out.significand = n;
    if (bits == 64) {
        out.signExponent = static_cast<std::uint16_t>(top + ExponentBias);
    } else {
        // A denormal; rounded up to 2^63 it is the least normal value.
        out.signExponent = static_cast<std::uint16_t>(n >> 63);
    }
    value = ExtendedFromBits(out);
    return true;
}

} // namespace

bool DecimalToExtended(std::uint64_t d, int scale, Extended& value) {
    if (d == 0) {
        value = 0;
        return true;
    }
    if (scale >= OverflowScale) return false;
    if (scale + 20 <= UnderflowDecimal) {
        value = 0;
        return true;
    }
    return Convert(d, scale, false, {}, d, scale, value);
}

bool DecimalToExtended(std::string_view whole, std::string_view fraction, int exponent,
                       Extended& value) {
    int scale = exponent - static_cast<int>(fraction.size());
    // Without the leading and the trailing zeros.
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.empty())
        while (!fraction.empty() && fraction.front() == '0')
            fraction.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.remove_suffix(1);
        ++scale;
    }
    if (fraction.empty()) {
        while (!whole.empty() && whole.back() == '0') {
            whole.remove_suffix(1);
            ++scale;
        }
    }
    const Digits digits{whole, fraction};
    const int count = static_cast<int>(digits.Size());
    if (count == 0) {
        value = 0;
        return true;
    }
    // D >= 10^(count - 1) and D < 10^count.
    if (scale + count - 1 >= OverflowScale) return false;
    if (scale + count <= UnderflowDecimal) {
        value = 0;
        return true;
    }
    if (count <= 19) {
        const u64 d = AppendDigits(AppendDigits(0, whole.data(), whole.size()), fraction.data(),
                                   fraction.size());
        return Convert(d, scale, false, {}, d, scale, value);
    }
    const int used = count < MaxMantissaDigits ? count : MaxMantissaDigits;
    // Nineteen digits at a time in 64 bits, then into the 128-bit mantissa.
    u64 high = 0, low = 0;
    std::size_t taken = 0; // of the used digits
    for (std::string_view piece : {whole, fraction}) {
        std::size_t from = 0;
        while (from < piece.size() && taken < static_cast<std::size_t>(used)) {
            u64& part = taken < 19 ? high : low;
            const std::size_t limit = taken < 19 ? 19 : static_cast<std::size_t>(used);
            const std::size_t n = std::min(piece.size() - from, limit - taken);
            part = AppendDigits(part, piece.data() + from, n);
            from += n;
            taken += n;
        }
    }
    const u128 m = static_cast<u128>(high) * SmallPowersOfTen[used - 19] + low;
    return Convert(m, scale + (count - used), count > used, digits, 0, scale, value);
}

bool DecimalToExtended(std::string_view digits, int scale, Extended& value) {
    return DecimalToExtended(digits, {}, scale, value);
}

} // namespace Engine
