// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line about each built-in function and constant, for numora-cli's
// function list. English is built in; a language folder's "functions.msg"
// (the format of l10n/key_file.h, found by the same lookup as "numora.msg",
// one key per function: its name, in any case) replaces any of them.

#include <array>
#include <string>
#include <string_view>

#include "engine/functions.h"
#include "l10n/key_file.h"
#include "l10n/message_file.h"

inline constexpr std::string_view FunctionTextFileName = "functions.msg";

struct FunctionTextRow {
    std::string_view key; // the function's name, as the engine's table has it
    std::string_view english;
};

// One row per function, in the engine's table order.
inline constexpr FunctionTextRow FunctionTexts[] = {
    {"SIN", "sine of an angle in radians"},
    {"COS", "cosine of an angle in radians"},
    {"TG", "tangent (as tan)"},
    {"TAN", "tangent of an angle in radians"},
    {"CTG", "cotangent (as cotan)"},
    {"COTAN", "cotangent of an angle in radians"},
    {"SEC", "secant, 1/cos"},
    {"COSEC", "cosecant, 1/sin"},
    {"ASIN", "arc sine, in radians"},
    {"ARCSIN", "arc sine (as asin)"},
    {"ACOS", "arc cosine, in radians"},
    {"ARCCOS", "arc cosine (as acos)"},
    {"ARCSEC", "arc secant, in radians"},
    {"ARCCOSEC", "arc cosecant, in radians"},
    {"ATAN", "arc tangent, in radians"},
    {"ARCTAN", "arc tangent (as atan)"},
    {"ACTG", "arc cotangent, in radians"},
    {"ARCCOTAN", "arc cotangent (as actg)"},
    {"LN", "natural logarithm"},
    {"LG", "logarithm to base 10"},
    {"EXP", "e to the power of x"},
    {"SQR", "square, x*x"},
    {"SQRT", "square root"},
    {"SH", "hyperbolic sine (as sinh)"},
    {"SINH", "hyperbolic sine"},
    {"CH", "hyperbolic cosine (as cosh)"},
    {"COSH", "hyperbolic cosine"},
    {"TH", "hyperbolic tangent (as tanh)"},
    {"TANH", "hyperbolic tangent"},
    {"CTH", "hyperbolic cotangent (as cotanh)"},
    {"COTANH", "hyperbolic cotangent"},
    {"ARCSINH", "inverse hyperbolic sine"},
    {"ASH", "inverse hyperbolic sine (as arcsinh)"},
    {"ARCCOSH", "inverse hyperbolic cosine"},
    {"ACOSH", "inverse hyperbolic cosine (as arccosh)"},
    {"ACH", "inverse hyperbolic cosine (as arccosh)"},
    {"ATH", "inverse hyperbolic tangent (as arctanh)"},
    {"ARTH", "inverse hyperbolic tangent (as arctanh)"},
    {"ARCTANH", "inverse hyperbolic tangent"},
    {"FACT", "factorial"},
    {"SIGN", "sign: -1, 0 or 1"},
    {"NOT", "bitwise complement of the rounded value"},
    {"ABS", "absolute value"},
    {"RAD", "degrees to radians"},
    {"RADG", "grads to radians"},
    {"DEG", "radians to degrees"},
    {"GRAD", "radians to grads"},
    {"ROUND", "nearest integer"},
    {"PI", "the constant pi"},
    {"LOG", "log(a, b): logarithm of b to base a"},
    {"ROOT", "root(a, b): the a-th root of b"},
    {"IF", "if(a, b, c): b when a is not 0, else c"},
};

constexpr bool FunctionTextsMatchTheEngine() {
    if (std::size(FunctionTexts) != static_cast<std::size_t>(Engine::FunctionCount)) return false;
    for (int i = 0; i < Engine::FunctionCount; ++i)
        if (FunctionTexts[i].key != Engine::FunctionTable[i].name ||
            FunctionTexts[i].english.empty())
            return false;
    return true;
}
static_assert(FunctionTextsMatchTheEngine(), "one text per function, in the engine's order");

inline constexpr auto FunctionTextKeys = KeysOf(FunctionTexts);

// The texts in the engine's table order, code-page text.
using FunctionTextSet = std::array<std::string, Engine::FunctionCount>;

// English, then whatever languageDir + "functions.msg" sets (languageDir ends
// in "/"); never fails. Each bad line's "Error in Language file, line N" goes
// to report when it is set.
FunctionTextSet LoadFunctionTexts(const std::string& languageDir, const MessageReport& report = {});
