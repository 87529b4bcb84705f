// SPDX-License-Identifier: GPL-3.0-or-later
#include "numfmt/number_reader.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/evaluator.h"

ShortString LocalMultiplierLetters;

namespace {

// The built-in multiplier suffixes, one row per entry. Each factor is the
// extended value nearest to its power of ten (the compiler rounds the literal).
struct MultiplierRow {
    std::string_view suffix;
    Extended factor;
};

constexpr MultiplierRow MultiplierTable[] = {
    {"d", 1e-1L},  {"\xE1", 1e-2L}, {"m", 1e-3L}, {"u", 1e-6L}, {"n", 1e-9L},
    {"p", 1e-12L}, {"f", 1e-15L},   {"da", 1e1L}, {"k", 1e3L},  {"M", 1e6L},
    {"G", 1e9L},   {"T", 1e12L},    {"P", 1e15L},
};
constexpr std::size_t MultiplierCount = std::size(MultiplierTable);
static_assert(MultiplierCount == 13);

// The same suffixes in the searchable layout the translated ones use: per entry a
// blank and the suffix padded with blanks to 2 characters.
constexpr std::size_t EntryWidth = 3;
constexpr std::array<char, MultiplierCount * EntryWidth> BuildMultiplierLetters() {
    std::array<char, MultiplierCount * EntryWidth> letters{};
    for (std::size_t k = 0; k < MultiplierCount; ++k) {
        std::string_view s = MultiplierTable[k].suffix;
        letters[k * EntryWidth] = ' ';
        letters[k * EntryWidth + 1] = s[0];
        letters[k * EntryWidth + 2] = s.size() > 1 ? s[1] : ' ';
    }
    return letters;
}
constexpr auto MultiplierLetterArray = BuildMultiplierLetters();
constexpr std::string_view MultiplierLetters(MultiplierLetterArray.data(),
                                             MultiplierLetterArray.size());
static_assert(MultiplierLetters.size() == 39);
static_assert(MultiplierLetters == " d  \xE1  m  u  n  p  f  da k  M  G  T  P ");

// Powers of ten that are exact in extended precision (5^27 < 2^64).
constexpr int ExactPowerMax = 27;
constexpr std::array<Extended, ExactPowerMax + 1> BuildExactPowers() {
    std::array<Extended, ExactPowerMax + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= ExactPowerMax; ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr auto ExactPowers = BuildExactPowers();

constexpr int ExponentLimit = 4998;

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

int DigitValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ReadInBase(std::string_view text, int base, Extended& value) {
    if (text.empty()) return false;
    std::size_t i = 0;
    Extended acc = 0;
    for (; i < text.size(); ++i) {
        unsigned char c = NationalUpCase(static_cast<unsigned char>(text[i]));
        if (c == '.') break;
        int d = c <= 'F' ? DigitValue(c) : -1;
        if (d < 0 || d >= base) return false;
        acc = acc * base + d;
    }
    if (i < text.size()) {
        Extended f = 1;
        for (++i; i < text.size(); ++i) {
            unsigned char c = NationalUpCase(static_cast<unsigned char>(text[i]));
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

constexpr std::size_t ExactDigitsMax = 19; // 10^19 - 1 < 2^64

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
    int scale = f.exponent - static_cast<int>(f.digitCount - f.pointAt);

    // Most literals: up to 19 digits are exact in the 64-bit significand, and
    // with an exactly representable power of ten one multiplication or division
    // rounds once, to the correctly rounded value.
    if (f.digitCount <= ExactDigitsMax && scale >= -ExactPowerMax && scale <= ExactPowerMax) {
        Extended m = static_cast<Extended>(f.mantissa);
        value = scale >= 0 ? m * ExactPowers[scale] : m / ExactPowers[-scale];
        return true;
    }

    // Otherwise without its leading and trailing zeros, which may still bring
    // it into that range (0.000000000000000000000000000005): digits D with
    // value D * 10^scale.
    char digits[ShortString::Capacity + 1];
    std::size_t count = 0;
    for (std::size_t i = 0; i < f.digits.size(); ++i)
        if (f.digits[i] != '.' && (count > 0 || f.digits[i] != '0')) digits[count++] = f.digits[i];
    while (count > 0 && digits[count - 1] == '0') {
        --count;
        ++scale;
    }
    if (count == 0) {
        value = 0;
        return true;
    }

    // Up to 19 digits are exact in the 64-bit significand; with an exactly
    // representable power of ten one multiplication or division rounds once.
    if (count <= 19 && scale >= -ExactPowerMax && scale <= ExactPowerMax) {
        std::uint64_t d = 0;
        for (std::size_t i = 0; i < count; ++i)
            d = d * 10 + static_cast<unsigned>(digits[i] - '0');
        Extended m = static_cast<Extended>(d);
        value = scale >= 0 ? m * ExactPowers[scale] : m / ExactPowers[-scale];
        return true;
    }

    // Otherwise the C library's conversion, which is correctly rounded. The text
    // has no decimal point, so the locale cannot change its meaning.
    char text[ShortString::Capacity + 16];
    std::size_t len = 0;
    for (std::size_t i = 0; i < count; ++i)
        text[len++] = digits[i];
    text[len++] = 'e';
    if (scale < 0) text[len++] = '-';
    char rev[8];
    int r = 0;
    for (unsigned a = static_cast<unsigned>(scale < 0 ? -scale : scale); r == 0 || a > 0; a /= 10)
        rev[r++] = static_cast<char>('0' + a % 10);
    while (r > 0)
        text[len++] = rev[--r];
    text[len] = '\0';
    Extended v = std::strtold(text, nullptr);
    if (std::isinf(v)) return false;
    value = v;
    return true;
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

bool ReadDecimal(std::string_view text, Extended& value) {
    DecimalForm whole = ScanDecimal(text);
    if (whole.stop == text.size() && whole.complete) return DecimalValue(whole, value);
    if (whole.stop == text.size()) return false;

    std::string_view tail = text.substr(whole.stop);
    std::size_t k = 0;
    if (!FindMultiplier(MultiplierLetters, tail, k) &&
        (LocalMultiplierLetters.empty() || !FindMultiplier(LocalMultiplierLetters, tail, k)))
        return false;

    DecimalForm number = ScanDecimal(text.substr(0, whole.stop));
    if (!number.complete || number.stop != whole.stop) return false;
    Extended v;
    if (!DecimalValue(number, v)) return false;
    // Scaling is arithmetic of the evaluation: its overflow is an arithmetic failure.
    v *= MultiplierTable[k].factor;
    if (!std::isfinite(v)) throw EMathError{};
    value = v;
    return true;
}

char AsciiUpCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool ReadNumber(const ShortString& token, Extended& value) {
    std::string_view text = token.view();
    if (text.empty()) return false;
    const char last = AsciiUpCase(text.back());
    if (last == 'H') return ReadInBase(text.substr(0, text.size() - 1), 16, value);
    if (text[0] == '$') return ReadInBase(text.substr(1), 16, value);
    if (text.size() >= 2 && NationalUpCase(static_cast<unsigned char>(text[0])) == '0' &&
        NationalUpCase(static_cast<unsigned char>(text[1])) == 'X')
        return ReadInBase(text.substr(2), 16, value);
    if (last == 'O' || last == 'Q') return ReadInBase(text.substr(0, text.size() - 1), 8, value);
    if (last == 'B') return ReadInBase(text.substr(0, text.size() - 1), 2, value);
    return ReadDecimal(text, value);
}
