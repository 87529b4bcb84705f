// SPDX-License-Identifier: GPL-3.0-or-later
// The number reader on any token of up to 255 bytes. Besides not crashing: an
// accepted text has a finite, non-negative value, the same on a second read;
// plain digit runs and plain decimal forms have the correctly rounded value of
// the C library's strtold, and plain hexadecimal runs their exact value.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/number_reader.h"
#include "fuzz/code_pages.h"
#include "fuzz/fuzz_support.h"

namespace {

using numora::fuzz::Require;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// digits [. digits] [(E|e) [+|-] digits], at most 40 characters: the form
// whose value strtold computes the same way. The mantissa may be "." alone.
bool PlainDecimal(std::string_view s, bool& anyMantissaDigit) {
    if (s.empty() || s.size() > 40) return false;
    std::size_t i = 0;
    anyMantissaDigit = false;
    while (i < s.size() && IsDigit(s[i]))
        ++i, anyMantissaDigit = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, anyMantissaDigit = true;
    }
    // The mantissa needs at least one character; "." alone is 0.
    if (i == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t digits = i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        // Short exponents only, so that the range rule (|E| <= 4998) needs no thought.
        if (i == digits || i - digits > 3) return false;
    }
    return i == s.size();
}

std::string Describe(std::string_view token, const char* what, Extended value) {
    char shown[64];
    std::snprintf(shown, sizeof shown, "%La", static_cast<long double>(value));
    std::string out = "ReadNumber(\"";
    for (unsigned char c : token) {
        char hex[8];
        std::snprintf(hex, sizeof hex, c >= 32 && c < 127 ? "%c" : "\\x%02X", c);
        out += hex;
    }
    return out + "\") " + what + " " + shown;
}

void CheckToken(std::string_view token, const Engine::Locale& locale) {
    const std::string_view text = token;
    Extended value = 0;
    bool accepted = false;
    try {
        accepted = ReadNumber(text, locale, value);
    } catch (const EMathError&) {
        // Only a multiplier that overflows the value may raise.
        return;
    }
    if (accepted) {
        if (!Engine::IsFiniteValue(value) || std::signbit(static_cast<long double>(value)))
            Require(Describe(token, "accepted with the value", value));
        Extended again = 0;
        if (!ReadNumber(text, locale, again) || again != value)
            Require(Describe(token, "gives another answer the second time, first", value));
    }

    bool anyDigit = false;
    if (PlainDecimal(token, anyDigit)) {
        std::string copy(token);
        errno = 0;
        const long double read = anyDigit ? std::strtold(copy.c_str(), nullptr) : 0;
        bool overflow = errno == ERANGE && std::isinf(read);
        const Extended want = read;
        // A plain decimal ends in a digit or "."; it cannot meet rules 1 to 5
        // unless it ends in a hexadecimal-looking letter, which it does not.
        if (overflow && accepted) Require(Describe(token, "accepted an overflow as", value));
        if (!overflow && !accepted) Require(Describe(token, "refused a plain decimal, value", 0));
        if (!overflow && accepted && value != want)
            Require(Describe(token, "is not correctly rounded:", value));
    }

    // Up to 16 hexadecimal digits and "H": exact, whatever the letters' case.
    if (token.size() >= 2 && token.size() <= 17 && (token.back() == 'H' || token.back() == 'h') &&
        token.front() != '$') {
        std::string_view digits = token.substr(0, token.size() - 1);
        bool plain = true;
        for (char c : digits)
            plain = plain && IsHexDigit(c);
        if (plain) {
            unsigned long long want = std::strtoull(std::string(digits).c_str(), nullptr, 16);
            if (!accepted || value != static_cast<Extended>(want))
                Require(Describe(token, "is not the hexadecimal value, got", value));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > ShortString::Capacity) return -1;
    for (ULONG page : numora::fuzz::FuzzCodePages) {
        const Engine::Locale locale = numora::fuzz::UseCodePage(page);
        CheckToken(numora::fuzz::Bytes(data, size), locale);
    }
    return 0;
}
