// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cuts the expression text into tokens, one per call. Never fails: a text it
// cannot place becomes a number token for the number reader to judge.

#include <string_view>

#include "engine/eval_state.h"
#include "engine/tokens.h"

namespace Engine {

inline constexpr char EndMark = '\x03';

// Ends a word or a number.
inline constexpr std::string_view Delimiters{"()*/+-=^<>:#,!|\\&%~ \x03", 21};

struct CharToken {
    char Text;
    int Code;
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
    std::string_view Text;
    int Code;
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
        if (Delimiters.find(t.Text) == std::string_view::npos) return false;
        // The error line names an operator by the character it was read from.
        if (t.Code != TokEnd && t.Code != TokComplement &&
            TokenTable[t.Code].Name != std::string_view(&t.Text, 1))
            return false;
    }
    for (char c : Delimiters) { // every delimiter but "!" and the blank is a token
        int rows = 0;
        for (const CharToken& t : SingleCharTokens)
            rows += t.Text == c;
        if (rows != (c == '!' || c == ' ' ? 0 : 1)) return false;
    }
    for (const TextToken& t : TwoCharOperators)
        if (t.Text.size() != 2 || TokenTable[t.Code].Name != t.Text ||
            (t.Text[0] != '<' && t.Text[0] != '>' && t.Text[0] != '!'))
            return false;
    for (const TextToken& t : WordOperators)
        for (char c : t.Text)
            if (c < 'A' || c > 'Z') return false;
    return true;
}
static_assert(ScannerTablesAgree(), "every token character is a delimiter, named as it is read");

// The 0-based index of the last character of the token just read: ScanPos is
// 1-based and stands on the character after it.
constexpr std::int32_t TokenEndIndex(const EvalState& s) {
    return s.ScanPos - 2;
}

// Puts text (at most MaxExpressionLength characters) and the end mark into
// state.Text and sets ScanPos to the first character.
void StartScan(EvalState& state, std::string_view text);

// Reads the next token at ScanPos into Token (and TokenText for code 0) and
// leaves ScanPos on the first character after it. Not called again after the
// end mark has been returned.
void Scan(EvalState& state);

} // namespace Engine
