// SPDX-License-Identifier: GPL-3.0-or-later
// The 18 digits against exact rational arithmetic.
#include "numfmt/decimal_digits.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/number_reader.h"
#include "engine/x87_layout.h"
#include "tests/support/extended_cast.h"

namespace {

// |x| = m * 2^e exactly, m normalised, from the bits.
void Decompose(Extended x, std::uint64_t& m, int& e) {
    const Engine::ExtendedBits b = Engine::BitsOf(x);
    const int biased = b.BiasedExponent();
    m = b.significand;
    // The significand counts units of 2^-63, hence the 63: for 1 it is 2^63 with the biased
    // exponent equal to the bias, so e = -63 and m * 2^e = 1. A denormal stores 0 in its exponent
    // field but has the scale of 1.
    e = (biased == 0 ? 1 : biased) - Engine::ExponentBias - 63;
    // Denormals arrive with leading zeros; each shift lowers e by one, so the product is
    // unchanged. Zero has no top bit to find and would loop forever without the first test.
    while (m != 0 && (m >> 63) == 0) {
        m <<= 1;
        --e;
    }
}

void SetU64(mpz_t z, std::uint64_t v) {
    mpz_set_ui(z, static_cast<unsigned long>(v >> 32));
    mpz_mul_2exp(z, z, 32);
    mpz_add_ui(z, z, static_cast<unsigned long>(v & 0xFFFFFFFFu));
}

// Exactly |x| = num / den.
struct Exact {
    mpz_t num, den;
    explicit Exact(Extended x) {
        mpz_inits(num, den, nullptr);
        std::uint64_t m;
        int e;
        Decompose(x, m, e);
        SetU64(num, m);
        mpz_set_ui(den, 1);
        // The power of two goes to whichever side keeps both integers. The fraction is not
        // reduced, since comparing and dividing work without that.
        if (e >= 0)
            mpz_mul_2exp(num, num, static_cast<unsigned long>(e));
        else
            mpz_mul_2exp(den, den, static_cast<unsigned long>(-e));
    }
    ~Exact() { mpz_clears(num, den, nullptr); }
};

// Sign of num/den - 10^p.
int ComparePow10(const Exact& x, long p) {
    mpz_t a, b;
    mpz_inits(a, b, nullptr);
    mpz_set(a, x.num);
    mpz_set(b, x.den);
    mpz_t t;
    mpz_init(t);
    // A negative power is multiplied onto the other side, so no fraction arises. For x = 1/8 and p
    // = -1 the test is 1 * 10 against 8, which is positive, as 0.125 > 0.1.
    mpz_ui_pow_ui(t, 10, static_cast<unsigned long>(p < 0 ? -p : p));
    if (p >= 0)
        mpz_mul(b, b, t);
    else
        mpz_mul(a, a, t);
    int c = mpz_cmp(a, b);
    mpz_clears(a, b, t, nullptr);
    return c;
}

// The expected digits "ggg...g" (18) and exponent, by exact arithmetic.
std::string Oracle(Extended x, int& exponent) {
    Exact v(x);
    // The logarithm is a rounded estimate and can be off beside a power of ten; the two loops
    // settle it, so that 10^E <= |x| < 10^(E+1). x must be finite and nonzero: for zero no E fits
    // and the first loop would not end.
    long E = static_cast<long>(std::floor(std::log10(std::fabs(Ld(x)))));
    while (ComparePow10(v, E) < 0)
        --E;
    while (ComparePow10(v, E + 1) >= 0)
        ++E;
    mpz_t n, d, q, r, t;
    mpz_inits(n, d, q, r, t, nullptr);
    mpz_set(n, v.num);
    mpz_set(d, v.den);
    // Scaling by 10^(17-E) brings the value into [10^17, 10^18), so the quotient has exactly 18
    // digits. For 2.5, E is 0 and q becomes 250000000000000000.
    long s = 17 - E;
    mpz_ui_pow_ui(t, 10, static_cast<unsigned long>(s < 0 ? -s : s));
    if (s >= 0)
        mpz_mul(n, n, t);
    else
        mpz_mul(d, d, t);
    mpz_fdiv_qr(q, r, n, d);
    // Twice the remainder against the divisor tells below, above or exactly half without a
    // fraction; an exact half goes to the even q.
    mpz_mul_2exp(r, r, 1);
    int c = mpz_cmp(r, d);
    if (c > 0 || (c == 0 && mpz_odd_p(q))) mpz_add_ui(q, q, 1);
    mpz_ui_pow_ui(t, 10, 18);
    // Rounding up can give a 19th digit. 999999999999999999.5 has E = 17 and ties with an odd q,
    // so q becomes 10^18; it is written as 10^17 with E = 18.
    if (mpz_cmp(q, t) == 0) {
        mpz_ui_pow_ui(q, 10, 17);
        ++E;
    }
    char buf[64];
    gmp_snprintf(buf, sizeof buf, "%Zd", q);
    mpz_clears(n, d, q, r, t, nullptr);
    exponent = static_cast<int>(E);
    return buf;
}

void ExpectDigits(Extended x, const DecimalDigitsResult& r) {
    int exponent = 0;
    std::string expected = Oracle(x, exponent);
    // The count is asserted before 18 characters are read from digits. A failed ASSERT leaves just
    // this helper, which is why several callers' loops check HasFailure.
    ASSERT_EQ(r.count, 18) << static_cast<double>(Ld(x));
    EXPECT_EQ(std::string(r.digits, 18), expected) << std::hexfloat << Ld(x);
    EXPECT_EQ(r.exponent, exponent) << std::hexfloat << Ld(x);
    EXPECT_EQ(r.negative, x < 0);
}

// Values spread over the whole range: random significands, random binary
// exponents from the least denormal to the largest finite value.
Extended RandomValue(std::mt19937_64& rng) {
    std::uint64_t m = rng() | (std::uint64_t{1} << 63);
    // With the top bit of m set, the value lies in [2^(e+63), 2^(e+64)). e runs from -16509 to
    // 16320, so the largest results stay under 2^16384, while the smallest fall below the least
    // denormal and may round to zero, which the oracle cannot take.
    int e = static_cast<int>(rng() % (16384 + 16445 + 1)) - 16445 - 64;
    Extended x = Ldexp(Extended(m), e);
    if (x == 0) x = Engine::ExtendedFromBits({1, 0});
    return rng() % 2 ? -x : x;
}

TEST(DecimalDigits, FloorLog10Pow2IsExactOverTheWholeRange) {
    mpz_t p2, p10;
    mpz_inits(p2, p10, nullptr);
    for (int k = -16445 - 64; k <= 16384; ++k) {
        const int n = FloorLog10Pow2(k);
        // 10^n <= 2^k < 10^(n+1), each side scaled to integers.
        auto cmp = [&](long tens) { // sign of 2^k - 10^tens
            // Both integers start again at 1, because the call before left them scaled. For k = -1
            // and tens = -1 they end as 10 and 2, so 2^-1 > 10^-1.
            mpz_set_ui(p2, 1);
            mpz_set_ui(p10, 1);
            if (k >= 0)
                mpz_mul_2exp(p2, p2, static_cast<unsigned long>(k));
            else
                mpz_mul_2exp(p10, p10, static_cast<unsigned long>(-k));
            mpz_t t;
            mpz_init(t);
            mpz_ui_pow_ui(t, 10, static_cast<unsigned long>(tens < 0 ? -tens : tens));
            if (tens >= 0)
                mpz_mul(p10, p10, t);
            else
                mpz_mul(p2, p2, t);
            mpz_clear(t);
            return mpz_cmp(p2, p10);
        };
        ASSERT_GE(cmp(n), 0) << k;
        ASSERT_LT(cmp(n + 1), 0) << k;
    }
    mpz_clears(p2, p10, nullptr);
}

TEST(DecimalDigits, MatchExactArithmeticAcrossTheRange) {
    std::mt19937_64 rng(20240601);
    for (int i = 0; i < 60000; ++i) {
        Extended x = RandomValue(rng);
        ExpectDigits(x, DecimalDigits(x));
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(DecimalDigits, ExactPathMatchesAcrossTheRange) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 15000; ++i) {
        Extended x = RandomValue(rng);
        ExpectDigits(x, DecimalDigitsAlwaysExact(x));
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(DecimalDigits, BoundaryValues) {
    // The first three are the least denormal, the least normal value and the largest denormal.
    // 9999999999999999995 is a tie that rounds up through all its nines to 10^19.
    const Extended cases[] = {
        Engine::ExtendedFromBits({1, 0}),
        Engine::ExtendedFromBits({std::uint64_t{1} << 63, 1}),
        NextAfter(Engine::ExtendedFromBits({std::uint64_t{1} << 63, 1}), Extended{0}),
        MaxExtended(),
        1,
        10,
        1e18L,
        1e19L,
        1e20L,
        1e27L,
        999999999999999999.0L,
        999999999999999999.5L,
        9999999999999999995.0L,
        0.1L,
        1e-4931L,
        NextAfter(Extended{1}, Extended{2}),
        NextAfter(Extended{1}, Extended{0}),
        NextAfter(Extended{1e18L}, Extended{0}),
    };
    for (Extended x : cases) {
        ExpectDigits(x, DecimalDigits(x));
        ExpectDigits(x, DecimalDigitsAlwaysExact(x));
    }
    for (int k = -4950; k <= 4932; ++k) {
        // Values next to each power of ten: where E changes.
        Extended p = Ex(std::pow(10.0L, static_cast<long double>(k)));
        if (p == 0 || !Engine::IsFiniteValue(p)) continue;
        for (Extended x : {p, NextAfter(p, Extended{0}), NextAfter(p, Extended{1e4932L})})
            if (x != 0 && Engine::IsFiniteValue(x)) ExpectDigits(x, DecimalDigits(x));
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(DecimalDigits, TiesRoundToEven) {
    // t / 2^(k+1) with odd t and t * 5^k of 19 digits lies exactly halfway
    // between two 18-digit neighbours; so does (2G + 1) * 5^j * 2^(j-1).
    std::mt19937_64 rng(99);
    int ties = 0;
    for (int k = 0; k <= 25; ++k) {
        unsigned __int128 p5 = 1;
        for (int i = 0; i < k; ++i)
            p5 *= 5;
        // x * 10^k equals t * 5^k / 2, so t * 5^k must be odd and lie in [2e17, 2e18) to leave an
        // 18-digit integer and a half; lo rounds up and hi down to stay inside. For k = 25 and t =
        // 1, x is 2^-26 = 1.490116119384765625e-8, whose 19th and last digit is 5.
        const unsigned __int128 lo =
            (static_cast<unsigned __int128>(200000000000000000ULL) + p5 - 1) / p5;
        const unsigned __int128 hi = static_cast<unsigned __int128>(2000000000000000000ULL) / p5;
        for (int i = 0; i < 500; ++i) {
            std::uint64_t t = static_cast<std::uint64_t>(lo + rng() % (hi - lo)) | 1;
            if (t >= hi) continue;
            Extended x = Ldexp(Extended(t), -(k + 1));
            ExpectDigits(x, DecimalDigits(x));
            ++ties;
        }
    }
    for (int j = 1; j <= 2; ++j) {
        std::uint64_t p5 = j == 1 ? 5 : 25;
        for (int i = 0; i < 500; ++i) {
            std::uint64_t g = 100000000000000000ULL + rng() % 900000000000000000ULL;
            // The product must fit in 64 bits. For j = 1 it does for every g; for j = 2, g has to
            // stay below about 3.69e17.
            if ((2 * g + 1) > UINT64_MAX / p5) continue;
            Extended x = Ldexp(Extended((2 * g + 1) * p5), j - 1);
            ExpectDigits(x, DecimalDigits(x));
            ++ties;
        }
    }
    EXPECT_GT(ties, 10000);
}

// The reader's decimal conversion, against exact arithmetic: the result is
// no farther from the exact value than either neighbour.
TEST(ReadNumber, DecimalsAreNearestExtended) {
    std::mt19937_64 rng(5);
    mpq_t exact, got, d0, d1;
    mpq_inits(exact, got, d0, d1, nullptr);
    mpz_t t;
    mpz_init(t);
    for (int i = 0; i < 20000; ++i) {
        std::string digits;
        const int count = 1 + static_cast<int>(rng() % (i % 10 == 0 ? 60 : 20));
        for (int j = 0; j < count; ++j)
            digits += static_cast<char>('0' + rng() % 10);
        const int point = static_cast<int>(rng() % (count + 1));
        const int exponent =
            i % 3 == 0 ? static_cast<int>(rng() % 60) - 30 : static_cast<int>(rng() % 9860) - 4960;
        std::string text =
            digits.substr(0, point) + "." + digits.substr(point) + "e" + std::to_string(exponent);
        // Starts negative, so the check for v >= 0 below fails if ReadNumber returns true without
        // storing a result.
        Extended v = -1;
        const bool ok = ReadNumber(text, Engine::AsciiLocale, v);

        // exact = digits * 10^(exponent - fraction digits)
        mpz_set_str(t, digits.c_str(), 10);
        mpq_set_z(exact, t);
        // "12.34e5" has the digits 1234, count 4 and point 2, so s = 5 - 2 = 3 and the exact value
        // is 1234000.
        const long s = exponent - (count - point);
        mpz_ui_pow_ui(t, 10, static_cast<unsigned long>(s < 0 ? -s : s));
        mpq_t scale;
        mpq_init(scale);
        mpq_set_z(scale, t);
        if (s >= 0)
            mpq_mul(exact, exact, scale);
        else
            mpq_div(exact, exact, scale);
        mpq_clear(scale);

        auto toQ = [&](Extended x, mpq_t q) {
            Exact e(x);
            mpz_set(mpq_numref(q), e.num);
            mpz_set(mpq_denref(q), e.den);
            mpq_canonicalize(q);
        };
        if (!ok) {
            // Only beyond the largest finite value may the text be refused.
            toQ(MaxExtended(), got);
            EXPECT_GT(mpq_cmp(exact, got), 0) << text;
            continue;
        }
        ASSERT_GE(v, 0) << text;
        toQ(v, got);
        mpq_sub(d0, exact, got);
        mpq_abs(d0, d0);
        for (Extended n : {NextAfter(v, Extended{0}), NextAfter(v, Extended{INFINITY})}) {
            // Above the largest finite value lies infinity, which has no fraction, and from v = 0
            // the step toward zero goes nowhere.
            if (!Engine::IsFiniteValue(n) || (v == 0 && n <= 0)) continue;
            toQ(n, got);
            mpq_sub(d1, exact, got);
            mpq_abs(d1, d1);
            EXPECT_LE(mpq_cmp(d0, d1), 0) << text;
        }
        if (::testing::Test::HasFailure()) break;
    }
    mpz_clear(t);
    mpq_clears(exact, got, d0, d1, nullptr);
}

TEST(ReadNumber, MultipliersAreTheNearestPowersOfTen) {
    const char* suffixes[] = {"d", "\xE1", "m", "u", "n", "p", "f", "da", "k", "M", "G", "T", "P"};
    const int powers[] = {-1, -2, -3, -6, -9, -12, -15, 1, 3, 6, 9, 12, 15};
    for (int i = 0; i < 13; ++i) {
        Extended v = 0;
        ASSERT_TRUE(ReadNumber(std::string("1") + suffixes[i], Engine::AsciiLocale, v))
            << suffixes[i];
        std::string power = "1e" + std::to_string(powers[i]);
        Extended nearest = 0;
        ASSERT_TRUE(ReadNumber(power, Engine::AsciiLocale, nearest));
        EXPECT_EQ(v, nearest) << suffixes[i];
        // strtold is an independent conversion, so a mistake that ReadNumber makes in both texts
        // still shows.
        EXPECT_EQ(v, std::strtold(power.c_str(), nullptr)) << suffixes[i];
    }
}

} // namespace
