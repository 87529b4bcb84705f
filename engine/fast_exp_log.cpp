// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fast_exp_log.h"

#include <array>

#include <mpfr.h>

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

// The logarithm's reduction: c_j = (192 + j) / 256 for j = 0..192 covers
// [0.75, 1.5) in steps of 1/256; r_j = R_j * 2^-20 is near 1/c_j and short
// enough that y * r_j is exact. R_64 is 2^20: r = 1 where y is near 1.
constexpr int LogTableSize = 193;
constexpr u64 LogReciprocal(int j) {
    const u64 c = 192 + static_cast<u64>(j);
    return ((u64{1} << 28) + c / 2) / c;
}
static_assert(LogReciprocal(64) == u64{1} << 20);

// The constants no integer formula gives, computed once with MPFR at 320 bits
// and rounded to nearest: every entry is within half a unit of its last bit.
struct Tables {
    std::array<u128, 256> exp2;         // 2^(j/256), units 2^-127
    std::array<i128, LogTableSize> lnR; // -ln(r_j), units 2^-112
    u128 ln2Hi;                         // ln 2 * 2^176 = ln2Hi * 2^64 + ln2Lo
    u64 ln2Lo;
    u128 stepHi; // ln 2 / 256 * 2^192 = stepHi * 2^64 + stepLo
    u64 stepLo;
    u128 invLn2; // 1 / ln 2, units 2^-126
};

// v (0 <= v, v * 2^shift < 2^192) * 2^shift rounded to an integer, as
// hi * 2^64 + lo.
void ToFixed(mpfr_srcptr v, long shift, u128& hi, u64& lo) {
    MPFR_DECL_INIT(t, 320);
    MPFR_DECL_INIT(part, 320);
    mpfr_mul_2si(t, v, shift, MPFR_RNDN);
    mpfr_rint(t, t, MPFR_RNDN);
    mpfr_div_2ui(part, t, 128, MPFR_RNDN);
    mpfr_rint_floor(part, part, MPFR_RNDN);
    const u64 top = mpfr_get_ui(part, MPFR_RNDN);
    mpfr_mul_2ui(part, part, 128, MPFR_RNDN);
    mpfr_sub(t, t, part, MPFR_RNDN); // below 2^128, exact
    mpfr_div_2ui(part, t, 64, MPFR_RNDN);
    mpfr_rint_floor(part, part, MPFR_RNDN);
    const u64 middle = mpfr_get_ui(part, MPFR_RNDN);
    mpfr_mul_2ui(part, part, 64, MPFR_RNDN);
    mpfr_sub(t, t, part, MPFR_RNDN);
    lo = mpfr_get_ui(t, MPFR_RNDN);
    hi = (static_cast<u128>(top) << 64) | middle;
}
// v * 2^shift rounded, below 2^128.
u128 ToFixed128(mpfr_srcptr v, long shift) {
    u128 hi;
    u64 lo;
    ToFixed(v, shift, hi, lo);
    return (hi << 64) | lo;
}

Tables BuildTables() {
    Tables t{};
    // Runs with MPFR's default exponent range, whatever the caller set.
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    MPFR_DECL_INIT(v, 320);
    for (int j = 0; j < 256; ++j) {
        mpfr_set_si(v, j, MPFR_RNDN);
        mpfr_div_2ui(v, v, 8, MPFR_RNDN);
        mpfr_exp2(v, v, MPFR_RNDN);
        t.exp2[j] = ToFixed128(v, 127);
    }
    for (int j = 0; j < LogTableSize; ++j) {
        mpfr_set_ui_2exp(v, LogReciprocal(j), -20, MPFR_RNDN);
        mpfr_log(v, v, MPFR_RNDN);
        const bool negative = mpfr_sgn(v) < 0;
        mpfr_abs(v, v, MPFR_RNDN);
        const i128 m = static_cast<i128>(ToFixed128(v, 112));
        t.lnR[j] = negative ? m : -m;
    }
    mpfr_const_log2(v, MPFR_RNDN);
    ToFixed(v, 176, t.ln2Hi, t.ln2Lo);
    MPFR_DECL_INIT(step, 320);
    mpfr_div_2ui(step, v, 8, MPFR_RNDN);
    ToFixed(step, 192, t.stepHi, t.stepLo);
    mpfr_ui_div(v, 1, v, MPFR_RNDN);
    t.invLn2 = ToFixed128(v, 126);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); // ln 2, cached for this thread
    return t;
}

const Tables& TheTables() {
    static const Tables tables = BuildTables();
    return tables;
}

// x = m * 2^(e - 63) with m normalised (top bit set); false for zeros,
// infinities and NaNs.
bool Decompose(const Extended& x, bool& negative, u64& m, int& e) {
    const ExtendedBits b = BitsOf(x);
    const int biased = b.BiasedExponent();
    negative = b.Negative();
    m = b.significand;
    if (biased == MaxBiasedExponent || m == 0) return false;
    if (biased == 0) { // a denormal
        const int s = std::countl_zero(m);
        m <<= s;
        e = 1 - ExponentBias - s;
        return true;
    }
    if ((m >> 63) == 0) return false; // an unnormal
    e = biased - ExponentBias;
    return true;
}

bool Finish(const Approximation& a, Extended& out) {
    ExtendedBits b;
    if (!a.valid || !RoundToExtended(a.negative, a.magnitude, a.exponent, a.error, b)) return false;
    out = ExtendedFromBits(b);
    return true;
}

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
    const Tables& t = TheTables();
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
    // k * ln 2 within one unit: |k| <= 16446, so k * ln2Hi < 2^126.
    const u64 ak = static_cast<u64>(k < 0 ? -k : k);
    const u128 kLn2 = ak * t.ln2Hi + ((static_cast<u128>(ak) * t.ln2Lo) >> 64);
    const i128 c = MultiplyShiftSigned(z, p, 128) >> 12; // z * P, units 2^-112
    const i128 sum = (k < 0 ? -static_cast<i128>(kLn2) : static_cast<i128>(kLn2)) + t.lnR[j] + c;
    return {false, sum, 0, 0};
}

} // namespace

Approximation ExpApproximation(const Extended& x) {
    bool negative;
    u64 m;
    int e;
    if (!Decompose(x, negative, m, e)) return {};
    if (e > 13 || (e == 13 && m > (u64{11355} << 50))) return {};
    const Tables& t = TheTables();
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
        u128 step = an * t.stepHi + ((static_cast<u128>(an) * t.stepLo) >> 64);
        if (negative) step = -step;
        r = static_cast<i128>(fx - step) >> 2;
    }
    i128 er = ExpCoefficients[12];
    for (int i = 11; i >= 0; --i)
        er = ExpCoefficients[i] + MultiplyShiftSigned(er, r, 126);
    // 2^(j/256) * e^r, units 2^-126, within 8.
    const int j = static_cast<int>(n & 255);
    const u128 value = MultiplyShift(t.exp2[j], static_cast<u128>(er), 127);
    return Make(false, value, static_cast<int>(n >> 8) - 126, 8);
}

bool Exp(const Extended& x, Extended& out) {
    if (IsZero(x)) {
        out = 1;
        return true;
    }
    return Finish(ExpApproximation(x), out);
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
    return Finish(LnApproximation(x), out);
}

Approximation Log2Approximation(const Extended& x) {
    bool negative;
    u64 m;
    int e;
    if (!Decompose(x, negative, m, e) || negative || m == (u64{1} << 63)) return {};
    const u128 invLn2 = TheTables().invLn2;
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
    return Finish(Log2Approximation(x), out);
}

} // namespace Engine::Fast
