// SPDX-License-Identifier: GPL-3.0-or-later
// Each operation unpacks its operands into sign, exponent and a 64-bit
// significand, computes the exact result or enough of it (the significand
// with 64 more bits and a sticky bit for everything below), and rounds once:
// to 64 bits, or for a result below the least normal value directly to the
// denormal's fewer bits, as the x87 unit does with underflow masked.

#include "engine/soft_extended.h"

#include <bit>
#include <cfloat>
#include <cmath>

namespace Engine {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr int Bias = 16383;
constexpr int MaxBiased = 0x7FFF;
constexpr u64 IntegerBit = u64{1} << 63;
constexpr u64 QuietBit = u64{1} << 62;

thread_local unsigned flags = 0;

constexpr SoftExtended Make(bool negative, int biased, u64 significand) {
    return SoftExtended::FromBits(significand,
                                  static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0)));
}
constexpr SoftExtended Infinity(bool negative) {
    return Make(negative, MaxBiased, IntegerBit);
}
constexpr SoftExtended Zero(bool negative) {
    return Make(negative, 0, 0);
}
// What an invalid operation gives when no operand is a NaN: the negative
// quiet NaN the x87 unit calls the real indefinite.
constexpr SoftExtended DefaultNan = Make(true, MaxBiased, IntegerBit | QuietBit);

int Leading(u128 v) {
    const u64 hi = static_cast<u64>(v >> 64);
    return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<u64>(v));
}

enum class Kind { Zero, Finite, Infinite, Nan, Unsupported };

struct Unpacked {
    Kind kind;
    bool negative;
    int exponent;    // of the integer bit, for finite non-zero values
    u64 significand; // normalised: the top bit set
    bool signalling; // a NaN without the quiet bit
};

Unpacked Unpack(SoftExtended x) {
    const u64 m = x.Significand();
    const int biased = x.SignExponent() & 0x7FFF;
    const bool negative = (x.SignExponent() & 0x8000) != 0;
    if (biased == MaxBiased) {
        if ((m & IntegerBit) == 0) return {Kind::Unsupported, negative, 0, m, false};
        if (m == IntegerBit) return {Kind::Infinite, negative, 0, m, false};
        return {Kind::Nan, negative, 0, m, (m & QuietBit) == 0};
    }
    if (biased == 0) {
        // Denormals, and the pseudo-denormals with the integer bit set, have
        // the exponent of the least normal value.
        if (m == 0) return {Kind::Zero, negative, 0, 0, false};
        const int s = std::countl_zero(m);
        return {Kind::Finite, negative, 1 - Bias - s, m << s, false};
    }
    if ((m & IntegerBit) == 0) return {Kind::Unsupported, negative, 0, m, false}; // an unnormal
    return {Kind::Finite, negative, biased - Bias, m, false};
}

bool IsNanKind(const Unpacked& u) {
    return u.kind == Kind::Nan;
}

SoftExtended Quieted(SoftExtended x) {
    return SoftExtended::FromBits(x.Significand() | QuietBit, x.SignExponent());
}

// The x87 unit's choice among NaN operands: a signalling NaN raises invalid;
// of two NaNs a quiet one wins over a signalling one, else the one with the
// larger significand (on a tie the positive one); the result is quiet.
SoftExtended NanResult(SoftExtended a, const Unpacked& ua, SoftExtended b, const Unpacked& ub) {
    if ((IsNanKind(ua) && ua.signalling) || (IsNanKind(ub) && ub.signalling))
        SoftFlags::Raise(SoftFlags::Invalid);
    if (IsNanKind(ua) && IsNanKind(ub)) {
        if (ua.signalling != ub.signalling) return Quieted(ua.signalling ? b : a);
        const u64 ma = a.Significand(), mb = b.Significand();
        if (ma != mb) return Quieted(ma > mb ? a : b);
        return Quieted(ua.negative ? b : a);
    }
    return Quieted(IsNanKind(ua) ? a : b);
}

SoftExtended Invalid() {
    SoftFlags::Raise(SoftFlags::Invalid);
    return DefaultNan;
}

// Rounds (-1)^negative * (high * 2^64 + low + sticky fraction) * 2^(exponent - 127),
// high having its top bit set or being zero with everything zero, to the
// format: nearest, ties to even; a denormal rounded once at its own last bit.
SoftExtended Round(bool negative, int exponent, u128 significand, bool sticky) {
    if (significand == 0) return Zero(negative);
    const int s = Leading(significand);
    significand <<= s;
    exponent -= s;
    // exponent is now that of the top bit of significand.
    int biased = exponent + Bias;
    int drop = 64; // bits below the kept ones
    if (biased < 1) {
        // A denormal: the kept bits end at 2^(1 - Bias - 63).
        drop += 1 - biased;
        biased = 0;
    }
    u64 kept;
    bool roundUp;
    if (drop >= 128) {
        kept = 0;
        const bool aboveHalf =
            drop == 128 ? ((significand >> 127) != 0 && ((significand << 1) != 0 || sticky))
                        : false;
        roundUp = aboveHalf; // a tie at drop == 128 rounds to the even 0
    } else {
        kept = static_cast<u64>(significand >> drop);
        const u128 rest = drop == 0 ? 0 : significand << (128 - drop);
        const u128 half = u128{1} << 127;
        roundUp = rest > half || (rest == half && (sticky || (kept & 1) != 0));
    }
    if (roundUp) {
        ++kept;
        if (biased == 0) {
            // A denormal rounded up to the least normal value sets its integer bit.
            if ((kept & IntegerBit) != 0) biased = 1;
        } else if (kept == 0) {
            kept = IntegerBit;
            ++biased;
        }
    }
    if (biased >= MaxBiased) {
        SoftFlags::Raise(SoftFlags::Overflow);
        return Infinity(negative);
    }
    return Make(negative, biased, kept);
}

// a + b for finite non-zero operands, b's sign already applied.
SoftExtended AddFinite(const Unpacked& a, const Unpacked& b) {
    const Unpacked& big =
        a.exponent > b.exponent || (a.exponent == b.exponent && a.significand >= b.significand) ? a
                                                                                                : b;
    const Unpacked& small = &big == &a ? b : a;
    const int diff = big.exponent - small.exponent;
    // Both significands with 64 bits below them; bits shifted out of the small
    // one leave a sticky bit.
    const u128 x = static_cast<u128>(big.significand) << 62; // room for a carry
    u128 y = static_cast<u128>(small.significand) << 62;
    bool sticky = false;
    if (diff >= 126) {
        sticky = true;
        y = 0;
    } else if (diff > 0) {
        sticky = (y << (128 - diff)) != 0;
        y >>= diff;
    }
    // x = big significand * 2^62 has its integer bit at 125: value = x * 2^(e - 125).
    const int exponent = big.exponent + 2;
    if (big.negative == small.negative) return Round(big.negative, exponent, x + y, sticky);
    // The sticky part is subtracted: take one unit off and keep it sticky.
    u128 d = x - y;
    if (sticky) d -= 1;
    if (d == 0 && !sticky) return Zero(false); // exact cancellation gives +0
    return Round(big.negative, exponent, d, sticky);
}

SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract) {
    Unpacked ua = Unpack(a), ub = Unpack(b);
    if (ua.kind == Kind::Unsupported || ub.kind == Kind::Unsupported) return Invalid();
    if (IsNanKind(ua) || IsNanKind(ub)) return NanResult(a, ua, b, ub);
    if (subtract) ub.negative = !ub.negative;
    if (ua.kind == Kind::Infinite || ub.kind == Kind::Infinite) {
        if (ua.kind == Kind::Infinite && ub.kind == Kind::Infinite && ua.negative != ub.negative)
            return Invalid();
        return Infinity(ua.kind == Kind::Infinite ? ua.negative : ub.negative);
    }
    if (ua.kind == Kind::Zero && ub.kind == Kind::Zero) return Zero(ua.negative && ub.negative);
    if (ua.kind == Kind::Zero)
        return Round(ub.negative, ub.exponent, static_cast<u128>(ub.significand) << 64, false);
    if (ub.kind == Kind::Zero)
        return Round(ua.negative, ua.exponent, static_cast<u128>(ua.significand) << 64, false);
    return AddFinite(ua, ub);
}

} // namespace

namespace SoftFlags {
unsigned Raised() {
    return flags;
}
void Clear(unsigned f) {
    flags &= ~f;
}
void Raise(unsigned f) {
    flags |= f;
}
} // namespace SoftFlags

SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Add(a, b, false);
}
SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Add(a, b, true);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
    const Unpacked ua = Unpack(a), ub = Unpack(b);
    if (ua.kind == Kind::Unsupported || ub.kind == Kind::Unsupported) return Invalid();
    if (IsNanKind(ua) || IsNanKind(ub)) return NanResult(a, ua, b, ub);
    const bool negative = ua.negative != ub.negative;
    if (ua.kind == Kind::Infinite || ub.kind == Kind::Infinite) {
        if (ua.kind == Kind::Zero || ub.kind == Kind::Zero) return Invalid();
        return Infinity(negative);
    }
    if (ua.kind == Kind::Zero || ub.kind == Kind::Zero) return Zero(negative);
    const u128 p = static_cast<u128>(ua.significand) * ub.significand;
    // The product's bit 127 weighs 2^(ea + eb + 1).
    return Round(negative, ua.exponent + ub.exponent + 1, p, false);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
    const Unpacked ua = Unpack(a), ub = Unpack(b);
    if (ua.kind == Kind::Unsupported || ub.kind == Kind::Unsupported) return Invalid();
    if (IsNanKind(ua) || IsNanKind(ub)) return NanResult(a, ua, b, ub);
    const bool negative = ua.negative != ub.negative;
    if (ua.kind == Kind::Infinite) {
        if (ub.kind == Kind::Infinite) return Invalid();
        return Infinity(negative);
    }
    if (ub.kind == Kind::Infinite) return Zero(negative);
    if (ub.kind == Kind::Zero) {
        if (ua.kind == Kind::Zero) return Invalid();
        SoftFlags::Raise(SoftFlags::DivisionByZero);
        return Infinity(negative);
    }
    if (ua.kind == Kind::Zero) return Zero(negative);
    // 128 quotient bits in two long divisions of 64 bits each; the remainder
    // is the sticky bit.
    const u128 n = static_cast<u128>(ua.significand) << 63;
    const u128 q1 = n / ub.significand; // below 2^64
    const u128 r1 = n % ub.significand;
    const u128 n2 = r1 << 64;
    const u128 q2 = n2 / ub.significand;
    const u128 r2 = n2 % ub.significand;
    const u128 q = (q1 << 64) | q2;
    // q = floor(ma * 2^127 / mb): a / b = q * 2^(ea - eb - 127).
    return Round(negative, ua.exponent - ub.exponent, q, r2 != 0);
}

SoftExtended Sqrt(SoftExtended x) {
    const Unpacked u = Unpack(x);
    if (u.kind == Kind::Unsupported) return Invalid();
    if (IsNanKind(u)) {
        if (u.signalling) SoftFlags::Raise(SoftFlags::Invalid);
        return Quieted(x);
    }
    if (u.kind == Kind::Zero) return x;
    if (u.negative) return Invalid();
    if (u.kind == Kind::Infinite) return x;
    // x = m * 2^(e - 63) = N * 2^(e - 63 - k) with N = m * 2^k, k = 66 or 67 so
    // that e - 63 - k is even: the root of N, digit by digit over its 66 pairs
    // of bits, has 65 or 66 bits, one more than kept at least, and its
    // remainder is the sticky bit (a root is never exactly half-way).
    const int k = ((u.exponent - 63 - 66) & 1) == 0 ? 66 : 67;
    auto bit = [&](int p) -> unsigned { // bit p of N
        const int j = p - k;
        return j >= 0 && j <= 63 ? static_cast<unsigned>((u.significand >> j) & 1) : 0;
    };
    u128 remainder = 0, root = 0;
    for (int i = 65; i >= 0; --i) {
        remainder = (remainder << 2) | (bit(2 * i + 1) << 1) | bit(2 * i);
        const u128 trial = (root << 2) | 1;
        root <<= 1;
        if (remainder >= trial) {
            remainder -= trial;
            root |= 1;
        }
    }
    return Round(false, (u.exponent - 63 - k) / 2 + 127, root, remainder != 0);
}

bool operator==(SoftExtended a, SoftExtended b) {
    const Unpacked ua = Unpack(a), ub = Unpack(b);
    if (ua.kind == Kind::Unsupported || ub.kind == Kind::Unsupported) {
        SoftFlags::Raise(SoftFlags::Invalid);
        return false;
    }
    if (IsNanKind(ua) || IsNanKind(ub)) {
        if ((IsNanKind(ua) && ua.signalling) || (IsNanKind(ub) && ub.signalling))
            SoftFlags::Raise(SoftFlags::Invalid);
        return false;
    }
    if (ua.kind == Kind::Zero && ub.kind == Kind::Zero) return true;
    return ua.kind == ub.kind && ua.negative == ub.negative && ua.exponent == ub.exponent &&
           ua.significand == ub.significand;
}

namespace {
// -1, 0 or 1 for ordered operands; 2 when unordered (invalid raised).
int Order(SoftExtended a, SoftExtended b) {
    const Unpacked ua = Unpack(a), ub = Unpack(b);
    if (ua.kind == Kind::Unsupported || ub.kind == Kind::Unsupported || IsNanKind(ua) ||
        IsNanKind(ub)) {
        SoftFlags::Raise(SoftFlags::Invalid);
        return 2;
    }
    auto key = [](const Unpacked& u) -> int {
        return u.kind == Kind::Zero ? 0 : (u.negative ? -1 : 1);
    };
    const int sa = key(ua), sb = key(ub);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    // Same sign, both non-zero.
    int c;
    if (ua.kind == Kind::Infinite || ub.kind == Kind::Infinite) {
        c = ua.kind == ub.kind ? 0 : (ua.kind == Kind::Infinite ? 1 : -1);
    } else if (ua.exponent != ub.exponent) {
        c = ua.exponent < ub.exponent ? -1 : 1;
    } else {
        c = ua.significand == ub.significand ? 0 : (ua.significand < ub.significand ? -1 : 1);
    }
    return sa < 0 ? -c : c;
}
} // namespace

bool operator<(SoftExtended a, SoftExtended b) {
    return Order(a, b) == -1;
}
bool operator<=(SoftExtended a, SoftExtended b) {
    const int o = Order(a, b);
    return o == -1 || o == 0;
}

SoftExtended::SoftExtended(long double v) {
    if (std::isnan(v)) {
        *this = Make(std::signbit(v), MaxBiased, IntegerBit | QuietBit);
        return;
    }
    if (std::isinf(v)) {
        *this = Infinity(std::signbit(v));
        return;
    }
    if (v == 0) {
        *this = Zero(std::signbit(v));
        return;
    }
    const bool negative = std::signbit(v);
    int e;
    long double m = std::frexp(std::fabs(v), &e); // v = m * 2^e, m in [0.5, 1)
    // The significand in up to 128 bits, exact for any long double up to 113.
    const long double hiPart = std::floor(std::ldexp(m, 64));
    const u64 hi = static_cast<u64>(hiPart);
    const long double rest = std::ldexp(m, 64) - hiPart; // exact, in [0, 1)
    const u64 lo = static_cast<u64>(std::ldexp(rest, 64));
    const bool sticky = std::ldexp(rest, 64) != static_cast<long double>(lo);
    *this = Round(negative, e - 1, (static_cast<u128>(hi) << 64) | lo, sticky);
}

SoftExtended::operator long double() const {
    const Unpacked u = Unpack(*this);
    switch (u.kind) {
    case Kind::Zero:
        return u.negative ? -0.0L : 0.0L;
    case Kind::Infinite:
        return u.negative ? -HUGE_VALL : HUGE_VALL;
    case Kind::Nan:
    case Kind::Unsupported:
        return u.negative ? -NAN : NAN;
    case Kind::Finite:
        break;
    }
    const long double m = std::ldexp(static_cast<long double>(u.significand), u.exponent - 63);
    return u.negative ? -m : m;
}

} // namespace Engine
