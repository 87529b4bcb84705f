// SPDX-License-Identifier: GPL-3.0-or-later
#include "numfmt/result_format.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/powers_of_ten.h"
#include "engine/x87_layout.h"
#include "numfmt/decimal_digits.h"

namespace {

// Compared strictly: 2147483647 itself still has integer texts.
constexpr Extended IntegerLimit = 2147483647;
constexpr char DigitChars[] = "0123456789ABCDEF";

// A text being built; every text here is far shorter than its capacity. The
// writers below keep their position in a local pointer: a character stored
// through a member index would force the index to be reloaded every time.
struct Text {
    explicit Text(char* buffer) : begin(buffer), end(buffer) {}
    char* begin;
    char* end;
    int Size() const { return static_cast<int>(end - begin); }
    std::string_view View() const { return {begin, static_cast<std::size_t>(end - begin)}; }
};

// The integer part and sign of a value known to lie within the 32-bit range,
// read from its bits (the x87 conversion switches the control word, which costs
// more than all the digits).
struct IntegerPart {
    bool negative;
    std::int64_t magnitude; // floor(|x|)
};

IntegerPart IntegerPartOf(const Extended& x) {
    const Engine::ExtendedBits bits = Engine::BitsOf(x);
    const int exponent = bits.BiasedExponent() - Engine::ExponentBias; // of the integer bit
    const auto magnitude =
        exponent < 0 ? 0 : static_cast<std::int64_t>(bits.significand >> (63 - exponent));
    return {bits.Negative(), magnitude};
}

// The engine's Round for an in-range value: |x| + 0.5 rounded to extended, then
// toward zero. That sum truncates to floor(|x|) or one more; a comparison tells.
std::int32_t RoundInRange(const Extended& x) {
    const IntegerPart p = IntegerPartOf(x);
    const Extended shifted = Engine::AbsoluteValue(x) + Engine::Half;
    const std::int64_t n = p.magnitude + (shifted >= static_cast<Extended>(p.magnitude + 1));
    return static_cast<std::int32_t>(p.negative ? -n : n);
}

// Positional notation with exactly d digits after the point, from the 18 digits
// rounded once more at the d-th place (halves up).
void FixedText(const DecimalDigitsResult& r, int d, Text& out) {
    char g[18];
    int count = r.count;
    int exponent = r.exponent;
    std::memcpy(g, r.digits, sizeof g);

    const int k = d + exponent + 1; // digits of G at or before the d-th place
    if (k < 0) {
        count = 0;
    } else if (k < count) {
        const bool roundUp = g[k] >= '5';
        count = k;
        if (roundUp) {
            int i = k - 1;
            while (i >= 0 && g[i] == '9')
                g[i--] = '0';
            if (i >= 0) {
                ++g[i];
            } else {
                g[0] = '1';
                count = 1;
                ++exponent;
            }
        }
    }

    char* p = out.end;
    int next = 0;
    auto digit = [&]() { return next < count ? g[next++] : '0'; };
    if (r.negative) *p++ = '-';
    if (exponent < 0) {
        *p++ = '0';
    } else {
        for (int i = 0; i <= exponent; ++i)
            *p++ = digit();
    }
    *p++ = '.';
    int written = 0;
    if (exponent < 0) {
        const int zeros = -exponent - 1 < d ? -exponent - 1 : d;
        for (; written < zeros; ++written)
            *p++ = '0';
    }
    for (; written < d; ++written)
        *p++ = digit();
    out.end = p;
}

void ExponentText(const DecimalDigitsResult& r, Text& out) {
    char* p = out.end;
    if (r.negative) *p++ = '-';
    const char* g = r.count == 0 ? "000000000000000000" : r.digits;
    *p++ = g[0];
    *p++ = '.';
    std::memcpy(p, g + 1, 17);
    p += 17;
    *p++ = 'E';
    *p++ = r.exponent < 0 ? '-' : '+';
    const int e = r.exponent < 0 ? -r.exponent : r.exponent;
    *p++ = DigitChars[e / 1000];
    *p++ = DigitChars[e / 100 % 10];
    *p++ = DigitChars[e / 10 % 10];
    *p++ = DigitChars[e % 10];
    out.end = p;
}

// The decimal text: FixedText with 18 decimals, trimmed.
void DecimalText(const DecimalDigitsResult& r, Text& out);

// Only ever given texts with a point, so zeros of the integer part stay.
void TrimFraction(Text& s) {
    // Eight zeros at a time first: the fixed texts of whole numbers end in 18.
    while (s.Size() >= 8 && std::memcmp(s.end - 8, "00000000", 8) == 0)
        s.end -= 8;
    while (s.Size() > 0 && s.end[-1] == '0')
        --s.end;
    if (s.Size() > 0 && s.end[-1] == '.') --s.end;
}

// From 1 up to 10^18 every digit of G stands before the 18th decimal, so none
// is rounded again: the digits, the point after E + 1 of them, and the
// fraction without its trailing zeros. Other values go the general way.
void DecimalText(const DecimalDigitsResult& r, Text& out) {
    if (r.count == 0 || r.exponent < 0 || r.exponent > 17) {
        FixedText(r, 18, out);
        TrimFraction(out);
        return;
    }
    char* p = out.end;
    if (r.negative) *p++ = '-';
    const int whole = r.exponent + 1;
    std::memcpy(p, r.digits, static_cast<std::size_t>(whole));
    p += whole;
    int last = 18;
    while (last > whole && r.digits[last - 1] == '0')
        --last;
    if (last > whole) {
        *p++ = '.';
        std::memcpy(p, r.digits + whole, static_cast<std::size_t>(last - whole));
        p += last - whole;
    }
    out.end = p;
}

bool IsDigitChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

void StripLeadingZeros(Text& s) {
    int zeros = 0;
    while (s.Size() - zeros >= 2 && s.begin[zeros] == '0' && IsDigitChar(s.begin[zeros + 1]))
        ++zeros;
    if (zeros == 0) return;
    std::memmove(s.begin, s.begin + zeros, static_cast<std::size_t>(s.Size() - zeros));
    s.end -= zeros;
}

char* PutDecimal(std::uint32_t n, int minDigits, char* p) {
    if (n < 100 && minDigits <= 2) { // minutes and seconds, most hours
        if (n >= 10 || minDigits == 2) *p++ = static_cast<char>('0' + n / 10);
        *p++ = static_cast<char>('0' + n % 10);
        return p;
    }
    char rev[10];
    int k = 0;
    do {
        rev[k++] = DigitChars[n % 10];
        n /= 10;
    } while (n != 0);
    for (; k < minDigits; ++k)
        rev[k] = '0';
    while (k > 0)
        *p++ = rev[--k];
    return p;
}

constexpr std::uint64_t SecondUnits = 100000000; // 10^8: the Time text's 8 decimals
constexpr auto& PowersOfTen = Engine::SmallPowersOfTen;

void TimeText(const Extended& x, Text& out) {
    const bool negative = x < 0;
    const Extended a = Engine::AbsoluteValue(x);
    // Trunc(a / 3600) and Trunc of the remainder over 60 are the exact floors of
    // those quotients (the rounded division never reaches the next integer), so
    // they follow from the integer part of a; the remainders are exact.
    const auto whole = static_cast<std::uint32_t>(IntegerPartOf(x).magnitude);
    std::uint32_t h = whole / 3600;
    std::uint32_t m = whole % 3600 / 60;
    const Extended s = a - static_cast<Extended>(h) * 3600 - static_cast<Extended>(m) * 60;

    std::uint32_t wholeSeconds = whole % 60;
    // The fixed text of s with 8 decimals, as a count of 10^-8 s: the 18 digits
    // of s rounded once more at the 8th decimal, halves up.
    std::uint64_t units = 0;
    bool fraction = s != static_cast<Extended>(wholeSeconds);
    if (fraction) {
        int exponent;
        const std::uint64_t g = DecimalSignificand(s, exponent);
        const int kept = 8 + exponent + 1; // digits of G at or before the 8th decimal
        if (kept >= 0) {
            const std::uint64_t unit = PowersOfTen[18 - kept];
            units = g / unit + (g / (unit / 10) % 10 >= 5);
        }
        // Seconds just below a minute round up to 60: carry it, so that
        // 59.999999999 s reads 0:01:00 and not 0:00:60.
        if (units == 60 * SecondUnits) {
            fraction = false;
            wholeSeconds = 0;
            if (++m == 60) {
                m = 0;
                ++h;
            }
        }
    }

    char* p = out.end;
    if (negative) *p++ = '-';
    p = PutDecimal(h, 1, p);
    *p++ = ':';
    p = PutDecimal(m, 2, p);
    *p++ = ':';
    if (!fraction) {
        // Whole seconds (the usual case) need no digits: "ss" is what the
        // trimmed fixed text with its leading zero comes to.
        out.end = PutDecimal(wholeSeconds, 2, p);
        return;
    }
    p = PutDecimal(static_cast<std::uint32_t>(units / SecondUnits), 2, p);
    auto decimals = static_cast<std::uint32_t>(units % SecondUnits);
    if (decimals != 0) {
        int digits = 8;
        while (decimals % 10 == 0)
            decimals /= 10, --digits;
        *p++ = '.';
        p = PutDecimal(decimals, digits, p);
    }
    out.end = p;
}

// The 32-bit pattern in base 2^bits, most significant digit first, from its
// first non-zero digit on: what stripping the full-width text leaves of it.
void PatternText(std::uint32_t pattern, int bits, Text& out) {
    const int width = pattern == 0 ? 1 : (std::bit_width(pattern) + bits - 1) / bits;
    const std::uint32_t mask = (1u << bits) - 1;
    char* p = out.end;
    for (int i = width - 1; i >= 0; --i)
        *p++ = DigitChars[(pattern >> (i * bits)) & mask];
    out.end = p;
}

// The binary text, four digits at a time.
constexpr char NibbleBits[16][4] = {
    {'0', '0', '0', '0'}, {'0', '0', '0', '1'}, {'0', '0', '1', '0'}, {'0', '0', '1', '1'},
    {'0', '1', '0', '0'}, {'0', '1', '0', '1'}, {'0', '1', '1', '0'}, {'0', '1', '1', '1'},
    {'1', '0', '0', '0'}, {'1', '0', '0', '1'}, {'1', '0', '1', '0'}, {'1', '0', '1', '1'},
    {'1', '1', '0', '0'}, {'1', '1', '0', '1'}, {'1', '1', '1', '0'}, {'1', '1', '1', '1'},
};

void BinaryText(std::uint32_t pattern, Text& out) {
    char full[32];
    for (int i = 0; i < 8; ++i)
        std::memcpy(full + 4 * i, NibbleBits[(pattern >> (28 - 4 * i)) & 15], 4);
    const int start = pattern == 0 ? 31 : std::countl_zero(pattern);
    std::memcpy(out.end, full + start, static_cast<std::size_t>(32 - start));
    out.end += 32 - start;
}

} // namespace

char* WriteDecRow(const RowSource& source, char* out) {
    Text t(out);
    DecimalText(source.digits, t);
    StripLeadingZeros(t);
    return t.end;
}

char* WriteHexRow(const RowSource& source, char* out) {
    Text t(out);
    PatternText(source.pattern, 4, t);
    StripLeadingZeros(t);
    return t.end;
}

char* WriteBinRow(const RowSource& source, char* out) {
    Text t(out);
    BinaryText(source.pattern, t);
    StripLeadingZeros(t);
    return t.end;
}

char* WriteOctRow(const RowSource& source, char* out) {
    Text t(out);
    PatternText(source.pattern, 3, t);
    StripLeadingZeros(t);
    return t.end;
}

char* WriteExpRow(const RowSource& source, char* out) {
    Text t(out);
    ExponentText(source.digits, t);
    return t.end;
}

char* WriteTimeRow(const RowSource& source, char* out) {
    Text t(out);
    TimeText(source.value, t);
    return t.end;
}

// Flattened: every row's writer (and what it calls) is inlined here, as the
// hand-written texts were, rather than called through the table.
[[gnu::flatten]] void FormatResults(const Extended& v, ResultTextArray& texts,
                                    std::string_view overflowText) {
    if (!Engine::IsFiniteValue(v)) {
        // The engine never delivers one; no text could show it.
        for (const ResultRow& row : ResultRows)
            texts[row.mode].assign(overflowText);
        return;
    }
    RowSource source{v, DecimalDigits(v)};
    const bool inRange = Engine::AbsoluteValue(v) <= IntegerLimit;
    if (inRange) source.pattern = static_cast<std::uint32_t>(RoundInRange(v));
    // The table unrolled at compile time, so that each writer is called
    // directly (and inlined) rather than through its pointer.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                constexpr const ResultRow& row = ResultRows[I];
                if (row.overflowText && !inRange) {
                    // Assigned as a view: copying whole 256-byte strings costs more.
                    texts[row.mode].assign(overflowText);
                } else {
                    // Written straight into the row's text.
                    texts[row.mode].Overwrite(
                        [&](char* buffer) { return row.writer(source, buffer); });
                }
            }(),
            ...);
    }
    (std::make_index_sequence<std::size(ResultRows)>{});
}
