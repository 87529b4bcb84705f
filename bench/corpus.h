// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The expressions the benchmarks time: what people type into a calculator, from
// a small sum to a line near the 254-character limit. Each row has the same
// computation in the syntax of the comparison parser (which has no time join,
// multiplier suffixes, radix literals or degree functions, so those are spelt out).

#include <string_view>

struct CorpusEntry {
    std::string_view numora;
    std::string_view muparser;
};

inline constexpr CorpusEntry Corpus[] = {
    {"2+3*4", "2+3*4"},
    {"1:30:15", "(1*60+30)*60+15"},
    {"(1+2)*(3+4)/5", "(1+2)*(3+4)/5"},
    {"2^10 - 1", "2^10-1"},
    {"0xFF + 0x10", "255+16"},
    {"1.5k * 3 + 250m", "1.5e3*3+250e-3"},
    {"1E-3 * 2.5E+4", "1e-3*2.5e4"},
    {"SQRT(2) * SQRT(2)", "sqrt(2)*sqrt(2)"},
    {"SIN(PI/6)", "sin(_pi/6)"},
    {"LN(10) / LG(10)", "ln(10)/log10(10)"},
    {"ATAN(1) * 4", "atan(1)*4"},
    {"EXP(1)^2", "exp(1)^2"},
    {"ABS(-3.75) * SIGN(-2)", "abs(-3.75)*sign(-2)"},
    {"IF(3 > 2, 10, 20)", "(3>2) ? 10 : 20"},
    {"COSH(1)^2 - SINH(1)^2", "cosh(1)^2-sinh(1)^2"},
    {"DEG(ASIN(0.5))", "asin(0.5)*180/_pi"},
    {"2*1:30 + 0:45", "2*(1*60+30)+(0*60+45)"},
    {"((((1+2)*3)-4)/5)^2", "((((1+2)*3)-4)/5)^2"},
    {"1234.5678 * 9.87654321 / (1 + 0.05/12)^(12*30)", "1234.5678*9.87654321/(1+0.05/12)^(12*30)"},
    {"ROOT(3, 27) + LOG(2, 1024)", "exp(ln(27)/3)+log2(1024)/log2(2)"},
    {"SQRT(SQR(3.5) + SQR(4.25)) * SIN(RAD(30)) + COS(RAD(60)) * (LN(2.5) - LG(1000)) / "
     "(1 + EXP(-0.5)) + ROOT(3, 125) * ATAN(1) - ABS(-7.25 + 2 * (3 - 4.5)) + TANH(0.75) * "
     "(12.5 / (3 + 2.5)) - (1.5 + 2.5 * (3.5 - 1.25))^2 / 100 + 1:30 * 0.5 - 0xFF / 255",
     "sqrt(3.5*3.5+4.25*4.25)*sin(30*_pi/180)+cos(60*_pi/180)*(ln(2.5)-log10(1000))/"
     "(1+exp(-0.5))+exp(ln(125)/3)*atan(1)-abs(-7.25+2*(3-4.5))+tanh(0.75)*"
     "(12.5/(3+2.5))-(1.5+2.5*(3.5-1.25))^2/100+(1*60+30)*0.5-255/255"},
};

// As long as the longest entry but without functions: it shows how much of that
// entry's time is the engine itself and how much the library's long double
// functions. Not part of the corpus.
inline constexpr std::string_view LongArithmetic =
    "((1234.5 + 678.25) * 3 - 45.5 / (2 + 0.5)) * 1.08 + (99.99 - 12.5) * (7 + 3) / 4 - "
    "1:30:15 / 60 + (0.125 + 0.375) * 1024 - ((17 - 3) * (2.5 + 1.5) - 100 / 8) + 365.25 * 24 - "
    "86400 / (60 * 60) + (3.75 - 1.25) * (8 - 6) / 0.5 - 42 + 0xFF * 2 - 7.5 * 4";

inline constexpr std::size_t CorpusSize = sizeof Corpus / sizeof Corpus[0];
inline constexpr std::size_t LongestEntry = CorpusSize - 1;
