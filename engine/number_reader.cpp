// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/number_reader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/case_map.h"
#include "engine/decimal_conversion.h"

namespace {

using Engine::AsciiUpCase;
using Engine::UpperCaseMap;

// The built-in multiplier suffixes, one row per entry. Each factor is the
// extended value nearest to its power of ten, written by its bits.
struct MultiplierRow {
    char suffix[3]; // one or two characters, zero-padded (no pointer to relocate)
    Extended factor;
};

constexpr MultiplierRow MultiplierTable[] = {
    {"d", Engine::ExtendedConstant(0xCCCCCCCCCCCCCCCDu, -67)},
    {"\xE1", Engine::ExtendedConstant(0xA3D70A3D70A3D70Au, -70)},
    {"m", Engine::ExtendedConstant(0x83126E978D4FDF3Bu, -73)},
    {"u", Engine::ExtendedConstant(0x8637BD05AF6C69B6u, -83)},
    {"n", Engine::ExtendedConstant(0x89705F4136B4A597u, -93)},
    {"p", Engine::ExtendedConstant(0x8CBCCC096F5088CCu, -103)},
    {"f", Engine::ExtendedConstant(0x901D7CF73AB0ACD9u, -113)},
    {"da", Engine::ExtendedConstant(10, 0)},
    {"k", Engine::ExtendedConstant(1000, 0)},
    {"M", Engine::ExtendedConstant(1000000, 0)},
    {"G", Engine::ExtendedConstant(1000000000, 0)},
    {"T", Engine::ExtendedConstant(1000000000000, 0)},
    {"P", Engine::ExtendedConstant(1000000000000000, 0)},
};
#if !NUMORA_EXTENDED_IS_SOFT
// The bits above are those the compiler rounds the decimal literals to.
static_assert(MultiplierTable[0].factor == 1e-1L && MultiplierTable[1].factor == 1e-2L &&
              MultiplierTable[2].factor == 1e-3L && MultiplierTable[3].factor == 1e-6L &&
              MultiplierTable[4].factor == 1e-9L && MultiplierTable[5].factor == 1e-12L &&
              MultiplierTable[6].factor == 1e-15L);
#endif
constexpr std::size_t MultiplierCount = std::size(MultiplierTable);
static_assert(MultiplierCount == 13);

// The same suffixes in the searchable layout the translated ones use: per entry a
// blank and the suffix padded with blanks to 2 characters.
constexpr std::size_t EntryWidth = 3;
constexpr std::array<char, MultiplierCount * EntryWidth> BuildMultiplierLetters() {
    std::array<char, MultiplierCount * EntryWidth> letters{};
    for (std::size_t k = 0; k < MultiplierCount; ++k) {
        const char* s = MultiplierTable[k].suffix;
        letters[k * EntryWidth] = ' ';
        letters[k * EntryWidth + 1] = s[0];
        letters[k * EntryWidth + 2] = s[1] != '\0' ? s[1] : ' ';
    }
    return letters;
}
constexpr auto MultiplierLetterArray = BuildMultiplierLetters();
constexpr std::string_view MultiplierLetters() {
    return {MultiplierLetterArray.data(), MultiplierLetterArray.size()};
}
static_assert(MultiplierLetters().size() == 39);
static_assert(MultiplierLetters() == " d  \xE1  m  u  n  p  f  da k  M  G  T  P ");

using Engine::ExponentLimit;

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

int DigitValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ReadInBase(std::string_view text, int base, const UpperCaseMap& upper, Extended& value) {
    if (text.empty()) return false;
    std::size_t i = 0;
    Extended acc = 0;
    for (; i < text.size(); ++i) {
        unsigned char c = upper[static_cast<unsigned char>(text[i])];
        if (c == '.') break;
        int d = c <= 'F' ? DigitValue(c) : -1;
        if (d < 0 || d >= base) return false;
        acc = acc * base + d;
    }
    if (i < text.size()) {
        Extended f = 1;
        for (++i; i < text.size(); ++i) {
            unsigned char c = upper[static_cast<unsigned char>(text[i])];
            f /= base;
            int d = c <= 'F' ? DigitValue(c) : -1;
            if (d < 0 || d >= base) return false;
            acc += d * f;
        }
    }
    value = acc;
    return true;
}

// A decimal number read from the left: where the form stopped and its parts.
struct DecimalForm {
    std::size_t stop = 0;       // first character that cannot continue the form (size: none)
    bool complete = false;      // the characters before stop form a whole decimal number
    std::string_view digits;    // the mantissa as typed, point included (see pointAt)
    std::size_t pointAt = 0;    // number of mantissa digits before the point
    int exponent = 0;           // saturated far outside the allowed range
    std::size_t digitCount = 0; // mantissa digits, leading and trailing zeros included
    std::uint64_t mantissa = 0; // those digits as one integer (modulo 2^64)
};

constexpr std::size_t ExactDigitsMax = Engine::PlainDigitsMax;

DecimalForm ScanDecimal(std::string_view t) {
    DecimalForm f;
    const std::size_t n = t.size();
    std::size_t i = 0;
    std::uint64_t m = 0;
    while (i < n && IsDecimalDigit(t[i]))
        m = m * 10 + static_cast<unsigned>(t[i++] - '0');
    f.pointAt = i;
    std::size_t mantissaEnd = i;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && IsDecimalDigit(t[i]))
            m = m * 10 + static_cast<unsigned>(t[i++] - '0');
        mantissaEnd = i;
    }
    if (i == 0) return f; // no mantissa: nothing of the form was read
    f.digits = t.substr(0, mantissaEnd);
    f.digitCount = mantissaEnd - (mantissaEnd > f.pointAt ? 1 : 0);
    f.mantissa = m;
    f.stop = i;
    f.complete = true;
    if (i == n || (t[i] != 'E' && t[i] != 'e')) return f;

    // An exponent was begun; until its first digit the form is incomplete.
    f.complete = false;
    ++i;
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    bool hex = i < n && t[i] == '$';
    if (hex) ++i;
    const int base = hex ? 16 : 10;
    int e = 0;
    std::size_t first = i;
    for (; i < n; ++i) {
        int d = DigitValue(static_cast<unsigned char>(t[i]));
        if (d < 0 || d >= base) break;
        if (e < 100000) e = e * base + d;
    }
    f.stop = i;
    f.complete = i > first;
    f.exponent = negative ? -e : e;
    return f;
}

// Correctly rounded value of a complete form; false when the exponent is out of
// range or the value beyond the extended range.
bool DecimalValue(const DecimalForm& f, Extended& value) {
    if (f.exponent < -ExponentLimit || f.exponent > ExponentLimit) return false;

    // The value is the mantissa digits as one integer times 10^scale.
    const int scale = f.exponent - static_cast<int>(f.digitCount - f.pointAt);

    if (f.digitCount <= ExactDigitsMax) return Engine::PlainDecimalValue(f.mantissa, scale, value);

    // Longer: the digits without the point.
    char digits[ShortString::Capacity + 1];
    std::size_t count = 0;
    for (char c : f.digits)
        if (c != '.') digits[count++] = c;
    return Engine::DecimalToExtended(std::string_view(digits, count), scale, value);
}

bool FindMultiplier(std::string_view letters, std::string_view tail, std::size_t& k) {
    char needle[ShortString::Capacity + 3];
    needle[0] = ' ';
    for (std::size_t i = 0; i < tail.size(); ++i)
        needle[i + 1] = tail[i];
    needle[tail.size() + 1] = ' ';
    std::size_t p = letters.find(std::string_view(needle, tail.size() + 2));
    if (p == std::string_view::npos) return false;
    k = p / EntryWidth;
    return k < MultiplierCount;
}

bool ReadDecimal(std::string_view text, std::string_view localLetters, Extended& value) {
    DecimalForm whole = ScanDecimal(text);
    if (whole.stop == text.size() && whole.complete) return DecimalValue(whole, value);
    if (whole.stop == text.size()) return false;

    std::string_view tail = text.substr(whole.stop);
    std::size_t k = 0;
    if (!FindMultiplier(MultiplierLetters(), tail, k) &&
        (localLetters.empty() || !FindMultiplier(localLetters, tail, k)))
        return false;

    DecimalForm number = ScanDecimal(text.substr(0, whole.stop));
    if (!number.complete || number.stop != whole.stop) return false;
    Extended v;
    if (!DecimalValue(number, v)) return false;
    // Scaling is arithmetic of the evaluation: its overflow is an arithmetic failure.
    v *= MultiplierTable[k].factor;
    if (!Engine::IsFiniteValue(v)) throw EMathError{};
    value = v;
    return true;
}

} // namespace

bool ReadNumber(std::string_view text, const Engine::Locale& locale, Extended& value) {
    if (text.empty()) return false;
    const UpperCaseMap& upper = locale.upperCase;
    const char last = AsciiUpCase(text.back());
    if (last == 'H') return ReadInBase(text.substr(0, text.size() - 1), 16, upper, value);
    if (text[0] == '$') return ReadInBase(text.substr(1), 16, upper, value);
    if (text.size() >= 2 && upper[static_cast<unsigned char>(text[0])] == '0' &&
        upper[static_cast<unsigned char>(text[1])] == 'X')
        return ReadInBase(text.substr(2), 16, upper, value);
    if (last == 'O' || last == 'Q')
        return ReadInBase(text.substr(0, text.size() - 1), 8, upper, value);
    if (last == 'B') return ReadInBase(text.substr(0, text.size() - 1), 2, upper, value);
    return ReadDecimal(text, locale.localMultiplierLetters.view(), value);
}
