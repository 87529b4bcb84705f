// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/expression_check.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/evaluator.h"
#include "engine/number_reader.h"
#include "numfmt/result_format.h"

namespace numora::fuzz {

namespace {

const Extended IntegerLimit = 2147483647;

// The checks reason in long double: the number type itself on x86-64, a wider
// type that holds every extended value elsewhere.
long double Ld(Extended v) {
    return static_cast<long double>(v);
}
// The longest texts FormatResults writes for a value inside IntegerLimit
// (binary); anything longer was cut or is garbage.
constexpr std::size_t LongestRowText = 32;

std::string Show(Extended v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La (%.21Lg)", Ld(v), Ld(v));
    return buffer;
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

// ReadNumber on a short string; false also when it raises the engine's failure.
bool Read(std::string_view text, Extended& value) {
    if (text.size() > ShortString::Capacity) return false;
    try {
        return ReadNumber(text, Engine::AsciiLocale, value);
    } catch (const EMathError&) {
        return false;
    }
}

bool Near(Extended got, Extended want, long double absolute, long double relative) {
    return std::fabs(Ld(got) - Ld(want)) <= absolute + relative * std::fabs(Ld(want));
}

// Hex, Bin and Oct: the 32-bit two's-complement pattern of Round(v).
std::string CheckIntegerRow(std::string_view name, std::string_view text, char suffix,
                            std::uint32_t pattern) {
    if (text.empty() || text.size() > LongestRowText)
        return std::string(name) + " text " + Quote(text) + " has a bad length";
    Extended read = 0;
    std::string number(text);
    number += suffix;
    if (!Read(number, read))
        return std::string(name) + " text " + Quote(text) + " does not read back";
    if (read != static_cast<Extended>(pattern))
        return std::string(name) + " text " + Quote(text) + " reads back as " + Show(read) +
               ", not the pattern " + std::to_string(pattern);
    return {};
}

// Dec and Exp: the sign, then a decimal number near |v|.
std::string CheckDecimalRow(std::string_view name, std::string_view text, Extended v,
                            long double absolute, long double relative) {
    if (text.empty() || text.size() > LongestRowText)
        return std::string(name) + " text " + Quote(text) + " has a bad length";
    bool minus = text.front() == '-';
    if (minus != std::signbit(Ld(v)))
        return std::string(name) + " text " + Quote(text) + " has the wrong sign for " + Show(v);
    Extended read = 0;
    if (!Read(text.substr(minus ? 1 : 0), read))
        return std::string(name) + " text " + Quote(text) + " does not read back";
    if (!Near(read, Engine::AbsoluteValue(v), absolute, relative))
        return std::string(name) + " text " + Quote(text) + " reads back as " + Show(read) +
               ", too far from " + Show(v);
    return {};
}

std::string CheckSuccess(Extended v, const Engine::Locale& locale) {
    if (std::isnan(Ld(v))) return "succeeded with the value " + Show(v);
    if (v == 0 && std::signbit(Ld(v))) return "succeeded with negative zero";

    ResultTextArray texts;
    FormatResults(v, texts, DefaultOverflowText);

    // "CTG 0" and "COTAN 0" are positive infinity, not a failure, so an
    // infinite result does reach the rows: every row must show the overflow text.
    if (std::isinf(Ld(v))) {
        for (const ResultRow& row : ResultRows)
            if (!(texts[row.mode] == DefaultOverflowText))
                return std::string(row.name) + " of " + Show(v) + " is " + Quote(texts[row.mode]) +
                       ", not the overflow text";
        return {};
    }

    // 18 significant digits: half a unit of the 18th digit, once more for the
    // second rounding to 18 decimals, and half an ulp for reading back.
    constexpr long double digits18 = 1.01e-17L;
    constexpr long double halfUlp = 0x1p-63L; // the unit of the 64-bit significand
    constexpr long double leastNormal = 0x1p-16382L;
    // The exponential form shows denormals as zero.
    const long double expAbsolute = std::fabs(Ld(v)) < leastNormal ? leastNormal : 0;
    if (std::string p = CheckDecimalRow("Exp", texts[Exp], v, expAbsolute, digits18 / 2 + halfUlp);
        !p.empty())
        return p;

    if (Engine::AbsoluteValue(v) > IntegerLimit) {
        for (const ResultRow& row : ResultRows)
            if (row.overflowText && !(texts[row.mode] == DefaultOverflowText))
                return std::string(row.name) + " of " + Show(v) + " is " + Quote(texts[row.mode]) +
                       ", not the overflow text";
        return {};
    }

    if (std::string p = CheckDecimalRow("Dec", texts[Dec], v, 1.01e-18L, digits18 + halfUlp);
        !p.empty())
        return p;
    std::uint32_t pattern = 0;
    try {
        pattern = static_cast<std::uint32_t>(Round(v));
    } catch (const EMathError&) {
        return "Round fails on the in-range value " + Show(v);
    }
    if (std::string p = CheckIntegerRow("Hex", texts[Hex], 'H', pattern); !p.empty()) return p;
    if (std::string p = CheckIntegerRow("Bin", texts[Bin], 'B', pattern); !p.empty()) return p;
    if (std::string p = CheckIntegerRow("Oct", texts[Oct], 'O', pattern); !p.empty()) return p;

    // Time: "h:mm:ss.ffffffff", which the ":" operator reads back (the sign
    // in front of the hours only, so it is taken off first).
    std::string_view time = texts[Time];
    if (time.empty() || time.size() > LongestRowText)
        return "Time text " + Quote(time) + " has a bad length";
    bool minus = time.front() == '-';
    if (minus != std::signbit(Ld(v)))
        return "Time text " + Quote(time) + " has the wrong sign for " + Show(v);
    const EvaluateResult again = Evaluate(time.substr(minus ? 1 : 0), locale);
    if (again.errorFlag) return "Time text " + Quote(time) + " does not evaluate";
    const Extended back = again.value;
    if (!Near(back, Engine::AbsoluteValue(v), 1.01e-8L, 4 * halfUlp))
        return "Time text " + Quote(time) + " evaluates to " + Show(back) + ", too far from " +
               Show(v);
    return {};
}

std::string CheckFailure(std::string_view text, const EvaluateResult& r) {
    const Extended v = r.value;
    if (!(v == 0) || std::signbit(Ld(v))) return "failed but returned " + Show(v);
    if (r.errorIndex > MsgError) return "failed with the index " + std::to_string(r.errorIndex);
    // The end of the text is one past its last character, and a missing right
    // bracket one more: the position of the end mark.
    auto limit = static_cast<std::int64_t>(text.size()) + 1;
    if (r.errorPosition < 0 || r.errorPosition > limit)
        return "failed with the position " + std::to_string(r.errorPosition) + " outside 0.." +
               std::to_string(limit) + " (index " + std::to_string(r.errorIndex) + ")";
    ShortString name = r.OperationName();
    if (!name.empty() && name[0] != ' ')
        return "operation name " + Quote(name) + " does not start with a blank";
    return {};
}

} // namespace

std::string CheckExpression(std::string_view text, const Engine::Locale& locale) {
    const EvaluateResult r = Evaluate(text, locale);
    std::string problem = r.errorFlag ? CheckFailure(text, r) : CheckSuccess(r.value, locale);
    return problem.empty() ? problem : Quote(text) + ": " + problem;
}

} // namespace numora::fuzz
