// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal to extended against the C library's correctly rounded strtold and
// against exact rational arithmetic: random literals short and long, over the
// whole exponent range, and the half-way points between neighbours.

#include "engine/decimal_conversion.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/x87_layout.h"
#include "tests/support/extended_cast.h"

namespace {

// digits * 10^scale as a rational.
void SetDecimal(mpq_t q, const std::string& digits, long scale) {
    mpz_t t;
    mpz_init(t);
    mpz_set_str(t, digits.c_str(), 10);
    mpq_set_z(q, t);
    mpz_ui_pow_ui(t, 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
    if (scale >= 0) {
        mpz_mul(mpq_numref(q), mpq_numref(q), t);
    } else {
        mpz_mul(mpq_denref(q), mpq_denref(q), t);
        mpq_canonicalize(q);
    }
    mpz_clear(t);
}

// x >= 0 exactly.
void SetExtended(mpq_t q, Extended x) {
    const Engine::ExtendedBits b = Engine::BitsOf(x);
    mpz_t m;
    mpz_init(m);
    mpz_set_ui(m, static_cast<unsigned long>(b.significand >> 32));
    mpz_mul_2exp(m, m, 32);
    mpz_add_ui(m, m, static_cast<unsigned long>(b.significand & 0xFFFFFFFFu));
    const int field = b.BiasedExponent();
    const long e = (field == 0 ? 1 : field) - Engine::ExponentBias - 63;
    mpq_set_z(q, m);
    if (e >= 0)
        mpz_mul_2exp(mpq_numref(q), mpq_numref(q), static_cast<unsigned long>(e));
    else
        mpz_mul_2exp(mpq_denref(q), mpq_denref(q), static_cast<unsigned long>(-e));
    mpq_canonicalize(q);
    mpz_clear(m);
}

// Empty when v is the extended value nearest to digits * 10^scale, ties to
// even, and overflow is refused exactly beyond the largest finite value.
std::string CheckNearest(const std::string& digits, long scale, bool ok, Extended v) {
    mpq_t exact, a, d0, d1;
    mpq_inits(exact, a, d0, d1, nullptr);
    SetDecimal(exact, digits, scale);
    std::string problem;
    const Extended max = MaxExtended();
    if (!ok) {
        // Refused: at least max + half its unit, which rounds (to even) beyond.
        SetExtended(a, max);
        SetExtended(d0, max - NextAfter(max, Extended{0}));
        mpq_div_2exp(d0, d0, 1);
        mpq_add(a, a, d0);
        if (mpq_cmp(exact, a) < 0) problem = "refused a value in range";
    } else {
        SetExtended(a, v);
        mpq_sub(d0, exact, a);
        mpq_abs(d0, d0);
        for (Extended n : {NextAfter(v, Extended{0}), NextAfter(v, max)}) {
            if (n == v || Engine::IsInfiniteValue(n)) continue;
            SetExtended(a, n);
            mpq_sub(d1, exact, a);
            mpq_abs(d1, d1);
            const int c = mpq_cmp(d0, d1);
            if (c > 0) problem = "a neighbour is nearer";
            if (c == 0 && (Engine::BitsOf(v).significand & 1) != 0) problem = "a tie went to odd";
        }
    }
    mpq_clears(exact, a, d0, d1, nullptr);
    return problem;
}

// The same through the C library: digits "e" scale. Only where long double
// is the extended type; elsewhere the exact check alone holds the result.
#if !NUMORA_EXTENDED_IS_SOFT
bool ReadWithStrtold(const std::string& digits, long scale, long double& v) {
    const std::string text = digits + "e" + std::to_string(scale);
    errno = 0;
    v = std::strtold(text.c_str(), nullptr);
    return !std::isinf(v);
}
#endif

void ExpectCorrect(const std::string& digits, long scale) {
    Extended got = -1;
    const bool ok = Engine::DecimalToExtended(digits, static_cast<int>(scale), got);
#if !NUMORA_EXTENDED_IS_SOFT
    long double want = -1;
    const bool wantOk = ReadWithStrtold(digits, scale, want);
    ASSERT_EQ(ok, wantOk) << digits << "e" << scale;
    if (ok) {
        ASSERT_EQ(std::memcmp(&got, &want, 10), 0) << digits << "e" << scale;
    }
#endif
    ASSERT_EQ(CheckNearest(digits, scale, ok, got), "") << digits << "e" << scale;
}

std::string RandomDigits(std::mt19937_64& rng, int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += static_cast<char>('0' + rng() % 10);
    return s;
}

TEST(DecimalToExtended, RandomLiteralsShortAndLong) {
    std::mt19937_64 rng(16);
    for (int i = 0; i < 30000; ++i) {
        const int kind = i % 4;
        const int count = kind == 0   ? 1 + static_cast<int>(rng() % 19)
                          : kind == 1 ? 20 + static_cast<int>(rng() % 20)
                          : kind == 2 ? 40 + static_cast<int>(rng() % 215)
                                      : 1 + static_cast<int>(rng() % 254);
        const std::string digits = RandomDigits(rng, count);
        // Mostly moderate scales, a third over the whole range and beyond it.
        const long scale = i % 3 == 0 ? static_cast<long>(rng() % 10000) - 5000 - count
                                      : static_cast<long>(rng() % 80) - 40 - count / 2;
        ExpectCorrect(digits, scale);
    }
}

TEST(DecimalToExtended, TheNumberFormAgrees) {
    std::mt19937_64 rng(17);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t d = rng() >> (rng() % 64);
        const int scale = static_cast<int>(rng() % 10000) - 5000;
        Extended a = -1, b = -1;
        const bool okA = Engine::DecimalToExtended(d, scale, a);
        const bool okB = Engine::DecimalToExtended(std::to_string(d), scale, b);
        ASSERT_EQ(okA, okB) << d << "e" << scale;
        if (okA) {
            ASSERT_TRUE(Engine::BitsOf(a).significand == Engine::BitsOf(b).significand &&
                        Engine::BitsOf(a).signExponent == Engine::BitsOf(b).signExponent)
                << d << "e" << scale;
        }
    }
}

// The decimal text of the exact half-way point between x and the next value
// up, and one unit of its last digit below and above it.
struct HalfWay {
    std::string digits;
    long scale;
};

HalfWay HalfWayAbove(Extended x, int fractionDigits) {
    mpq_t lo, hi;
    mpq_inits(lo, hi, nullptr);
    SetExtended(lo, x);
    SetExtended(hi, NextAfter(x, MaxExtended()));
    mpq_add(lo, lo, hi);
    mpq_div_2exp(lo, lo, 1);
    mpz_t t, p;
    mpz_inits(t, p, nullptr);
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(fractionDigits));
    mpz_mul(t, mpq_numref(lo), p);
    mpz_tdiv_q(t, t, mpq_denref(lo)); // exact when the point has that many decimals
    char* text = mpz_get_str(nullptr, 10, t);
    HalfWay h{text, -fractionDigits};
    free(text);
    mpz_clears(t, p, nullptr);
    mpq_clears(lo, hi, nullptr);
    return h;
}

std::string Step(std::string digits, int delta) {
    // digits + delta for delta -1 or +1, digits having no leading zero.
    int i = static_cast<int>(digits.size()) - 1;
    if (delta > 0) {
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    } else {
        while (i >= 0 && digits[i] == '0')
            digits[i--] = '9';
        --digits[i];
    }
    return digits;
}

TEST(DecimalToExtended, HalfWayPointsAndTheirNeighbours) {
    std::mt19937_64 rng(18);
    int cases = 0;
    for (int i = 0; i < 3000; ++i) {
        // Exponents whose half-way points have at most about 200 digits:
        // integers up to 2^190, fractions down to 2^-150.
        const int e = static_cast<int>(rng() % 340) - 150;
        const std::uint64_t m = rng() | (std::uint64_t{1} << 63);
        const Extended x = Ldexp((m), e - 63);
        // The half-way point is a multiple of 2^(e - 64): that many decimals.
        const int decimals = e - 64 < 0 ? 64 - e : 0;
        const HalfWay h = HalfWayAbove(x, decimals);
        if (h.digits.size() > 254) continue;
        ExpectCorrect(h.digits, h.scale);
        ExpectCorrect(Step(h.digits, -1), h.scale);
        ExpectCorrect(Step(h.digits, 1), h.scale);
        // Just above and below, with one more digit.
        ExpectCorrect(h.digits + "1", h.scale - 1);
        ExpectCorrect(Step(h.digits, -1) + "9", h.scale - 1);
        if (::testing::Test::HasFailure()) return;
        ++cases;
    }
    EXPECT_GT(cases, 2000);
}

TEST(DecimalToExtended, EdgesOfTheRange) {
    // The largest value, the way past it, the least normal and denormal values,
    // and half the least denormal (a tie that goes to zero).
    const std::pair<const char*, long> cases[] = {
        {"118973149535723176502", 4912},
        {"1189731495357231765085759326628007", 4898},
        {"1189731495357231765085759326628008", 4898},
        {"11897314953572317651", 4913},
        {"336210314311209350626", -4952},
        {"36451995318824746025", -4970},
        {"18225997659412373012", -4970},
        {"18225997659412373013", -4970},
        {"1", -4952},
        {"1", 4933},
        {"2", -4951},
        {"0", 9999},
        {"00000000000000000000000000000000000000001", 0},
    };
    for (const auto& [digits, scale] : cases)
        ExpectCorrect(digits, scale);
}

} // namespace
