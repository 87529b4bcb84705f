// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "engine/evaluator.h"
#include "engine/functions.h"
#include "engine_expect.h"

namespace {

using namespace EngineTest;
using Engine::HalfPi;
using Engine::Pi;

// Checks the engine's functions by evaluating one call per row and comparing the result with the C
// library, a known constant or an expected error. ValueIs applies the tolerance of the row, and
// ExpectError checks the failing rows. EveryRow also gathers the names it has tried and compares
// them with Engine::FunctionTable, so a function added to the table without a case here fails the
// test.
struct FunctionCase {
    std::string_view text;
    Extended want; // exact, or the correctly rounded value the compiler folds
    Extended ulps; // 0: exact; the C library's functions may be two units off
};

// Each row of the table at least once, against an independent value.
TEST(Functions, EveryRow) {
    // Tolerances are widest where the expected value itself comes from several rounded steps, such
    // as a quotient of cosine and sine. LOG takes the base first and ROOT the degree first.
    // NOT(5.5) rounds to 6 and gives ~6 = -7, and IF(0, 1, 2) picks the third argument because the
    // condition is zero.
    const FunctionCase cases[] = {
        {"SIN(0.5)", std::sin(0.5L), 2},
        {"COS(0.5)", std::cos(0.5L), 2},
        {"TG(0.5)", std::tan(0.5L), 2},
        {"TAN(-0.5)", std::tan(-0.5L), 2},
        {"CTG(0.5)", std::cos(0.5L) / std::sin(0.5L), 4},
        {"COTAN(-0.5)", std::cos(0.5L) / std::sin(-0.5L), 4},
        {"SEC(0.5)", 1 / std::cos(0.5L), 4},
        {"COSEC(0.5)", 1 / std::sin(0.5L), 4},
        {"ASIN(0.5)", std::asin(0.5L), 2},
        {"ARCSIN(-0.5)", std::asin(-0.5L), 2},
        {"ACOS(0.5)", std::acos(0.5L), 2},
        {"ARCCOS(-0.5)", std::acos(-0.5L), 2},
        {"ARCSEC(2)", std::acos(0.5L), 2},
        {"ARCCOSEC(-2)", std::asin(-0.5L), 2},
        {"ATAN(2)", std::atan(2.0L), 2},
        {"ARCTAN(-2)", std::atan(-2.0L), 2},
        {"ACTG(2)", std::atan2(1.0L, 2.0L), 2},
        {"ARCCOTAN(-2)", std::atan2(1.0L, -2.0L), 2}, // from 0 to pi
        {"LN(2)", std::log(2.0L), 2},
        {"LG(1000)", 3, 2},
        {"EXP(1.5)", std::exp(1.5L), 2},
        {"SQR(-1.5)", 2.25L, 0},
        {"SQRT(2.25)", 1.5L, 0},
        {"SH(1.5)", std::sinh(1.5L), 2},
        {"SINH(-1.5)", std::sinh(-1.5L), 2},
        {"CH(1.5)", std::cosh(1.5L), 2},
        {"COSH(-1.5)", std::cosh(1.5L), 2},
        {"TH(0.5)", std::tanh(0.5L), 2},
        {"TANH(-0.5)", std::tanh(-0.5L), 2},
        {"CTH(0.5)", std::cosh(0.5L) / std::sinh(0.5L), 4},
        {"COTANH(-0.5)", std::cosh(0.5L) / std::sinh(-0.5L), 4},
        {"ARCSINH(0.5)", std::asinh(0.5L), 4},
        {"ASH(-0.5)", std::asinh(-0.5L), 4},
        {"ARCCOSH(2)", std::acosh(2.0L), 4},
        {"ACOSH(1)", 0, 0},
        {"ACH(3)", std::acosh(3.0L), 4},
        {"ATH(0.5)", std::atanh(0.5L), 4},
        {"ARTH(-0.5)", std::atanh(-0.5L), 4},
        {"ARCTANH(0.25)", std::atanh(0.25L), 4},
        {"FACT(20)", 2432902008176640000.0L, 0},
        {"SIGN(-3)", -1, 0},
        {"NOT(5.5)", -7, 0},
        {"ABS(-2.5)", 2.5L, 0},
        {"RAD(180)", Pi, 0},
        {"RADG(200)", Pi, 1},
        {"DEG(PI)", 180, 0},
        {"GRAD(PI)", 200, 1},
        {"ROUND(2.5)", 3, 0},
        {"PI", Pi, 0},
        {"LOG(2, 8)", 3, 0},
        {"ROOT(3, 8)", 2, 4},
        {"IF(0, 1, 2)", 2, 0},
    };
    std::set<std::string> names;
    for (const FunctionCase& c : cases) {
        EXPECT_TRUE(ValueIs(c.text, c.want, c.ulps));
        // For "PI" there is no bracket, find returns npos, and substr then takes the whole text.
        // Names are collected as written, so a row must spell its function exactly as the table
        // does.
        names.insert(std::string(c.text.substr(0, c.text.find('('))));
    }
    for (const Engine::FunctionRow& row : Engine::FunctionTable)
        EXPECT_TRUE(names.count(std::string(row.name))) << row.name << " is not tried";
}

TEST(Functions, PiIsTheNearestExtendedValue) {
    std::uint64_t significand = 0;
    int exponent = 0;
    // Pi is about 0.785 * 2^2, hence the exponent of 2 expected below.
    long double m = std::frexp(Ld(Pi), &exponent); // Pi = m * 2^exponent, m in [0.5, 1)
    // Scaling by 2^64 moves m into [2^63, 2^64), where all 64 significant bits are whole, so the
    // cast loses nothing.
    significand = static_cast<std::uint64_t>(std::ldexp(m, 64));
    // A Pi that had passed through a 53-bit double would have its low eleven bits clear, and this
    // comparison would catch it.
    EXPECT_EQ(significand, 0xC90FDAA22168C235u);
    EXPECT_EQ(exponent, 2);
    // Doubling is exact in binary, so HalfPi must carry the same significand as Pi.
    EXPECT_EQ(HalfPi * 2, Pi);
}

TEST(Functions, EdgeValues) {
    const Extended inf = HUGE_VALL;
    // An expected infinity can match only by equality in ValueIs, since infinity minus infinity is
    // NaN, which is within no tolerance. TH(23) is exactly 1 because it falls short by about
    // 2.1e-20, less than half the spacing of 2^-64 below 1. FACT(1754) needs its wide tolerance
    // for the reference value: the logarithm is near 11352, where half a unit is 2^-51, and exp
    // turns that into a relative error of 4096 units of 2^-63.
    const FunctionCase cases[] = {
        {"CTG(0)", inf, 0}, // the cotangent of zero is infinite, not a failure
        {"CTG(-0)", inf, 0},
        {"COTAN 0", inf, 4},
        {"ASIN(1)", HalfPi, 0},
        {"ACOS(-1)", Pi, 0},
        {"ACOS(1)", 0, 0},
        {"SIN(RAD(30))", 0.5L, 4},
        {"ACTG(0)", HalfPi, 0},
        {"EXP(-20000)", 0, 0}, // underflow is no failure
        {"TH(30)", 1, 0},
        {"TH(23)", 1, 0},
        {"TANH(-23)", -1, 0},
        {"ARCSINH(0)", 0, 0},
        // mirrored for negative arguments: the formula would cancel to ln 0
        {"ARCSINH(-1E10)", -std::asinh(1.0e10L), 4},
        {"ASH(-1E300)", -std::asinh(1.0e300L), 4},
        {"FACT(0)", 1, 0},
        {"FACT(1)", 1, 0},
        {"FACT(-5)", 1, 0},
        {"FACT(3.9)", 6, 0},
        {"FACT(1754)", std::exp(std::lgamma(1755.0L)), 1e5},
        {"SIGN(0)", 0, 0},
        {"SIGN(0.001)", 1, 0},
        {"NOT 0", -1, 0},
        {"ROUND(-0.5)", -1, 0},
        {"ROUND(-2.5)", -3, 0},
        {"ROUND(2.4999)", 2, 0},
        {"IF(0.5, 1, 2)", 1, 0},
        {"IF(-0, 1, 2)", 2, 0},
        {"ROOT(-2, 4)", 0.5L, 4},
        {"LOG(10, 1)", 0, 0},
        {"LOG(0.5, 8)", -3, 0},
        {"2*PI", 2 * Pi, 0},
    };
    for (const FunctionCase& c : cases)
        EXPECT_TRUE(ValueIs(c.text, c.want, c.ulps));
}

TEST(Functions, Failures) {
    // The position is that of the last letter of the function's name, so COSEC(0) fails at 4.
    // Several rows sit right at a limit: the logarithm of the largest finite value is about
    // 11356.5, so EXP(11357) overflows; FACT(1755) follows the largest factorial that fits;
    // ROUND(2147483647.5) would give 2147483648, one more than 32 signed bits hold. In SIN(CTG 0)
    // the infinity leaves CTG without an error, and SIN is the function that fails.
    const ErrorCase cases[] = {
        {"COSEC(0)", MsgError, 4, " COSEC"},
        {"CTH(0)", MsgError, 2, " CTH"},
        {"COTANH(-0)", MsgError, 5, " COTANH"},
        {"ASIN(1.0000001)", MsgError, 3, " ASIN"},
        {"ARCSIN(-2)", MsgError, 5, " ARCSIN"},
        {"ACOS(2)", MsgError, 3, " ACOS"},
        {"ARCCOS(-1.5)", MsgError, 5, " ARCCOS"},
        {"ARCSEC(0)", MsgError, 5, " ARCSEC"},
        {"ARCSEC(0.5)", MsgError, 5, " ARCSEC"},
        {"ARCCOSEC(0)", MsgError, 7, " ARCCOSEC"},
        {"ARCCOSEC(-0.5)", MsgError, 7, " ARCCOSEC"},
        {"LN(0)", MsgError, 1, " LN"},
        {"LN(-1)", MsgError, 1, " LN"},
        {"LG(0)", MsgError, 1, " LG"},
        {"EXP(11357)", MsgError, 2, " EXP"},
        {"SQRT(-1)", MsgError, 3, " SQRT"},
        {"SH(11358)", MsgError, 1, " SH"},
        {"SINH(-11358)", MsgError, 3, " SINH"},
        {"CH(11357)", MsgError, 1, " CH"},
        {"COSH(-11357)", MsgError, 3, " COSH"},
        {"ARCCOSH(0.5)", MsgError, 6, " ARCCOSH"},
        {"ACOSH(0)", MsgError, 4, " ACOSH"},
        {"ACH(-1)", MsgError, 2, " ACH"},
        {"ATH(1)", MsgError, 2, " ATH"},
        {"ARTH(-1)", MsgError, 3, " ARTH"},
        {"ARCTANH(2)", MsgError, 6, " ARCTANH"},
        {"FACT(1755)", MsgError, 3, " FACT"},
        {"FACT(1E10)", MsgError, 3, " FACT"},
        {"NOT(2147483648)", MsgError, 2, " NOT"},
        {"ROUND(2147483647.5)", MsgError, 4, " ROUND"},
        {"LOG(1, 8)", MsgError, 2, " LOG"},
        {"LOG(0, 8)", MsgError, 2, " LOG"},
        {"LOG(-2, 8)", MsgError, 2, " LOG"},
        {"LOG(2, 0)", MsgError, 2, " LOG"},
        {"ROOT(0, 8)", MsgError, 3, " ROOT"},
        {"ROOT(2, 0)", MsgError, 3, " ROOT"},
        {"ROOT(2, -4)", MsgError, 3, " ROOT"},
        {"IF(1, 2, 1/0)", MsgError, 10, " /"}, // every argument is evaluated
        {"SIN(CTG 0)", MsgError, 2, " SIN"},
        {"TG CTG 0", MsgError, 1, " TG"},
        {"1 + 2 * COS(CTG 0)", MsgError, 10, " COS"},
    };
    for (const ErrorCase& c : cases)
        ExpectError(c);
}

} // namespace
