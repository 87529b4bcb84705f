// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fast_exp_log.h"

#include <array>

#include "engine/fast_exp_log_tables.h"
#include "engine/fixed_point.h"
#include "engine/x87_layout.h"

namespace Engine::Fast {

namespace {

using namespace Engine::Fixed;

constexpr u128 One126 = u128{1} << 126;

// round(2^126 / d), exact integer arithmetic.
constexpr i128 Reciprocal126(u64 d) {
    return static_cast<i128>((One126 + d / 2) / d);
}

// 1/n! for n = 0..12 in units of 2^-126.
constexpr std::array<i128, 13> BuildExpCoefficients() {
    std::array<i128, 13> c{};
    u64 factorial = 1;
    for (int n = 0; n < 13; ++n) {
        if (n > 0) factorial *= static_cast<u64>(n);
        c[n] = Reciprocal126(factorial);
    }
    return c;
}
constexpr auto ExpCoefficients = BuildExpCoefficients();

// (-1)^n / (n + 1) for n = 0..15 in units of 2^-126: log1p(z) = z * sum c_n z^n.
constexpr std::array<i128, 16> BuildLogCoefficients() {
    std::array<i128, 16> c{};
    for (int n = 0; n < 16; ++n)
        c[n] = (n % 2 == 0 ? 1 : -1) * Reciprocal126(static_cast<u64>(n + 1));
    return c;
}
constexpr auto LogCoefficients = BuildLogCoefficients();

Approximation Make(bool negative, u128 magnitude, int exponent, u128 error) {
    return {true, negative, magnitude, exponent, error};
}

bool IsZero(const Extended& x) {
    const ExtendedBits b = BitsOf(x);
    return b.significand == 0 && b.BiasedExponent() == 0;
}

// ln x for positive x = m * 2^(e - 63), in one of two forms: the fixed-point
// sum S (units 2^-112, within 4 units) when abs(ln x) >= 2^-9, or near 1 the
// exact z = x - 1 (units 2^-126) and P = log1p(z) / z (units 2^-126, within
// 2 units).
struct LogParts {
    bool nearOne;
    i128 sum;
    i128 z;
    i128 p;
};

LogParts LogOf(u64 m, int e) {
    // y = x * 2^-k in [0.75, 1.5), as Y = y * 2^64.
    int k = e;
    u128 y = static_cast<u128>(m) << 1;
    if (m >= (u64{3} << 62)) {
        y = m;
        ++k;
    }
    constexpr u128 threeQuarters = u128{3} << 62;
    const int j = static_cast<int>((y - threeQuarters + (u128{1} << 55)) >> 56);
    // z = y * r_j - 1, exact: Y * R_j < 2^86, times 2^42 below 2^127.
    const u128 product = (y * LogReciprocal(j)) << 42;
    const i128 z = static_cast<i128>(product - One126);
    // |z| < 2^-8.5: the 16 terms leave a remainder below 2^-136.
    i128 p = LogCoefficients[15];
    for (int n = 14; n >= 0; --n)
        p = LogCoefficients[n] + MultiplyShiftSigned(p, z, 126);
    if (k == 0 && j == 64) return {true, 0, z, p};
    // k * ln 2 within one unit: |k| <= 16446, so k * Ln2High < 2^126.
    const u64 ak = static_cast<u64>(k < 0 ? -k : k);
    const u128 kLn2 = ak * Ln2High.Value() + ((static_cast<u128>(ak) * Ln2Low) >> 64);
    const i128 c = MultiplyShiftSigned(z, p, 128) >> 12; // z * P, units 2^-112
    const i128 sum = (k < 0 ? -static_cast<i128>(kLn2) : static_cast<i128>(kLn2)) +
                     static_cast<i128>(LnReciprocalTable[j].Value()) + c;
    return {false, sum, 0, 0};
}

} // namespace

Approximation ExpApproximation(const Extended& x) {
    bool negative;
    u64 m;
    int e;
    if (!Decompose(x, negative, m, e)) return {};
    if (e > 13 || (e == 13 && m > (u64{11355} << 50))) return {};
    // x = N ln2/256 + r with abs(r) <= 2^-9; r in units of 2^-126, within 1.5.
    std::int64_t n = 0;
    i128 r;
    if (e <= -10) {
        const int shift = e + 63; // r = m * 2^shift
        if (shift >= 0)
            r = static_cast<i128>(static_cast<u128>(m) << shift);
        else
            r = shift > -64 ? static_cast<i128>(m >> -shift) : 0;
        if (negative) r = -r;
    } else {
        // N = round(x * 256 / ln 2) from a 64-bit 256/ln2 * 2^55 (error far
        // below the 0.5 margin the bound on r leaves).
        constexpr u64 scale = 0xB8AA3B295C17F0BCu; // floor(256 / ln 2 * 2^55)
        const int shift = 118 - e;                 // 105 .. 127
        const u128 q = (static_cast<u128>(m) * scale + (u128{1} << (shift - 1))) >> shift;
        n = negative ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
        // r * 2^128 = x * 2^128 - N * step (mod 2^128): the integer parts cancel.
        u128 fx = static_cast<u128>(m) << (e + 65);
        if (negative) fx = -fx;
        const u64 an = q;
        u128 step = an * StepHigh.Value() + ((static_cast<u128>(an) * StepLow) >> 64);
        if (negative) step = -step;
        r = static_cast<i128>(fx - step) >> 2;
    }
    i128 er = ExpCoefficients[12];
    for (int i = 11; i >= 0; --i)
        er = ExpCoefficients[i] + MultiplyShiftSigned(er, r, 126);
    // 2^(j/256) * e^r, units 2^-126, within 8.
    const int j = static_cast<int>(n & 255);
    const u128 value = MultiplyShift(Exp2Table[j].Value(), static_cast<u128>(er), 127);
    return Make(false, value, static_cast<int>(n >> 8) - 126, 8);
}

bool Exp(const Extended& x, Extended& out) {
    if (IsZero(x)) {
        out = 1;
        return true;
    }
    return RoundApproximation(ExpApproximation(x), out);
}

Approximation LnApproximation(const Extended& x) {
    bool negative;
    u64 m;
    int e;
    if (!Decompose(x, negative, m, e) || negative || (m == (u64{1} << 63) && e == 0)) return {};
    const LogParts l = LogOf(m, e);
    if (l.nearOne) {
        // z * P with z normalised: within 3 units of the 128-bit product.
        const bool below = l.z < 0;
        u128 z = below ? -static_cast<u128>(l.z) : static_cast<u128>(l.z);
        const int s = LeadingZeros(z) - 1;
        z <<= s;
        return Make(below, MultiplyShift(z, static_cast<u128>(l.p), 128), -124 - s, 3);
    }
    const bool below = l.sum < 0;
    return Make(below, below ? -static_cast<u128>(l.sum) : static_cast<u128>(l.sum), -112, 4);
}

bool Ln(const Extended& x, Extended& out) {
    if (x == 1) {
        out = 0;
        return true;
    }
    return RoundApproximation(LnApproximation(x), out);
}

Approximation Log2Approximation(const Extended& x) {
    bool negative;
    u64 m;
    int e;
    if (!Decompose(x, negative, m, e) || negative || m == (u64{1} << 63)) return {};
    const u128 invLn2 = InverseLn2.Value();
    const LogParts l = LogOf(m, e);
    if (l.nearOne) {
        const bool below = l.z < 0;
        u128 z = below ? -static_cast<u128>(l.z) : static_cast<u128>(l.z);
        const int s = LeadingZeros(z) - 1;
        z <<= s;
        const u128 ln = MultiplyShift(z, static_cast<u128>(l.p), 128); // within 3
        return Make(below, MultiplyShift(ln, invLn2, 127), -123 - s, 5);
    }
    const bool below = l.sum < 0;
    const u128 ln = below ? -static_cast<u128>(l.sum) : static_cast<u128>(l.sum);
    return Make(below, MultiplyShift(ln, invLn2, 126), -112, 8);
}

bool Log2(const Extended& x, Extended& out) {
    bool negative;
    u64 m;
    int e;
    if (Decompose(x, negative, m, e) && !negative && m == (u64{1} << 63)) {
        out = e; // a power of two: exactly its exponent
        return true;
    }
    return RoundApproximation(Log2Approximation(x), out);
}

} // namespace Engine::Fast
