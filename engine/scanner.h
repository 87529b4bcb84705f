// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cuts the expression text into tokens, one per call. Never fails: a text it
// cannot place becomes a number token for the number reader to judge.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/case_map.h"
#include "engine/digit_runs.h"
#include "engine/eval_state.h"
#include "engine/number_reader.h"
#include "engine/tokens.h"

namespace Engine {

inline constexpr char EndMark = '\x03';

// Ends a word or a number.
inline constexpr std::string_view Delimiters{"()*/+-=^<>:#,!|\\&%~ \x03", 21};

struct CharToken {
    char text;
    int code;
};

// The delimiters that are tokens by themselves ("!" and the blank are not).
inline constexpr CharToken SingleCharTokens[] = {
    {EndMark, TokEnd}, {'(', TokLeftBracket}, {')', TokRightBracket}, {'+', TokPlus},
    {'-', TokMinus},   {'*', TokTimes},       {'/', TokDivide},       {'^', TokPower},
    {':', TokColon},   {'=', TokEqual},       {'<', TokLess},         {'>', TokGreater},
    {',', TokComma},   {'#', TokHash},        {'|', TokOr},           {'\\', TokXor},
    {'&', TokAnd},     {'%', TokMod},         {'~', TokComplement},
};

struct TextToken {
    std::string_view text;
    int code;
};

// Read before the single characters: "<=" is one token, "< =" two.
inline constexpr TextToken TwoCharOperators[] = {
    {">=", TokGreaterEqual}, {"<=", TokLessEqual}, {"<>", TokLessGreater},
    {"!=", TokNotEqual},     {"<<", TokShl},       {">>", TokShr},
};

// Whole words in any letter case; several spell a code a symbol has too.
inline constexpr TextToken WordOperators[] = {
    {"DIV", TokDiv}, {"OR", TokOr},   {"XOR", TokXor}, {"AND", TokAnd},
    {"MOD", TokMod}, {"SHL", TokShl}, {"SHR", TokShr},
};

constexpr bool ScannerTablesAgree() {
    for (const CharToken& t : SingleCharTokens) {
        if (Delimiters.find(t.text) == std::string_view::npos) return false;
        // The error line names an operator by the character it was read from.
        if (t.code != TokEnd && t.code != TokComplement &&
            TokenTable[t.code].name != std::string_view(&t.text, 1))
            return false;
    }
    for (char c : Delimiters) { // every delimiter but "!" and the blank is a token
        int rows = 0;
        for (const CharToken& t : SingleCharTokens)
            rows += t.text == c;
        if (rows != (c == '!' || c == ' ' ? 0 : 1)) return false;
    }
    for (const TextToken& t : TwoCharOperators)
        if (t.text.size() != 2 || TokenTable[t.code].name != t.text ||
            (t.text[0] != '<' && t.text[0] != '>' && t.text[0] != '!'))
            return false;
    for (const TextToken& t : WordOperators)
        for (char c : t.text)
            if (c < 'A' || c > 'Z') return false;
    return true;
}
static_assert(ScannerTablesAgree(), "every token character is a delimiter, named as it is read");

// The 0-based index of the last character of the token just read: scanPos is
// 1-based and stands on the character after it.
constexpr std::int32_t TokenEndIndex(const EvalState& s) {
    return s.scanPos - 2;
}

// Puts text (at most MaxExpressionLength characters) and the end mark into
// state.text and sets scanPos to the first character.
void StartScan(EvalState& state, std::string_view text);

namespace ScanDetail {

// Per character: 0 for a token character, otherwise the kind of delimiter.
enum CharClass : std::uint8_t {
    Ordinary = 0,
    Blank,
    PairStart, // "<", ">" or "!": maybe the first of two
    EndClass,  // the end mark, which ends the text only where StartScan put it
    Single,    // a token by itself, its code in Code
};

struct CharTables {
    std::array<std::uint8_t, 256> kind{};
    std::array<std::uint8_t, 256> code{}; // 0 for "!" alone: a text for the number reader
};

constexpr CharTables BuildCharTables() {
    CharTables t;
    for (char c : Delimiters)
        t.kind[static_cast<unsigned char>(c)] = Single;
    for (const CharToken& row : SingleCharTokens)
        t.code[static_cast<unsigned char>(row.text)] = static_cast<std::uint8_t>(row.code);
    for (const TextToken& row : TwoCharOperators)
        t.kind[static_cast<unsigned char>(row.text[0])] = PairStart;
    t.kind[' '] = Blank;
    t.kind[static_cast<unsigned char>(EndMark)] = EndClass;
    return t;
}
inline constexpr CharTables Chars = BuildCharTables();

inline std::uint8_t ClassOf(char c) {
    return Chars.kind[static_cast<unsigned char>(c)];
}

// The code of the pair c, next, or 0.
inline int PairCode(char c, char next) {
    for (const TextToken& row : TwoCharOperators)
        if (row.text[0] == c && row.text[1] == next) return row.code;
    return 0;
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The word from start to end, upper-cased: its code, or 0 with tokenText set.
int ScanWord(EvalState& s, const char* start, const char* end);

} // namespace ScanDetail

// The end mark StartScan put after the text.
inline const char* ScanEnd(const EvalState& s) {
    return s.text + s.textLength - 1;
}

// Reads the token at p (a position in state.text) and leaves p on the first
// character after it; the code, and for code 0 tokenText. A decimal literal of
// the plain form (digits, a point, digits, a decimal exponent) is read here
// as well: then tokenValueReady is set and *value holds its value (and, with
// KeepReadText, tokenText its text, which the evaluation never needs). end is the
// end mark StartScan put (ScanEnd). Inline, so that the evaluation keeps p in
// a register.
template <bool KeepReadText = true>
[[gnu::always_inline]] inline int ScanAt(EvalState& s, const char*& position, const char* end,
                                         Extended* value) {
    // A local copy, written back once: the caller's may live in memory.
    const char* p = position;
    const auto done = [&](int code) {
        position = p;
        return code;
    };
    using namespace ScanDetail;
    // The end mark inside the text is an ordinary character, so nothing after
    // it is ignored.
    auto isDelimiter = [end](const char* at) {
        const std::uint8_t k = ClassOf(*at);
        return k != Ordinary && (k != EndClass || at == end);
    };

    while (*p == ' ')
        ++p;
    const char* const start = p;
    const char first = *p;

    if (IsDigit(first)) {
        // The plain form, read as it is scanned: digits, a point, digits, and a
        // decimal exponent, up to a delimiter.
        const char* q = SkipDigits(p);
        const char* const wholeEnd = q;
        const char* fractionBegin = q;
        if (*q == '.') {
            fractionBegin = ++q;
            q = SkipDigits(q);
        }
        const char* const fractionEnd = q;
        int exponent = 0;
        bool plain = true;
        if ((*q | 0x20) == 'e') {
            const char* e = q + 1;
            const bool negative = *e == '-';
            if (*e == '+' || *e == '-') ++e;
            const char* digits = e;
            while (IsDigit(*e) && e - digits < 4)
                exponent = exponent * 10 + (*e++ - '0');
            plain = e != digits && !IsDigit(*e) && exponent <= ExponentLimit;
            if (negative) exponent = -exponent;
            q = e;
        }
        if (plain && isDelimiter(q)) {
            const std::string_view whole(start, static_cast<std::size_t>(wholeEnd - start));
            const std::string_view fraction(fractionBegin,
                                            static_cast<std::size_t>(fractionEnd - fractionBegin));
            bool read;
            if (whole.size() + fraction.size() <= PlainDigitsMax) {
                const std::uint64_t m = AppendDigits(AppendDigits(0, whole.data(), whole.size()),
                                                     fraction.data(), fraction.size());
                read = PlainDecimalValue(m, exponent - static_cast<int>(fraction.size()), *value);
            } else {
                read = DecimalToExtended(whole, fraction, exponent, *value);
            }
            if (read) {
                p = q;
                s.tokenValueReady = true;
                if constexpr (KeepReadText)
                    s.tokenText = std::string_view(start, static_cast<std::size_t>(q - start));
                return done(TokNumber);
            }
        }
    }

    while (!isDelimiter(p))
        ++p;

    if (p == start) {
        const char c = *p++;
        if (ClassOf(c) == PairStart) {
            if (int code = PairCode(c, *p)) {
                ++p;
                return done(code);
            }
        }
        const int code = Chars.code[static_cast<unsigned char>(c)];
        if (code == TokNumber) { // "!" alone
            s.tokenValueReady = false;
            s.tokenText = std::string_view(start, 1);
        }
        return done(code);
    }

    if (IsDigit(first) || first == '$') {
        // "1E+5": the sign after a trailing E belongs to the number.
        if (IsDigit(first) && AsciiUpCase(p[-1]) == 'E' && (*p == '+' || *p == '-')) {
            ++p;
            while (!isDelimiter(p))
                ++p;
        }
        s.tokenValueReady = false;
        s.tokenText = std::string_view(start, static_cast<std::size_t>(p - start));
        return done(TokNumber);
    }
    return done(ScanWord(s, start, p));
}

// Reads the next token at scanPos into token (and tokenText for code 0) and
// leaves scanPos on the first character after it. Not called again after the
// end mark has been returned.
inline void Scan(EvalState& s) {
    const char* p = s.text + s.scanPos - 1;
    s.token = ScanAt(s, p, ScanEnd(s), &s.tokenValue);
    s.scanPos = static_cast<int>(p - s.text) + 1;
}

} // namespace Engine
