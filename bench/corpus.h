// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The expressions the benchmarks time: what people type into a calculator, from
// a small sum to a line near the 254-character limit. The comparison parser
// reads the same text (comparison_parser.h); a row names a text of its own
// for it only where it cannot read Numora's with the same meaning.

#include <initializer_list>
#include <string_view>

struct CorpusEntry {
    std::string_view numora;
    std::string_view muparser = {}; // empty: the same text
};

inline constexpr CorpusEntry Corpus[] = {
    {"2+3*4"},
    {"1:30:15"},
    {"(1+2)*(3+4)/5"},
    {"2^10 - 1"},
    {"0xFF + 0x10"},
    {"1.5k * 3 + 250m"},
    {"1E-3 * 2.5E+4"},
    {"SQRT(2) * SQRT(2)"},
    {"SIN(PI/6)"},
    {"LN(10) / LG(10)"},
    {"ATAN(1) * 4"},
    {"EXP(1)^2"},
    {"ABS(-3.75) * SIGN(-2)"},
    {"IF(3 > 2, 10, 20)"},
    {"COSH(1)^2 - SINH(1)^2"},
    {"DEG(ASIN(0.5))"},
    {"2*1:30 + 0:45"},
    {"((((1+2)*3)-4)/5)^2"},
    {"1234.5678 * 9.87654321 / (1 + 0.05/12)^(12*30)"},
    {"ROOT(3, 27) + LOG(2, 1024)"},
    {"SQRT(SQR(3.5) + SQR(4.25)) * SIN(RAD(30)) + COS(RAD(60)) * (LN(2.5) - LG(1000)) / "
     "(1 + EXP(-0.5)) + ROOT(3, 125) * ATAN(1) - ABS(-7.25 + 2 * (3 - 4.5)) + TANH(0.75) * "
     "(12.5 / (3 + 2.5)) - (1.5 + 2.5 * (3.5 - 1.25))^2 / 100 + 1:30 * 0.5 - 0xFF / 255"},
};

// As long as the longest entry but without functions: it shows how much of that
// entry's time is the engine itself and how much the library's long double
// functions. Not part of the corpus.
inline constexpr std::string_view LongArithmetic =
    "((1234.5 + 678.25) * 3 - 45.5 / (2 + 0.5)) * 1.08 + (99.99 - 12.5) * (7 + 3) / 4 - "
    "1:30:15 / 60 + (0.125 + 0.375) * 1024 - ((17 - 3) * (2.5 + 1.5) - 100 / 8) + 365.25 * 24 - "
    "86400 / (60 * 60) + (3.75 - 1.25) * (8 - 6) / 0.5 - 42 + 0xFF * 2 - 7.5 * 4";

// A literal nearly as long as the input line holds: 252 digits.
inline constexpr std::string_view LongLiteral =
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234"
    "5678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678"
    "9012345678901234567890123456789012345678901234567890123456789012";

// Classes of input, each timed on its own against muparser: the engine must be
// fast on every kind of text a user types, not only on the mix above.
struct CorpusClass {
    std::string_view name;
    std::initializer_list<CorpusEntry> entries;
    // How many times faster than muparser the engine must be. Correctly
    // rounded functions cost time that the comparison rounds less carefully.
    double minRatio = 20;
};

inline const CorpusClass CorpusClasses[] = {
    {"short", {{"2+3*4"}, {"(1+2)*(3+4)/5"}, {"7 - 2.5*2"}, {"100/7"}, {"1+2-3+4"}}},
    {"functions",
     {{"SIN(PI/6)"},
      {"SQRT(2) * SQRT(2)"},
      {"LN(10) / LG(10)"},
      {"ATAN(1) * 4"},
      {"COSH(1)^2 - SINH(1)^2"},
      {"ROOT(3, 27) + ABS(-2)"}},
     5},
    {"nesting",
     {{"((((((((1+2)*3)-4)/5)+6)*7)-8)/9)"},
      {"((((((((((((1))))))))))))"},
      {"1+(2*(3+(4*(5+(6*(7+(8*(9+1))))))))"},
      {"-(-(-(-(2.5))))"}}},
    {"250 characters",
     {{LongArithmetic},
      {"1.25*(2.5+3.75)-(4.125/(5.5+6.25))*7.875+8.5*(9.25-1.125)/(2.75+3.5)-4.625*(5.375+6.125)/"
       "(7.25-1.5)+8.875*(9.125-2.25)/(3.625+4.875)-5.125*(6.75+7.5)/(8.25-2.125)+9.5*(1.75+2.625)"
       "/(3.125+4.5)-5.25*(6.375-1.875)"}}},
    {"long literals",
     {{"3.14159265358979323846264338327950288419716939937510582097494459230781640628620899"},
      {"0.000000000000000000000000000001234567890123456789012345678901234567890"},
      {"1234567890123456789012345678901234567890.123456789 / 7"},
      {LongLiteral}}},
    {"E-notation",
     {{"1.234E+300*5.6E-299/7.8E+12"},
      {"6.02214076E23 / 1.380649E-23"},
      {"1E-10 + 2.5E-11"},
      {"9.1093837E-31 * 2.99792458E8^2"}}},
    {"radix fractions",
     {{"1.8h + 0FF.Ch"}, {"101.01b * 11b"}, {"$1F.8 - 0x0.4"}, {"377.4o + 0x10"}}},
    {"powers",
     {{"2^10"}, {"1.0001^10000"}, {"(1 + 0.05/12)^(12*30)"}, {"2^0.5 * 2^-0.5"}, {"10^-5 * 3^7"}}},
    {"times",
     {{"1:30:15"},
      {"2*1:30 + 0:45"},
      {"12:00:00 - 8:30:15"},
      {"-1:30 + 100:59:59", "(-1)#30 + 100#59#59"}}}, // unary minus binds first here, last there
};

inline constexpr std::size_t CorpusSize = sizeof Corpus / sizeof Corpus[0];
inline constexpr std::size_t LongestEntry = CorpusSize - 1;
