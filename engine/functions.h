// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in functions and constants. The row number fixes the token code
// (30 + row), so the order is part of the language; the scanner and the error
// line take the names from here.

#include <cstdint>
#include <string_view>

#include "engine/extended.h"
#include "engine/tokens.h"

namespace Engine {

// Nearest extended value to pi: significand C90FDAA22168C235 times 2^-62.
inline constexpr Extended Pi = ExtendedConstant(0xC90FDAA22168C235u, -62);
// Pi's significand with the exponent one lower, so this is exactly Pi / 2 with no second rounding.
inline constexpr Extended HalfPi = ExtendedConstant(0xC90FDAA22168C235u, -63);

// Takes argCount values, first argument first, and gives one. Failures show as
// floating-point status flags (or EMathError from Round/Trunc); the evaluator
// tests them after every call.
using FunctionOperation = Extended (*)(const Extended* args);

// The operations; several rows share one.
namespace Op {
Extended Sin(const Extended* x);
Extended Cos(const Extended* x);
Extended Tan(const Extended* x);
Extended Cotan(const Extended* x);
Extended Sec(const Extended* x);
Extended Cosec(const Extended* x);
// Computed as the arctangent of x over sqrt(1 - x * x); beyond 1 in magnitude the radicand turns
// negative.
Extended ArcSin(const Extended* x);
Extended ArcCos(const Extended* x);
Extended ArcSec(const Extended* x);
Extended ArcCosec(const Extended* x);
Extended ArcTan(const Extended* x);
// HalfPi minus the arctangent, not the arctangent of 1 / x: for -1 it gives 3 pi/4, not -pi/4.
Extended ArcCotan(const Extended* x);
Extended Ln(const Extended* x);
Extended Lg(const Extended* x);
Extended Exp(const Extended* x);
Extended Sqr(const Extended* x);
Extended Sqrt(const Extended* x);
Extended Sinh(const Extended* x);
Extended Cosh(const Extended* x);
// From abs(x) = 23 on the result is plain 1 or -1: the true value differs from it by about
// 2.1e-20, less than half the spacing of extended values just below 1.
Extended Tanh(const Extended* x);
Extended Cotanh(const Extended* x);
Extended ArcSinh(const Extended* x);
// Below -1 the product under the root is positive again, but the logarithm's argument is not: for
// -2 it is -2 + sqrt(3), about -0.27.
Extended ArcCosh(const Extended* x);
Extended ArcTanh(const Extended* x);
// The argument is truncated first, so 3.7 gives 3! = 6; below 2 the loop does not run and the
// result is 1.
Extended Fact(const Extended* x);
// Zero and NaN fail both comparisons and come back unchanged.
Extended Sign(const Extended* x);
// Bitwise complement of the argument rounded to a 32-bit integer: 5 gives -6.
Extended Not(const Extended* x);
Extended Abs(const Extended* x);
Extended Rad(const Extended* x);
Extended Radg(const Extended* x);
Extended Deg(const Extended* x);
Extended Grad(const Extended* x);
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. Named Round, it would hide the integer
// Round that it and Not call.
Extended RoundOp(const Extended* x);
Extended PiOp(const Extended* none);
// The base comes first: for 2 and 8 it is 3 / 1 = 3.
Extended Log(const Extended* ab);
// The degree comes first: 3 and 8 give exp(ln 8 / 3), about 2. A negative radicand has no
// logarithm, even for an odd degree.
Extended Root(const Extended* ab);
Extended If(const Extended* abc);
} // namespace Op

struct FunctionRow {
    std::string_view name; // upper case, at most 8 characters
    FunctionOperation operation;
    std::int32_t argCount; // 0 is a constant
};

// LG in row 19 has code 49; a row inserted above it would shift that and every later code, so new
// names go at the end.
inline constexpr FunctionRow FunctionTable[] = {
    {"SIN", Op::Sin, 1},           // 0
    {"COS", Op::Cos, 1},           // 1
    {"TG", Op::Tan, 1},            // 2
    {"TAN", Op::Tan, 1},           // 3
    {"CTG", Op::Cotan, 1},         // 4
    {"COTAN", Op::Cotan, 1},       // 5
    {"SEC", Op::Sec, 1},           // 6
    {"COSEC", Op::Cosec, 1},       // 7
    {"ASIN", Op::ArcSin, 1},       // 8
    {"ARCSIN", Op::ArcSin, 1},     // 9
    {"ACOS", Op::ArcCos, 1},       // 10
    {"ARCCOS", Op::ArcCos, 1},     // 11
    {"ARCSEC", Op::ArcSec, 1},     // 12
    {"ARCCOSEC", Op::ArcCosec, 1}, // 13
    {"ATAN", Op::ArcTan, 1},       // 14
    {"ARCTAN", Op::ArcTan, 1},     // 15
    {"ACTG", Op::ArcCotan, 1},     // 16
    {"ARCCOTAN", Op::ArcCotan, 1}, // 17
    {"LN", Op::Ln, 1},             // 18
    {"LG", Op::Lg, 1},             // 19
    {"EXP", Op::Exp, 1},           // 20
    {"SQR", Op::Sqr, 1},           // 21
    {"SQRT", Op::Sqrt, 1},         // 22
    {"SH", Op::Sinh, 1},           // 23
    {"SINH", Op::Sinh, 1},         // 24
    {"CH", Op::Cosh, 1},           // 25
    {"COSH", Op::Cosh, 1},         // 26
    {"TH", Op::Tanh, 1},           // 27
    {"TANH", Op::Tanh, 1},         // 28
    {"CTH", Op::Cotanh, 1},        // 29
    {"COTANH", Op::Cotanh, 1},     // 30
    {"ARCSINH", Op::ArcSinh, 1},   // 31
    {"ASH", Op::ArcSinh, 1},       // 32
    {"ARCCOSH", Op::ArcCosh, 1},   // 33
    {"ACOSH", Op::ArcCosh, 1},     // 34
    {"ACH", Op::ArcCosh, 1},       // 35
    {"ATH", Op::ArcTanh, 1},       // 36
    {"ARTH", Op::ArcTanh, 1},      // 37
    {"ARCTANH", Op::ArcTanh, 1},   // 38
    {"FACT", Op::Fact, 1},         // 39
    {"SIGN", Op::Sign, 1},         // 40
    {"NOT", Op::Not, 1},           // 41
    {"ABS", Op::Abs, 1},           // 42
    {"RAD", Op::Rad, 1},           // 43
    {"RADG", Op::Radg, 1},         // 44
    {"DEG", Op::Deg, 1},           // 45
    {"GRAD", Op::Grad, 1},         // 46
    {"ROUND", Op::RoundOp, 1},     // 47
    {"PI", Op::PiOp, 0},           // 48
    {"LOG", Op::Log, 2},           // 49
    {"ROOT", Op::Root, 2},         // 50
    {"IF", Op::If, 3},             // 51
};
inline constexpr int FunctionCount = sizeof(FunctionTable) / sizeof(FunctionTable[0]);
static_assert(FunctionCount == 52);
// The last row's code, 30 + 52 - 1 = 81, must still fit the token range.
static_assert(TokFirstFunction + FunctionCount - 1 <= TokLastCode);

// Evaluated by the static_assert below, so a bad row stops the build.
constexpr bool FunctionNamesValid() {
    for (const FunctionRow& row : FunctionTable) {
        if (row.name.empty() || row.name.size() > 8) return false;
        for (char c : row.name)
            if (c < 'A' || c > 'Z') return false;
        if (row.argCount < 0 || row.argCount > 3) return false;
    }
    for (int i = 0; i < FunctionCount; ++i) // the first match wins: a repeated name is lost
        for (int j = i + 1; j < FunctionCount; ++j)
            if (FunctionTable[i].name == FunctionTable[j].name) return false;
    return true;
}
static_assert(FunctionNamesValid(), "unique names of 1 to 8 upper-case letters, 0 to 3 arguments");

constexpr bool IsFunctionCode(int code) {
    return code >= TokFirstFunction && code < TokFirstFunction + FunctionCount;
}
// The code must satisfy IsFunctionCode, as the index is not checked here: 30 gives row 0, but 29
// would index before the table.
constexpr const FunctionRow& FunctionOf(int code) {
    return FunctionTable[code - TokFirstFunction];
}

} // namespace Engine
