// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended type: answers the x87 unit gives, on every
// processor, and where the unit is, the two compared bit for bit on random
// operands and the edges.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/soft_extended.h"
#if defined(__x86_64__) || defined(__i386__)
#include "fuzz/soft_extended_check.h"
#endif

namespace {

using Engine::SoftExtended;
namespace Flags = Engine::SoftFlags;

// An extended value as raw bits: the significand with its explicit integer bit in bit 63, then the
// sign in bit 15 above a 15-bit exponent biased by 16383. So 1 is {0x8000000000000000, 0x3FFF} and
// -1 has 0xBFFF. Bits can state what a literal cannot, such as a signalling NaN or an unnormal.
struct Pattern {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

SoftExtended Of(Pattern p) {
    return SoftExtended::FromBits(p.significand, p.signExponent);
}

// The values are those of the flags themselves, so a table entry can be compared directly with
// Flags::Raised().
enum Raised : unsigned {
    Invalid = Flags::Invalid,
    DivisionByZero = Flags::DivisionByZero,
    Overflow = Flags::Overflow,
};

struct KnownAnswer {
    const char* what;
    char op; // + - * / or s (square root of a)
    // For a square root b is not used and the table fills it with zero.
    Pattern a, b, result;
    // The whole mask that must be raised, not a subset: 0 demands that no flag is set, even where
    // the result is rounded, as in 1 / 3.
    unsigned flags;
};

// What the x87 unit gives: ties, denormals, the failures, signed zeros, NaNs.
TEST(SoftExtended, GivesTheX87UnitsAnswers) {
    // Exponent fields 0 and 1 have the same scale, which is why half the least normal keeps its
    // place as 0x4000000000000000 with exponent 0, and why the largest denormal plus the least
    // carries straight into exponent 1. The root of the least denormal, 2^-16445, is sqrt 2 *
    // 2^-8223, hence the field 16383 - 8223 = 0x1FE0. Invalid operations without a NaN operand
    // give the negative quiet NaN.
    const KnownAnswer cases[] = {
        {"1 / 3",
         '/',
         {0x8000000000000000u, 0x3FFF},
         {0xC000000000000000u, 0x4000},
         {0xAAAAAAAAAAAAAAABu, 0x3FFD},
         0},
        {"1 + 2^-64: a tie, to the even 1",
         '+',
         {0x8000000000000000u, 0x3FFF},
         {0x8000000000000000u, 0x3FBF},
         {0x8000000000000000u, 0x3FFF},
         0},
        {"1 + 3 * 2^-65: a tie, up to the even neighbour",
         '+',
         {0x8000000000000001u, 0x3FFF},
         {0x8000000000000000u, 0x3FBF},
         {0x8000000000000002u, 0x3FFF},
         0},
        {"least normal * 0.5: a denormal",
         '*',
         {0x8000000000000000u, 0x0001},
         {0x8000000000000000u, 0x3FFE},
         {0x4000000000000000u, 0x0000},
         0},
        {"least denormal * 0.5: a tie, to zero",
         '*',
         {0x0000000000000001u, 0x0000},
         {0x8000000000000000u, 0x3FFE},
         {0x0000000000000000u, 0x0000},
         0},
        {"least denormal * 0.75: up to the least denormal",
         '*',
         {0x0000000000000001u, 0x0000},
         {0xC000000000000000u, 0x3FFE},
         {0x0000000000000001u, 0x0000},
         0},
        {"largest denormal + least denormal: the least normal",
         '+',
         {0x7FFFFFFFFFFFFFFFu, 0x0000},
         {0x0000000000000001u, 0x0000},
         {0x8000000000000000u, 0x0001},
         0},
        {"largest + largest: overflow",
         '+',
         {0xFFFFFFFFFFFFFFFFu, 0x7FFE},
         {0xFFFFFFFFFFFFFFFFu, 0x7FFE},
         {0x8000000000000000u, 0x7FFF},
         Overflow},
        {"1 / 0: division by zero",
         '/',
         {0x8000000000000000u, 0x3FFF},
         {0x0000000000000000u, 0x0000},
         {0x8000000000000000u, 0x7FFF},
         DivisionByZero},
        {"0 / 0: invalid",
         '/',
         {0x0000000000000000u, 0x0000},
         {0x0000000000000000u, 0x0000},
         {0xC000000000000000u, 0xFFFF},
         Invalid},
        {"inf - inf: invalid",
         '-',
         {0x8000000000000000u, 0x7FFF},
         {0x8000000000000000u, 0x7FFF},
         {0xC000000000000000u, 0xFFFF},
         Invalid},
        {"-0 + -0",
         '+',
         {0x0000000000000000u, 0x8000},
         {0x0000000000000000u, 0x8000},
         {0x0000000000000000u, 0x8000},
         0},
        {"1 - 1: +0",
         '-',
         {0x8000000000000000u, 0x3FFF},
         {0x8000000000000000u, 0x3FFF},
         {0x0000000000000000u, 0x0000},
         0},
        {"quiet NaN + signalling NaN: the quiet one, invalid",
         '+',
         {0xC000000000000005u, 0x7FFF},
         {0x8000000000000009u, 0x7FFF},
         {0xC000000000000005u, 0x7FFF},
         Invalid},
        {"sqrt 2",
         's',
         {0x8000000000000000u, 0x4000},
         {0x0000000000000000u, 0x0000},
         {0xB504F333F9DE6484u, 0x3FFF},
         0},
        {"sqrt -1: invalid",
         's',
         {0x8000000000000000u, 0xBFFF},
         {0x0000000000000000u, 0x0000},
         {0xC000000000000000u, 0xFFFF},
         Invalid},
        {"sqrt -0",
         's',
         {0x0000000000000000u, 0x8000},
         {0x0000000000000000u, 0x0000},
         {0x0000000000000000u, 0x8000},
         0},
        {"sqrt of the least denormal",
         's',
         {0x0000000000000001u, 0x0000},
         {0x0000000000000000u, 0x0000},
         {0xB504F333F9DE6484u, 0x1FE0},
         0},
        {"an unnormal: invalid",
         '*',
         {0x4000000000000000u, 0x3FFF},
         {0x8000000000000000u, 0x3FFF},
         {0xC000000000000000u, 0xFFFF},
         Invalid},
    };
    for (const KnownAnswer& c : cases) {
        // Flags accumulate until cleared, so without this a failure in one case would show in the
        // next.
        Flags::Clear(~0u);
        const SoftExtended a = Of(c.a), b = Of(c.b);
        SoftExtended r = 0;
        switch (c.op) {
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '*':
            r = a * b;
            break;
        case '/':
            r = a / b;
            break;
        default:
            r = Sqrt(a);
        }
        // The bits are compared because == would accept +0 for -0 and could never accept a NaN
        // result.
        EXPECT_EQ(r.Significand(), c.result.significand) << c.what;
        EXPECT_EQ(r.SignExponent(), c.result.signExponent) << c.what;
        EXPECT_EQ(Flags::Raised(), c.flags) << c.what;
    }
}

TEST(SoftExtended, ComparesAsTheX87UnitDoes) {
    // Bit 62 separates the two NaNs: set in the quiet one, clear in the signalling one, whose
    // nonzero low bits keep it from being an infinity.
    const SoftExtended one = 1, two = 2, quiet = Of({0xC000000000000000u, 0x7FFF}),
                       signalling = Of({0x8000000000000001u, 0x7FFF});
    const SoftExtended zero = 0, minusZero = Of({0, 0x8000});
    Flags::Clear(~0u);
    EXPECT_TRUE(one < two);
    EXPECT_TRUE(-two < -one);
    EXPECT_TRUE(zero == minusZero);
    EXPECT_TRUE(zero <= minusZero && !(zero < minusZero));
    EXPECT_TRUE(Of({1, 0}) > zero); // a denormal
    // A checkpoint: comparing finite values, signed zeros and a denormal must have left no flag,
    // so whatever is raised further down comes from the NaNs.
    EXPECT_EQ(Flags::Raised(), 0u);
    // Equality is quiet for a quiet NaN; the order comparisons never are.
    EXPECT_FALSE(quiet == quiet);
    EXPECT_TRUE(quiet != one);
    EXPECT_EQ(Flags::Raised(), 0u);
    EXPECT_FALSE(signalling == one);
    EXPECT_EQ(Flags::Raised(), Flags::Invalid);
    // The signalling NaN has just raised Invalid; it must be cleared for the last check to speak
    // for the order comparisons.
    Flags::Clear(~0u);
    EXPECT_FALSE(quiet < one);
    EXPECT_FALSE(one >= quiet);
    EXPECT_EQ(Flags::Raised(), Flags::Invalid);
}

TEST(SoftExtended, IntegersAreExact) {
    // INT64_MIN is the delicate value, since its magnitude 2^63 has no positive std::int64_t
    // counterpart. A 64-bit significand holds each of these integers without rounding.
    for (std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1},
                           std::int64_t{2147483647}, INT64_MIN, INT64_MAX}) {
        const SoftExtended x = n;
        EXPECT_EQ(static_cast<long double>(x), static_cast<long double>(n)) << n;
    }
    // 2^64 - 1 fills the whole significand. Converted by way of a signed integer it would be -1,
    // with only the top bit set.
    EXPECT_EQ(SoftExtended(std::uint64_t{0xFFFFFFFFFFFFFFFFu}).Significand(), ~std::uint64_t{0});
}

#if defined(__x86_64__) || defined(__i386__)

using numora::fuzz::CompareSoftWithHardware;
using numora::fuzz::ExtendedPattern;
using numora::fuzz::SoftOperation;

// Operands of every kind: normal values near each other and far apart, short
// significands (whose sums and products meet half-way points), denormals and
// pseudo-denormals, the largest values, zeros, infinities, quiet and
// signalling NaNs with equal and different payloads, unnormals.
ExtendedPattern RandomOperand(std::mt19937_64& rng) {
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    std::uint64_t m = rng();
    std::uint16_t e;
    // Nine of the twelve draws pick a special kind; the other three fall to the default, ordinary
    // normal values.
    switch (rng() % 12) {
    case 0:
        e = 0;
        // The random shift varies the number of leading zeros, so denormals of many magnitudes
        // occur.
        m = (m >> (rng() % 64)) & ~top;
        break;
    case 1:
        e = 0x7FFF;
        m = rng() % 2 ? top : (m | top);
        break;
    case 2:
        e = 0x7FFF;
        // The low bits take only four values, so two NaN operands sometimes have equal
        // significands and sometimes differ.
        m = 0xC000000000000000u | (rng() % 4) | ((rng() % 2) << 62);
        break;
    case 3:
        // Fields 0x7FFC to 0x7FFE, close enough to the top for sums and products to overflow.
        e = static_cast<std::uint16_t>(0x7FFE - rng() % 3);
        m |= top;
        break;
    case 4:
        // Fields 1 to 70, where a difference or a quotient can drop into the denormals.
        e = static_cast<std::uint16_t>(1 + rng() % 70);
        m |= top;
        break;
    case 5:
        e = 0;
        m = 0;
        break;
    case 6:
        e = static_cast<std::uint16_t>(16383 + rng() % 40 - 20);
        // At most four adjacent bits are set below the integer bit, and the shift of at most 59
        // keeps them under bit 63.
        m = top | ((rng() % 16) << (rng() % 60));
        break;
    case 7:
        e = 0;
        // A pseudo-denormal: exponent field 0 although the integer bit is set.
        m |= top;
        break;
    case 8:
        e = static_cast<std::uint16_t>(1 + rng() % 0x7FFD);
        // A nonzero exponent with the integer bit clear makes an unnormal.
        m &= ~top;
        break;
    default:
        // Exponents from -100 to 99 let two operands lie further apart than the 64 bits of a
        // significand.
        e = static_cast<std::uint16_t>(16383 + rng() % 200 - 100);
        m |= top;
    }
    // The sign is drawn after the kind is settled, so zeros, infinities and NaNs also come with
    // both signs.
    if (rng() % 2) e |= 0x8000;
    return {m, e};
}

TEST(SoftExtended, MatchesTheX87UnitBitForBit) {
    // The fixed seed repeats the same operands on each run, so a reported mismatch can be
    // reproduced.
    std::mt19937_64 rng(87);
    int mismatches = 0;
    for (int i = 0; i < 300000; ++i) {
        const ExtendedPattern a = RandomOperand(rng), b = RandomOperand(rng);
        // Each pair goes through every operation below Count, which therefore has to stay the last
        // enumerator.
        for (int op = 0; op < static_cast<int>(SoftOperation::Count); ++op) {
            const std::string problem =
                CompareSoftWithHardware(static_cast<SoftOperation>(op), a, b);
            // An empty string means that both sides agree. Every mismatch is counted, but only the
            // first ten are printed.
            if (!problem.empty() && ++mismatches <= 10) ADD_FAILURE() << problem;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

#endif

} // namespace
