// SPDX-License-Identifier: GPL-3.0-or-later
// The correctly rounded primitives against MPFR at 256 bits, and the error
// bounds the fast paths' rounding decisions rest on.

#include <gtest/gtest.h>

#include <mpfr.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/fast_exp_log.h"
#include "engine/fast_exp_log_tables.h"
#include "engine/fast_sin_cos.h"
#include "engine/float_status.h"
#include "engine/primitives.h"
#include "engine/x87_layout.h"
#include "tests/support/extended_cast.h"

namespace {

using Engine::ExtendedBits;
using Engine::Fixed::u128;

constexpr mpfr_prec_t Wide = 256;

// x as an mpfr value, by its bits (exact at any precision of 64 bits or more).
void Set(mpfr_ptr m, Extended x) {
    const ExtendedBits b = Engine::BitsOf(x);
    const int biased = b.BiasedExponent();
    const long scale = (biased == 0 ? 1 : biased) - Engine::ExponentBias - 63;
    mpfr_set_ui_2exp(m, b.significand, scale, MPFR_RNDN);
    if (b.Negative()) mpfr_neg(m, m, MPFR_RNDN);
}

Extended FromBits(std::uint64_t significand, int biased, bool negative = false) {
    return Engine::ExtendedFromBits(
        {significand, static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0))});
}

std::string Hex(Extended x) {
    const ExtendedBits b = Engine::BitsOf(x);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04X:%016llX", b.signExponent,
                  static_cast<unsigned long long>(b.significand));
    return buf;
}

// The reference: f at 256 bits, then rounded once more to the extended
// format, with its exponent range and denormals. The second rounding differs
// from a direct one only when the 256-bit value is a half-way point itself.
using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

struct ExtendedRange {
    mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    ExtendedRange() {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
    }
    ~ExtendedRange() {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
};

// The extended value of a 64-bit mpfr value, through long double: exact on
// x86-64, where it is the type, and where long double has 113 bits and the
// same exponent range.
Extended ToExtended(mpfr_srcptr r) {
    return static_cast<Extended>(mpfr_get_ld(r, MPFR_RNDN));
}

Extended RoundWide(mpfr_ptr wide) {
    ExtendedRange range;
    MPFR_DECL_INIT(r, 64);
    int t = mpfr_set(r, wide, MPFR_RNDN);
    t = mpfr_check_range(r, t, MPFR_RNDN);
    mpfr_subnormalize(r, t, MPFR_RNDN);
    return ToExtended(r);
}

Extended Reference(Unary f, Extended x) {
    MPFR_DECL_INIT(a, Wide);
    MPFR_DECL_INIT(y, Wide);
    Set(a, x);
    f(y, a, MPFR_RNDN);
    return RoundWide(y);
}
Extended Reference(Binary f, Extended a, Extended b) {
    MPFR_DECL_INIT(ma, Wide);
    MPFR_DECL_INIT(mb, Wide);
    MPFR_DECL_INIT(y, Wide);
    Set(ma, a);
    Set(mb, b);
    f(y, ma, mb, MPFR_RNDN);
    return RoundWide(y);
}

bool SameBits(Extended a, Extended b) {
    if (std::isnan(Ld(a)) && std::isnan(Ld(b))) return true;
    return Engine::BitsOf(a).significand == Engine::BitsOf(b).significand &&
           Engine::BitsOf(a).signExponent == Engine::BitsOf(b).signExponent;
}

// Arguments spread over a range of binary exponents (of the integer bit),
// both signs unless positive.
struct Sampler {
    std::mt19937_64 rng{20270101};
    Extended Next(int lowExponent, int highExponent, bool positive) {
        const int e = std::uniform_int_distribution<int>(lowExponent, highExponent)(rng);
        const std::uint64_t m = rng() | (std::uint64_t{1} << 63);
        const bool negative = !positive && (rng() & 1) != 0;
        return FromBits(m, e + Engine::ExponentBias, negative);
    }
};

struct UnaryCase {
    const char* name;
    Extended (*ours)(Extended);
    Unary mpfr;
    int lowExponent, highExponent;
    bool positive;
    std::vector<Extended> hard;
};

std::vector<Extended> NearOne() {
    std::vector<Extended> v;
    for (std::uint64_t k = 1; k < 200; ++k) {
        v.push_back(FromBits((std::uint64_t{1} << 63) + k, Engine::ExponentBias));
        v.push_back(FromBits(~std::uint64_t{0} - k + 1, Engine::ExponentBias - 1));
    }
    return v;
}

// Arguments whose results lie near a half-way point or at an edge of a
// reduction: small odd multiples of 2^-64 (e^x = 1 + x + x^2/2 with x itself
// half a unit of 1), the ends of the range, denormals, the largest values.
std::vector<Extended> ExpHard() {
    std::vector<Extended> v;
    for (int k = 1; k < 400; k += 2) {
        v.push_back(Ldexp(Extended(k), -64));
        v.push_back(-Ldexp(Extended(k), -65));
        v.push_back(Ldexp(Extended(k), -66));
    }
    for (Extended x : {11355.0L, -11355.0L, 11356.5L, 11356.52340629414394L, -11355.13L, -11399.0L,
                       -11400.0L, -11444.0L, -11446.0L, 0.5L, -0.5L, 1.0L, 2.0L, 0x1p-9L, -0x1p-9L,
                       0x1p-10L, 0.0013538446L, -0.0013538446L})
        v.push_back(x);
    for (int j = -600; j <= 600; ++j) // the reduction's steps: N ln2/256 and between
        v.push_back(static_cast<Extended>(j) * 0.69314718055994530942L / 256 * 37.5L);
    v.push_back(FromBits(1, 0));
    v.push_back(FromBits(~std::uint64_t{0}, 0x7FFE, true));
    return v;
}

std::vector<Extended> LogHard() {
    std::vector<Extended> v = NearOne();
    for (int j = 0; j <= 192; ++j) { // both ends of every interval of the reduction
        const Extended c = (192 + j) / 256.0L;
        for (Extended d : {-1 / 512.0L, 1 / 512.0L, 0.0L}) {
            Extended below = c + d, above = c + d;
            for (int step = 0; step < 3; ++step) {
                v.push_back(below);
                v.push_back(above);
                below = NextAfter(below, 0.0L);
                above = NextAfter(above, 4.0L);
            }
        }
    }
    for (int e = -16445; e < 16384; e += 97)
        v.push_back(Ldexp(1.5L, e));
    for (Extended x : {2.71828182845904523536L, 10.0L, 1e-4940L, 1e4932L, 0.5L, 3.0L})
        v.push_back(x);
    v.push_back(FromBits(1, 0));
    v.push_back(FromBits(~std::uint64_t{0}, 0x7FFE));
    return v;
}

std::vector<Extended> TrigHard() {
    std::vector<Extended> v;
    // Near multiples of pi/2, where the reduction cancels, and tiny arguments.
    for (int k = 1; k < 200; ++k)
        v.push_back(k * 1.57079632679489661923L);
    for (int k = 1; k < 60; k += 2)
        v.push_back(Ldexp(Extended(k), -33));
    for (Extended x : {0x1p-8000L, 1e300L, 1e4000L, 0x1p-16445L, 0.5L, 1.0L})
        v.push_back(x);
    return v;
}

TEST(Primitives, AgreeWithMpfrAtHigherPrecision) {
    const UnaryCase cases[] = {
        {"exp", Engine::Primitive::Exp, mpfr_exp, -80, 14, false, ExpHard()},
        {"ln", Engine::Primitive::Ln, mpfr_log, -16445, 16383, true, LogHard()},
        {"log2", Engine::Primitive::Log2, mpfr_log2, -16445, 16383, true, LogHard()},
        {"sin", Engine::Primitive::Sin, mpfr_sin, -40, 70, false, TrigHard()},
        {"cos", Engine::Primitive::Cos, mpfr_cos, -40, 70, false, TrigHard()},
        {"tan", Engine::Primitive::Tan, mpfr_tan, -40, 70, false, TrigHard()},
        {"atan", Engine::Primitive::ArcTan, mpfr_atan, -16445, 16383, false, TrigHard()},
        {"sinh", Engine::Primitive::Sinh, mpfr_sinh, -70, 14, false, ExpHard()},
        {"tanh", Engine::Primitive::Tanh, mpfr_tanh, -70, 6, false, ExpHard()},
        {"sqrt", Engine::Primitive::Sqrt, mpfr_sqrt, -16445, 16383, true, LogHard()},
    };
    Sampler sampler;
    for (const UnaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Extended> xs = c.hard;
        const int samples = std::string(c.name) == "exp" || std::string(c.name).starts_with("ln") ||
                                    std::string(c.name) == "log2"
                                ? 200000
                                : 20000;
        for (int i = 0; i < samples; ++i)
            xs.push_back(sampler.Next(c.lowExponent, c.highExponent, c.positive));
        int wrong = 0;
        for (Extended x : xs) {
            const Extended want = Reference(c.mpfr, x);
            const Extended got = c.ours(x);
            if (!SameBits(got, want) && ++wrong <= 5)
                ADD_FAILURE() << c.name << "(" << Hex(x) << ") is " << Hex(got) << ", want "
                              << Hex(want);
        }
        EXPECT_EQ(wrong, 0) << "of " << xs.size();
        Engine::ClearFailureFlags();
    }
}

TEST(Primitives, ArcTan2AgreesWithMpfr) {
    Sampler sampler;
    std::vector<std::pair<Extended, Extended>> pairs = {
        {0, 0}, {1, 0}, {-1, 0}, {0, -1}, {1, 1}, {-1, -1}, {1e-4000L, 1e4000L}, {1e4000L, -1}};
    for (int i = 0; i < 20000; ++i)
        pairs.emplace_back(sampler.Next(-200, 200, false), sampler.Next(-200, 200, false));
    for (auto [y, x] : pairs) {
        const Extended want = Reference(mpfr_atan2, y, x);
        EXPECT_TRUE(SameBits(Engine::Primitive::ArcTan2(y, x), want))
            << Hex(y) << ", " << Hex(x) << ": want " << Hex(want);
    }
}

// The rounding of a fast path is right whenever the exact result lies within
// its stated error: that bound is what these check, on more arguments than
// the results alone could show (most results round the same with a far
// looser bound).
void ExpectWithinBound(const char* name,
                       Engine::Fast::Approximation (*approximate)(const Extended&), Unary f,
                       const std::vector<Extended>& xs) {
    MPFR_DECL_INIT(exact, 512);
    MPFR_DECL_INIT(approx, 512);
    MPFR_DECL_INIT(a, 512);
    MPFR_DECL_INIT(bound, 512);
    int outside = 0, checked = 0;
    for (Extended x : xs) {
        const Engine::Fast::Approximation r = approximate(x);
        if (!r.valid) continue;
        ++checked;
        Set(a, x);
        f(exact, a, MPFR_RNDN);
        mpfr_set_ui_2exp(approx, static_cast<unsigned long>(r.magnitude >> 64), r.exponent + 64,
                         MPFR_RNDN);
        MPFR_DECL_INIT(low, 512);
        mpfr_set_ui_2exp(low, static_cast<unsigned long>(r.magnitude), r.exponent, MPFR_RNDN);
        mpfr_add(approx, approx, low, MPFR_RNDN);
        if (r.negative) mpfr_neg(approx, approx, MPFR_RNDN);
        mpfr_sub(approx, approx, exact, MPFR_RNDN);
        mpfr_abs(approx, approx, MPFR_RNDN);
        mpfr_set_ui_2exp(bound, static_cast<unsigned long>(r.error), r.exponent, MPFR_RNDN);
        if (mpfr_cmp(approx, bound) > 0 && ++outside <= 5)
            ADD_FAILURE() << name << "(" << Hex(x) << ") is outside its error bound";
    }
    EXPECT_EQ(outside, 0) << name;
    EXPECT_GT(checked, static_cast<int>(xs.size()) / 2)
        << name << ": the fast path is rarely taken";
}

TEST(Primitives, FastPathsStayWithinTheirErrorBounds) {
    Sampler sampler;
    std::vector<Extended> exps = ExpHard(), logs = LogHard();
    for (int i = 0; i < 100000; ++i) {
        exps.push_back(sampler.Next(-80, 13, false));
        logs.push_back(sampler.Next(-16445, 16383, true));
        logs.push_back(sampler.Next(-1, 0, true)); // near 1, where the two forms meet
    }
    ExpectWithinBound("exp", Engine::Fast::ExpApproximation, mpfr_exp, exps);
    ExpectWithinBound("ln", Engine::Fast::LnApproximation, mpfr_log, logs);
    ExpectWithinBound("log2", Engine::Fast::Log2Approximation, mpfr_log2, logs);
    std::vector<Extended> angles = TrigHard();
    for (int i = 0; i < 100000; ++i)
        angles.push_back(sampler.Next(-20, 19, false));
    ExpectWithinBound("sin", Engine::Fast::SinApproximation, mpfr_sin, angles);
    ExpectWithinBound("cos", Engine::Fast::CosApproximation, mpfr_cos, angles);
}

// v * 2^shift rounded to nearest (v >= 0, below 2^(64 * Words) after the
// shift), as its 64-bit words from the top.
template <int Words = 3> std::array<std::uint64_t, Words> Rounded(mpfr_srcptr v, long shift) {
    MPFR_DECL_INIT(t, 320);
    MPFR_DECL_INIT(word, 320);
    mpfr_mul_2si(t, v, shift, MPFR_RNDN);
    mpfr_rint(t, t, MPFR_RNDN);
    std::array<std::uint64_t, Words> w{};
    for (int i = 0; i < Words; ++i) {
        const long weight = 64 * (Words - 1 - i);
        mpfr_div_2ui(word, t, static_cast<unsigned long>(weight), MPFR_RNDN);
        mpfr_rint_floor(word, word, MPFR_RNDN);
        w[i] = mpfr_get_ui(word, MPFR_RNDN);
        mpfr_mul_2ui(word, word, static_cast<unsigned long>(weight), MPFR_RNDN);
        mpfr_sub(t, t, word, MPFR_RNDN);
    }
    return w;
}

// The fast paths' constants are the nearest 128-bit values of what they stand for.
TEST(Primitives, TheFastPathsConstantsAreMpfrsRounding) {
    using namespace Engine::Fast;
    MPFR_DECL_INIT(v, 320);
    auto expect = [](const Word128& got, const std::array<std::uint64_t, 3>& want, const char* what,
                     int j) {
        EXPECT_TRUE(want[0] == 0 && got.hi == want[1] && got.lo == want[2]) << what << " " << j;
    };
    for (int j = 0; j < 256; ++j) {
        mpfr_set_si(v, j, MPFR_RNDN);
        mpfr_div_2ui(v, v, 8, MPFR_RNDN);
        mpfr_exp2(v, v, MPFR_RNDN);
        expect(Exp2Table[j], Rounded(v, 127), "2^(j/256)", j);
    }
    for (int j = 0; j < LogTableSize; ++j) {
        mpfr_set_ui_2exp(v, LogReciprocal(j), -20, MPFR_RNDN);
        mpfr_log(v, v, MPFR_RNDN);
        const bool negative = mpfr_sgn(v) < 0;
        mpfr_abs(v, v, MPFR_RNDN);
        auto want = Rounded(v, 112);
        if (!negative) { // -ln r_j < 0: the two's complement of its magnitude
            const u128 m = -((static_cast<u128>(want[1]) << 64) | want[2]);
            want = {0, static_cast<std::uint64_t>(m >> 64), static_cast<std::uint64_t>(m)};
        }
        expect(LnReciprocalTable[j], want, "-ln r_j", j);
    }
    mpfr_const_log2(v, MPFR_RNDN);
    const auto ln2 = Rounded(v, 176); // Ln2High * 2^64 + Ln2Low
    EXPECT_TRUE(Ln2High.hi == ln2[0] && Ln2High.lo == ln2[1] && Ln2Low == ln2[2]);
    MPFR_DECL_INIT(step, 320);
    mpfr_div_2ui(step, v, 8, MPFR_RNDN);
    const auto s = Rounded(step, 192);
    EXPECT_TRUE(StepHigh.hi == s[0] && StepHigh.lo == s[1] && StepLow == s[2]);
    mpfr_ui_div(v, 1, v, MPFR_RNDN);
    expect(InverseLn2, Rounded(v, 126), "1 / ln 2", 0);

    mpfr_const_pi(v, MPFR_RNDN);
    MPFR_DECL_INIT(twoOverPi, 320);
    mpfr_ui_div(twoOverPi, 2, v, MPFR_RNDN);
    const auto words = Rounded<4>(twoOverPi, 256);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(words[i], TwoOverPi[i]) << "2 / pi, word " << i;
    mpfr_div_2ui(v, v, 1, MPFR_RNDN);
    const auto halfPi = Rounded(v, 126);
    EXPECT_TRUE(halfPi[0] == 0 && halfPi[1] == HalfPi126[0] && halfPi[2] == HalfPi126[1]);
}

// Exact results and the failures, which MPFR's exceptions raise as the flags
// of the evaluation.
TEST(Primitives, ExactResultsAndFailures) {
    using namespace Engine::Primitive;
    EXPECT_EQ(Exp(0), 1);
    EXPECT_EQ(Exp(-0.0L), 1);
    EXPECT_EQ(Ln(1), 0);
    EXPECT_EQ(Log2(8), 3);
    EXPECT_EQ(Log2(0x1p-16445L), -16445);
    EXPECT_EQ(Sqrt(2.25L), 1.5L);
    EXPECT_EQ(Sin(0), 0);
    EXPECT_EQ(ArcTan2(1, 0) * 2, ArcTan2(0, -1));

    enum Flag { Invalid, DivisionByZero, Overflow };
    auto raised = [](Flag f) {
#if NUMORA_EXTENDED_IS_SOFT
        const unsigned bits[] = {Engine::SoftFlags::Invalid, Engine::SoftFlags::DivisionByZero,
                                 Engine::SoftFlags::Overflow};
        return (Engine::SoftFlags::Raised() & bits[f]) != 0;
#else
        const int bits[] = {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW};
        return std::fetestexcept(bits[f]) != 0;
#endif
    };
    struct FailureCase {
        const char* name;
        Extended (*f)(Extended);
        Extended x;
        Flag raised;
    };
    const Extended inf = Engine::Infinity;
    const FailureCase failures[] = {
        {"ln 0", Ln, 0, DivisionByZero},         {"ln -1", Ln, -1, Invalid},
        {"log2 0", Log2, 0, DivisionByZero},     {"exp 11357", Exp, 11357, Overflow},
        {"sinh -11400", Sinh, -11400, Overflow}, {"sin inf", Sin, inf, Invalid},
        {"tan -inf", Tan, -inf, Invalid},        {"sqrt -1", Sqrt, -1, Invalid},
    };
    for (const FailureCase& c : failures) {
        Engine::ClearFailureFlags();
        Extended y = c.f(c.x);
        asm volatile("" : : "m"(y)); // computed, though unused
        EXPECT_TRUE(raised(c.raised)) << c.name;
    }
    // Underflow is no failure, and a denormal result keeps the bits the x87
    // unit would give it.
    Engine::ClearFailureFlags();
    EXPECT_EQ(Exp(-20000), 0);
    EXPECT_EQ(Sin(FromBits(3, 0)), FromBits(3, 0));
    EXPECT_FALSE(Engine::FailureFlagsRaised());
}

} // namespace
