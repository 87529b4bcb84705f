// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison parser (muparser) taught Numora's spelling, so that it reads
// the same text as Numora wherever it can: the upper-case function names, PI,
// IF as a function, multiplier suffixes and radix literals with fractions
// ("0FF.Ch", "101.01b", "$1F.8"). A longer spelled-out text would time more
// work than Numora does. The one character it cannot take is ":", its own
// (the conditional's); "#" stands for it (ComparisonText), one for one.

#include <muParser.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

namespace comparison {

// A number in Numora's radix forms: "0x" or "$" and hexadecimal digits, or a
// decimal digit and digits of the base followed by "h", "b" or "o"; each may
// have a fraction. The literal must end there (no letter or digit follows).
inline int ReadRadixLiteral(const char* text, int* position, double* value) {
    int base = 0;
    const char* p = text;
    const char* digits = nullptr;
    const char* end = nullptr;
    auto isDigitOf = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
    };
    if (p[0] == '0' && p[1] == 'x') {
        base = 16, digits = p + 2;
    } else if (p[0] == '$') {
        base = 16, digits = p + 1;
    } else if (std::isdigit(static_cast<unsigned char>(p[0]))) {
        const char* q = p;
        while (isDigitOf(*q) || *q == '.')
            ++q;
        switch (*q) {
        case 'h':
            base = 16;
            break;
        case 'b':
            base = 2;
            break;
        case 'o':
            base = 8;
            break;
        default:
            return 0;
        }
        digits = p, end = q;
    } else {
        return 0;
    }
    double v = 0, scale = 0;
    const char* q = digits;
    for (; end ? q < end : (isDigitOf(*q) || *q == '.'); ++q) {
        if (*q == '.') {
            if (scale != 0) return 0;
            scale = 1;
            continue;
        }
        const int d = std::isdigit(static_cast<unsigned char>(*q)) ? *q - '0' : *q - 'A' + 10;
        if (d >= base) return 0;
        v = v * base + d;
        if (scale != 0) scale *= base;
    }
    if (q == digits) return 0;
    if (end) ++q; // the base letter
    if (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_') return 0;
    *value = scale != 0 ? v / scale : v;
    *position += static_cast<int>(q - text);
    return 1;
}

// A decimal number followed by one of Numora's multiplier suffixes ("1.5k").
inline int ReadSuffixedNumber(const char* text, int* position, double* value) {
    struct Suffix {
        std::string_view letters;
        double factor;
    };
    static constexpr Suffix Suffixes[] = {
        {"da", 1e1},  {"d", 1e-1}, {"c", 1e-2}, {"m", 1e-3}, {"u", 1e-6}, {"n", 1e-9}, {"p", 1e-12},
        {"f", 1e-15}, {"k", 1e3},  {"M", 1e6},  {"G", 1e9},  {"T", 1e12}, {"P", 1e15}};
    const char* p = text;
    while (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')
        ++p;
    if (p == text) return 0;
    for (const Suffix& s : Suffixes) {
        const std::string_view rest(p, s.letters.size());
        if (rest != s.letters) continue;
        const char after = p[s.letters.size()];
        if (std::isalnum(static_cast<unsigned char>(after)) || after == '_') continue;
        *value = std::strtod(std::string(text, p).c_str(), nullptr) * s.factor;
        *position += static_cast<int>(p - text + s.letters.size());
        return 1;
    }
    return 0;
}

inline void TeachNumoraSpelling(mu::Parser& parser) {
    using std::numbers::pi;
    parser.DefineConst("PI", pi);
    parser.DefineFun("SIN", [](double x) { return std::sin(x); });
    parser.DefineFun("COS", [](double x) { return std::cos(x); });
    parser.DefineFun("ASIN", [](double x) { return std::asin(x); });
    parser.DefineFun("ATAN", [](double x) { return std::atan(x); });
    parser.DefineFun("SINH", [](double x) { return std::sinh(x); });
    parser.DefineFun("COSH", [](double x) { return std::cosh(x); });
    parser.DefineFun("TANH", [](double x) { return std::tanh(x); });
    parser.DefineFun("LN", [](double x) { return std::log(x); });
    parser.DefineFun("LG", [](double x) { return std::log10(x); });
    parser.DefineFun("EXP", [](double x) { return std::exp(x); });
    parser.DefineFun("SQRT", [](double x) { return std::sqrt(x); });
    parser.DefineFun("SQR", [](double x) { return x * x; });
    parser.DefineFun("ABS", [](double x) { return std::fabs(x); });
    parser.DefineFun("SIGN", [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; });
    parser.DefineFun("RAD", [](double x) { return x * pi / 180; });
    parser.DefineFun("DEG", [](double x) { return x * 180 / pi; });
    parser.DefineFun("ROOT", [](double n, double x) { return std::pow(x, 1 / n); });
    parser.DefineFun("LOG", [](double b, double x) { return std::log(x) / std::log(b); });
    parser.DefineFun("IF", [](double c, double a, double b) { return c != 0 ? a : b; });
    // Above "^", as ":" is in Numora: 2*1:30 is 2*90.
    parser.DefineOprt(
        "#", [](double a, double b) { return a * 60 + b; }, mu::prPOW + 1);
    parser.AddValIdent(ReadRadixLiteral);
    parser.AddValIdent(ReadSuffixedNumber);
}

// Numora's text as the comparison parser reads it.
inline std::string ComparisonText(std::string_view numora) {
    std::string text(numora);
    for (char& c : text)
        if (c == ':') c = '#';
    return text;
}

} // namespace comparison
