#include "engine/scanner.h"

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

// The end mark ends the text only where the evaluator put it; one that came
// with the text is an ordinary character, so nothing after it is ignored.
bool IsDelimiter(int pos) {
    char c = At(pos);
    if (c == EndMark) return pos == static_cast<int>(Text.size());
    return Delimiters.find(c) != std::string_view::npos;
}

// Only whole pairs count: a search across the zero separators would match ">"
// followed by a zero character.
int TwoCharCode(char first, char second) {
    for (std::size_t k = 0; k < TwoCharOperators.size(); k += 3)
        if (TwoCharOperators[k] == first && TwoCharOperators[k + 1] == second)
            return static_cast<int>(k + 1) / 3 + 20;
    return 0;
}

int WordOperatorCode(std::string_view word) {
    // Words hold no blanks, so " WORD " can only match one whole entry.
    for (std::size_t k = 0; k + word.size() + 2 <= WordOperators.size(); ++k)
        if (WordOperators[k] == ' ' && WordOperators.substr(k + 1, word.size()) == word &&
            WordOperators[k + 1 + word.size()] == ' ')
            return WordOperatorCodes[(k + 1 + 3) / 4 - 1];
    return 0;
}

int FunctionCode(std::string_view word) {
    for (int row = 0; row < FunctionCount; ++row)
        if (FunctionTable[row].Name == word) return TokFirstFunction + row;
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
        Token = static_cast<int>(TokenChars.find(c) + 1); // npos + 1 is 0: "!" alone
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
