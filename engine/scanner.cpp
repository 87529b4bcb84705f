// SPDX-License-Identifier: GPL-3.0-or-later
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
    if (DelimiterClass[static_cast<unsigned char>(c)] == 0) return false;
    return c != EndMark || pos == static_cast<int>(Text.size());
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

// A word and the code it stands for.
struct NamedCode {
    std::string_view Name;
    int Code;
};

// The words of WordOperators with their codes: the word whose " WORD " starts at
// 1-based position k is entry (k + 3) div 4 of WordOperatorCodes.
constexpr std::size_t WordOperatorCount = std::size(WordOperatorCodes);
constexpr std::array<NamedCode, WordOperatorCount> BuildWordOperatorTable() {
    std::array<NamedCode, WordOperatorCount> table{};
    std::size_t n = 0;
    for (std::size_t k = 0; k + 1 < WordOperators.size(); ++k) {
        if (WordOperators[k] != ' ' || WordOperators[k + 1] == ' ') continue;
        std::size_t end = WordOperators.find(' ', k + 1);
        table[n++] = {WordOperators.substr(k + 1, end - k - 1),
                      WordOperatorCodes[(k + 1 + 3) / 4 - 1]};
    }
    return table;
}
constexpr auto WordOperatorTable = BuildWordOperatorTable();
static_assert(WordOperatorTable[0].Name == "DIV" && WordOperatorTable[0].Code == 19);
static_assert(WordOperatorTable[1].Name == "OR" && WordOperatorTable[1].Code == 15);
static_assert(WordOperatorTable[6].Name == "SHR" && WordOperatorTable[6].Code == 25);

// Word operators, then the function table's names, each a code. The word
// operators are looked for first, but no name is both (checked below).
constexpr std::size_t NameCount = WordOperatorCount + FunctionCount;
constexpr std::array<NamedCode, NameCount> BuildNames() {
    std::array<NamedCode, NameCount> names{};
    for (std::size_t i = 0; i < WordOperatorCount; ++i)
        names[i] = WordOperatorTable[i];
    for (int row = 0; row < FunctionCount; ++row)
        names[WordOperatorCount + row] = {FunctionTable[row].Name, TokFirstFunction + row};
    return names;
}
constexpr auto Names = BuildNames();

constexpr bool NamesUnique() {
    for (std::size_t i = 0; i < NameCount; ++i)
        for (std::size_t j = i + 1; j < NameCount; ++j)
            if (Names[i].Name == Names[j].Name) return false;
    return true;
}
static_assert(NamesUnique(), "a word operator that were also a function name would hide it");

constexpr std::size_t LongestName() {
    std::size_t longest = 0;
    for (const NamedCode& n : Names)
        longest = n.Name.size() > longest ? n.Name.size() : longest;
    return longest;
}

// Chains of the names by a small hash of their first and last letters and
// their length, so that a word is compared with few names (three at most,
// checked below) and mostly with none or one. Each chain keeps the order of
// Names; names are unique, so the match is the one a search of the two tables
// would find.
constexpr std::uint8_t NameBucket(std::string_view name) {
    return static_cast<std::uint8_t>(static_cast<unsigned char>(name.front()) * 31u +
                                     static_cast<unsigned char>(name.back()) * 7u + name.size());
}
struct NameChains {
    std::array<std::int8_t, 256> First{};
    std::array<std::int8_t, NameCount> Next{};
};
constexpr NameChains BuildNameChains() {
    NameChains chains;
    chains.First.fill(-1);
    chains.Next.fill(-1);
    for (int i = static_cast<int>(NameCount) - 1; i >= 0; --i) {
        std::uint8_t bucket = NameBucket(Names[i].Name);
        chains.Next[i] = chains.First[bucket];
        chains.First[bucket] = static_cast<std::int8_t>(i);
    }
    return chains;
}
constexpr NameChains NameChainsByBucket = BuildNameChains();

constexpr int LongestChain() {
    int longest = 0;
    for (std::int8_t head : NameChainsByBucket.First) {
        int length = 0;
        for (int i = head; i >= 0; i = NameChainsByBucket.Next[i])
            ++length;
        longest = length > longest ? length : longest;
    }
    return longest;
}
static_assert(LongestChain() <= 3, "a new name made a chain long: change the hash");

// The code of a word operator or function name; 0 for any other word.
int NameCode(std::string_view word) {
    if (word.empty() || word.size() > LongestName()) return 0;
    for (int i = NameChainsByBucket.First[NameBucket(word)]; i >= 0; i = NameChainsByBucket.Next[i])
        if (SameWord(Names[i].Name, word)) return Names[i].Code;
    return 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char AsciiUpCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A word from start to ScanPos: upper-cased, it is a word operator, a function
// name, or a text for the number reader (such as FFH).
void ScanWord(int start) {
    char word[ShortString::Capacity];
    const int length = ScanPos - start;
    for (int i = 0; i < length; ++i)
        word[i] = static_cast<char>(NationalUpCase(static_cast<unsigned char>(At(start + i))));
    const std::string_view upper(word, static_cast<std::size_t>(length));
    Token = NameCode(upper);
    if (Token == TokNumber) TokenText.assign(upper);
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

    ScanWord(start);
}

} // namespace Engine
