#include "engine/scanner.h"

#include <array>
#include <cstdint>

#include "engine/evaluator.h"
#include "engine/functions.h"
#include "engine/tokens.h"

namespace Engine {

ShortString Text;
int ScanPos = 1;
int Token = TokEnd;
ShortString TokenText;

namespace {

// The error line names single-character operators by the same characters the
// scanner reads them from.
constexpr bool TokenCharsMatchNames() {
    for (int code = TokLeftBracket; code <= TokDiv; ++code)
        if (TokenTable[code].Name != TokenChars.substr(code - 1, 1)) return false;
    for (int code = TokGreaterEqual; code <= TokShr; ++code)
        if (TokenTable[code].Name != TwoCharOperators.substr((code - 20) * 3, 2)) return false;
    return true;
}
static_assert(TokenCharsMatchNames());

char At(int pos) {
    return Text[pos - 1];
}

// Per character, derived from the two strings above: 0 for a token character,
// 1 + its TokenChars code for a delimiter ("!" and the blank have code 0).
constexpr std::array<std::uint8_t, 256> DelimiterClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (char c : Delimiters) {
        std::size_t k = TokenChars.find(c);
        classes[static_cast<unsigned char>(c)] =
            static_cast<std::uint8_t>(k == std::string_view::npos ? 1 : k + 2);
    }
    return classes;
}
constexpr std::array<std::uint8_t, 256> DelimiterClass = DelimiterClasses();

// The end mark ends the text only where the evaluator put it; one that came
// with the text is an ordinary character, so nothing after it is ignored.
bool IsDelimiter(int pos) {
    char c = At(pos);
    if (c == EndMark) return pos == static_cast<int>(Text.size());
    return DelimiterClass[static_cast<unsigned char>(c)] != 0;
}

// Only whole pairs count: a search across the zero separators would match ">"
// followed by a zero character.
int TwoCharCode(char first, char second) {
    for (std::size_t k = 0; k < TwoCharOperators.size(); k += 3)
        if (TwoCharOperators[k] == first && TwoCharOperators[k + 1] == second)
            return static_cast<int>(k + 1) / 3 + 20;
    return 0;
}

// Names are a few characters long: a plain loop beats a call to memcmp.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

constexpr std::size_t LongestWordOperator() {
    std::size_t longest = 0, run = 0;
    for (char c : WordOperators) {
        run = c == ' ' ? 0 : run + 1;
        longest = run > longest ? run : longest;
    }
    return longest;
}

int WordOperatorCode(std::string_view word) {
    if (word.size() > LongestWordOperator()) return 0;
    // Words hold no blanks, so " WORD " can only match one whole entry.
    for (std::size_t k = 0; k + word.size() + 2 <= WordOperators.size(); ++k)
        if (WordOperators[k] == ' ' && WordOperators[k + 1 + word.size()] == ' ' &&
            SameWord(WordOperators.substr(k + 1, word.size()), word))
            return WordOperatorCodes[(k + 1 + 3) / 4 - 1];
    return 0;
}

// Chains of the table's rows by first character, built from the table itself,
// so that a word is compared only with the names that start like it. Names are
// unique, so the match is the one a search from row 0 would find.
struct NameChains {
    std::array<std::int8_t, 256> First{};
    std::array<std::int8_t, FunctionCount> Next{};
};
constexpr NameChains BuildNameChains() {
    NameChains chains;
    chains.First.fill(-1);
    chains.Next.fill(-1);
    for (int row = FunctionCount - 1; row >= 0; --row) {
        auto c = static_cast<unsigned char>(FunctionTable[row].Name[0]);
        chains.Next[row] = chains.First[c];
        chains.First[c] = static_cast<std::int8_t>(row);
    }
    return chains;
}
constexpr NameChains FunctionNameChains = BuildNameChains();

int FunctionCode(std::string_view word) {
    for (int row = FunctionNameChains.First[static_cast<unsigned char>(word[0])]; row >= 0;
         row = FunctionNameChains.Next[row])
        if (SameWord(FunctionTable[row].Name, word)) return TokFirstFunction + row;
    return 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char AsciiUpCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

void StartScan(std::string_view text) {
    Text.assign(text.substr(0, ShortString::Capacity - 1));
    Text.push_back(EndMark);
    ScanPos = 1;
}

void Scan() {
    while (At(ScanPos) == ' ')
        ++ScanPos;
    int start = ScanPos;
    while (!IsDelimiter(ScanPos))
        ++ScanPos;

    if (ScanPos == start) {
        char c = At(ScanPos++);
        if (c == '<' || c == '>' || c == '!') {
            if (int code = TwoCharCode(c, At(ScanPos))) {
                ++ScanPos;
                Token = code;
                return;
            }
        }
        Token = DelimiterClass[static_cast<unsigned char>(c)] - 1; // 0 for "!" alone
        if (Token == TokNumber) TokenText.assign(std::string_view(&c, 1));
        return;
    }

    char first = At(start);
    if (IsDigit(first) || first == '$') {
        // "1E+5": the sign after a trailing E belongs to the number.
        if (IsDigit(first) && AsciiUpCase(At(ScanPos - 1)) == 'E' &&
            (At(ScanPos) == '+' || At(ScanPos) == '-')) {
            ++ScanPos;
            while (!IsDelimiter(ScanPos))
                ++ScanPos;
        }
        Token = TokNumber;
        TokenText.assign(Text.view().substr(start - 1, ScanPos - start));
        return;
    }

    TokenText.clear();
    for (int pos = start; pos < ScanPos; ++pos)
        TokenText.push_back(static_cast<char>(NationalUpCase(static_cast<unsigned char>(At(pos)))));
    if (int code = WordOperatorCode(TokenText)) {
        Token = code;
    } else if (int code = FunctionCode(TokenText)) {
        Token = code;
    } else {
        Token = TokNumber; // a word for the number reader, such as FFH
    }
}

} // namespace Engine
