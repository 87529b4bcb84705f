#include "numfmt/result_format.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "numfmt/decimal_digits.h"

ShortString OverflowText = "MsgOverflow";

namespace {

// Compared strictly: 2147483647 itself still has integer texts.
constexpr Extended IntegerLimit = 2147483647;
constexpr char DigitChars[] = "0123456789ABCDEF";

// A text being built; every text here is far shorter than its capacity.
struct Text {
    char c[64];
    int begin = 0, end = 0;
    void Put(char ch) { c[end++] = ch; }
    char Last() const { return c[end - 1]; }
    int Size() const { return end - begin; }
    std::string_view View() const { return {c + begin, static_cast<std::size_t>(end - begin)}; }
};

// Positional notation with exactly d digits after the point, from the 18 digits
// rounded once more at the d-th place (halves up).
void FixedText(const DecimalDigitsResult& r, int d, Text& out) {
    char g[18];
    int count = r.count;
    int exponent = r.exponent;
    for (int i = 0; i < count; ++i)
        g[i] = r.digits[i];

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

    int next = 0;
    auto digit = [&]() { return next < count ? g[next++] : '0'; };
    if (r.negative) out.Put('-');
    if (exponent < 0) {
        out.Put('0');
    } else {
        for (int i = 0; i <= exponent; ++i)
            out.Put(digit());
    }
    out.Put('.');
    int written = 0;
    if (exponent < 0) {
        const int zeros = -exponent - 1 < d ? -exponent - 1 : d;
        for (; written < zeros; ++written)
            out.Put('0');
    }
    for (; written < d; ++written)
        out.Put(digit());
}

void FixedText(Extended x, int d, Text& out) {
    FixedText(DecimalDigits(x), d, out);
}

void ExponentText(const DecimalDigitsResult& r, Text& out) {
    auto digit = [&](int i) { return i < r.count ? r.digits[i] : '0'; };
    if (r.negative) out.Put('-');
    out.Put(digit(0));
    out.Put('.');
    for (int i = 1; i < 18; ++i)
        out.Put(digit(i));
    out.Put('E');
    out.Put(r.exponent < 0 ? '-' : '+');
    int e = r.exponent < 0 ? -r.exponent : r.exponent;
    for (int p = 1000; p > 0; p /= 10)
        out.Put(DigitChars[(e / p) % 10]);
}

// Only ever given texts with a point, so zeros of the integer part stay.
void TrimFraction(Text& s) {
    while (s.Size() > 0 && s.Last() == '0')
        --s.end;
    if (s.Size() > 0 && s.Last() == '.') --s.end;
}

bool IsDigitChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

void StripLeadingZeros(Text& s) {
    while (s.Size() >= 2 && s.c[s.begin] == '0' && IsDigitChar(s.c[s.begin + 1]))
        ++s.begin;
}

void PutDecimal(std::uint32_t n, int minDigits, Text& out) {
    char rev[10];
    int k = 0;
    do {
        rev[k++] = DigitChars[n % 10];
        n /= 10;
    } while (n != 0);
    for (; k < minDigits; ++k)
        rev[k] = '0';
    while (k > 0)
        out.Put(rev[--k]);
}

void TimeText(Extended x, Text& out) {
    const bool negative = x < 0;
    const Extended a = std::fabs(x);
    // The quotients are floors, and both remainders are exact: each is a
    // multiple of a's spacing and smaller than a.
    const std::int32_t h = Trunc(a / 3600);
    const std::int32_t m = Trunc((a - static_cast<Extended>(h) * 3600) / 60);
    const Extended s = a - static_cast<Extended>(h) * 3600 - static_cast<Extended>(m) * 60;

    if (negative) out.Put('-');
    PutDecimal(static_cast<std::uint32_t>(h), 1, out);
    out.Put(':');
    PutDecimal(static_cast<std::uint32_t>(m), 2, out);
    out.Put(':');
    Text seconds;
    FixedText(s, 8, seconds);
    TrimFraction(seconds);
    if (seconds.Size() < 2 || seconds.c[seconds.begin + 1] == '.') out.Put('0');
    for (char c : seconds.View())
        out.Put(c);
}

// The 32-bit pattern in a base 2^bits, full width, most significant digit first.
void PatternText(std::uint32_t pattern, int bits, int width, Text& out) {
    for (int i = width - 1; i >= 0; --i) {
        const int shift = i * bits;
        out.Put(DigitChars[shift < 32 ? (pattern >> shift) & ((1u << bits) - 1) : 0]);
    }
}

} // namespace

void FormatResults(Extended v, ResultTextArray& texts) {
    if (!std::isfinite(v)) {
        // The engine never delivers one; no text could show it.
        for (int mode = Dec; mode <= Time; ++mode)
            texts[mode] = OverflowText;
        return;
    }
    const DecimalDigitsResult digits = DecimalDigits(v);

    if (std::fabs(v) > IntegerLimit) {
        for (int mode : {Dec, Hex, Bin, Oct, Time})
            texts[mode] = OverflowText;
    } else {
        Text dec, hex, bin, oct, time;
        FixedText(digits, 18, dec);
        TrimFraction(dec);
        const auto pattern = static_cast<std::uint32_t>(Round(v));
        PatternText(pattern, 4, 8, hex);
        PatternText(pattern, 1, 32, bin);
        PatternText(pattern, 3, 12, oct);
        TimeText(v, time);
        for (Text* t : {&dec, &hex, &bin, &oct})
            StripLeadingZeros(*t);
        texts[Dec].assign(dec.View());
        texts[Hex].assign(hex.View());
        texts[Bin].assign(bin.View());
        texts[Oct].assign(oct.View());
        texts[Time].assign(time.View());
    }

    Text exp;
    ExponentText(digits, exp);
    texts[Exp].assign(exp.View());
}
