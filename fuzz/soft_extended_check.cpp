// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/soft_extended_check.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/soft_extended.h"

namespace numora::fuzz {

namespace {

using Engine::SoftExtended;
namespace Flags = Engine::SoftFlags;

// Runs one operation on the same bit patterns twice, in the x87 unit and in SoftExtended, and puts
// the first difference found into words. Each pattern is turned into a long double and a
// SoftExtended, both flag sets are cleared, and the switch runs the two sides. The failure flags
// are compared first, then the answer or the result's bits, so a case that differs in both is
// reported by its flags.
static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "the comparison needs the x87 type");
// The two flag sets are compared as plain numbers, so each failure must have the same bit in both.
static_assert(FE_INVALID == Flags::Invalid && FE_DIVBYZERO == Flags::DivisionByZero &&
              FE_OVERFLOW == Flags::Overflow);
constexpr int Failures = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Bytes 0 to 7 take the significand, 8 and 9 the sign and exponent; the padding stays zero. 3FFF
// with 8000000000000000 gives 1.0.
long double Hardware(ExtendedPattern p) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &p.significand, 8);
    std::memcpy(bytes + 8, &p.signExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}
// Takes the ten value bytes only, so padding never counts as a difference.
ExtendedPattern PatternOf(long double x) {
    ExtendedPattern p;
    std::memcpy(&p.significand, &x, 8);
    std::memcpy(&p.signExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return p;
}

std::string Show(ExtendedPattern p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04X:%016llX", p.signExponent,
                  static_cast<unsigned long long>(p.significand));
    return buf;
}

// Indexed by SoftOperation's value, so the order must follow the enum. Count has no name here.
const char* const Names[] = {"+", "-", "*", "/", "sqrt", "<", "==", "<=", "from integer"};

} // namespace

std::string CompareSoftWithHardware(SoftOperation op, ExtendedPattern a, ExtendedPattern b) {
    const long double x = Hardware(a), y = Hardware(b);
    const SoftExtended sa = SoftExtended::FromBits(a.significand, a.signExponent);
    const SoftExtended sb = SoftExtended::FromBits(b.significand, b.signExponent);
    // Both sides start without flags, so that what an earlier call raised is not counted.
    std::feclearexcept(FE_ALL_EXCEPT);
    Flags::Clear(~0u);
    // The hardware result goes through memory before the flags are read, so
    // that the operation cannot move past the test.
    volatile long double r = 0;
    // Volatile for the same reason as r, for the comparisons.
    volatile bool answer = false;
    SoftExtended s = 0;
    bool softAnswer = false;
    const auto n = static_cast<std::int64_t>(a.significand);
    switch (op) {
    case SoftOperation::Add:
        r = x + y;
        s = sa + sb;
        break;
    case SoftOperation::Subtract:
        r = x - y;
        s = sa - sb;
        break;
    case SoftOperation::Multiply:
        r = x * y;
        s = sa * sb;
        break;
    case SoftOperation::Divide:
        r = x / y;
        s = sa / sb;
        break;
    case SoftOperation::SquareRoot:
        r = std::sqrt(x);
        s = Sqrt(sa);
        break;
    case SoftOperation::Less:
        answer = x < y;
        softAnswer = sa < sb;
        break;
    case SoftOperation::Equal:
        answer = x == y;
        softAnswer = sa == sb;
        break;
    case SoftOperation::LessEqual:
        answer = x <= y;
        softAnswer = sa <= sb;
        break;
    case SoftOperation::FromInteger:
        r = static_cast<long double>(n);
        s = n;
        break;
    // Leaves before Names is indexed, which would run past its end.
    case SoftOperation::Count:
        return {};
    }
    // Inexact, underflow and other flags are masked out on both sides.
    const int hardFlags = std::fetestexcept(Failures);
    const unsigned softFlags = Flags::Raised() & Failures;
    std::string what =
        std::string(Names[static_cast<int>(op)]) + " of " + Show(a) +
        (op == SoftOperation::SquareRoot || op == SoftOperation::FromInteger ? std::string()
                                                                             : " and " + Show(b));
    if (static_cast<unsigned>(hardFlags) != softFlags)
        return what + ": flags " + std::to_string(hardFlags) + " in hardware, " +
               std::to_string(softFlags) + " in software";
    // A comparison sets neither r nor s, so its answer decides alone.
    if (op == SoftOperation::Less || op == SoftOperation::Equal || op == SoftOperation::LessEqual) {
        if (answer != softAnswer) return what + ": " + (answer ? "true" : "false") + " in hardware";
        return {};
    }
    const ExtendedPattern hard = PatternOf(r);
    // Compares bits, not values: +0 and -0 differ, and a NaN matches one with the same bits.
    if (hard.significand != s.Significand() || hard.signExponent != s.SignExponent())
        return what + ": " + Show(hard) + " in hardware, " +
               Show({s.Significand(), s.SignExponent()}) + " in software";
    return {};
}

} // namespace numora::fuzz
