// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "engine/evaluator.h"
#include "engine/functions.h"
#include "engine/scanner.h"

namespace {

using namespace Engine;

struct Tok {
    int code;
    std::string text; // tokenText, for code 0 only

    bool operator==(const Tok&) const = default;
};

void PrintTo(const Tok& t, std::ostream* os) {
    *os << t.code;
    if (t.code == TokNumber) *os << " '" << t.text << "'";
}

// All tokens up to and without the end mark, and the scanPos left after each.
std::vector<Tok> Tokens(std::string_view text, std::vector<int>* positions = nullptr,
                        const Locale& locale = AsciiLocale) {
    std::vector<Tok> out;
    EvalState s(locale);
    StartScan(s, text);
    for (;;) {
        Scan(s);
        if (positions) positions->push_back(s.scanPos);
        if (s.token == TokEnd) return out;
        out.push_back({s.token, s.token == TokNumber ? std::string(s.tokenText) : ""});
    }
}

struct ScanCase {
    std::string_view text;
    std::vector<Tok> want;
};

TEST(Scanner, CutsTokens) {
    const ScanCase cases[] = {
        {"  2  ", {{0, "2"}}},
        {"<=", {{21, ""}}},
        {"< =", {{11, ""}, {10, ""}}},
        {"=<", {{10, ""}, {11, ""}}},
        {"!=", {{23, ""}}},
        {"!", {{0, "!"}}},
        {"!!=", {{0, "!"}, {23, ""}}},
        {"7 shl 2", {{0, "7"}, {24, ""}, {0, "2"}}},
        {"$1E+5", {{0, "$1E"}, {4, ""}, {0, "5"}}},
        {"1E+", {{0, "1E+"}}},
        {"1E+5", {{0, "1E+5"}}},
        {"2.5e-3*2", {{0, "2.5e-3"}, {6, ""}, {0, "2"}}},
        {"0x1E+5", {{0, "0x1E+5"}}},
        {"0x1E + 5", {{0, "0x1E"}, {4, ""}, {0, "5"}}},
        {"1E+5E+3", {{0, "1E+5E"}, {4, ""}, {0, "3"}}}, // one sign only
        {"arccotan(1)", {{47, ""}, {2, ""}, {0, "1"}, {3, ""}}},
        {"SIN 2", {{30, ""}, {0, "2"}}},
        {"SIN2", {{0, "SIN2"}}},
        {"sin Sin SIN", {{30, ""}, {30, ""}, {30, ""}}},
        {"DIVX", {{0, "DIVX"}}},
        {"5div2", {{0, "5div2"}}},
        {"2PI", {{0, "2PI"}}},
        {"ffh", {{0, "FFH"}}},   // words are upper-cased
        {"0xff", {{0, "0xff"}}}, // numbers are kept as typed
        {".5m", {{0, ".5M"}}},   // a word-led number is a word
        {"1:30", {{0, "1"}, {9, ""}, {0, "30"}}},
        {"1\t2", {{0, "1\t2"}}}, // only the blank separates
        {"()+-*/^:= < > ,#|\\&%~",
         {{2, ""},
          {3, ""},
          {4, ""},
          {5, ""},
          {6, ""},
          {7, ""},
          {8, ""},
          {9, ""},
          {10, ""},
          {11, ""},
          {12, ""},
          {13, ""},
          {14, ""},
          {15, ""},
          {16, ""},
          {17, ""},
          {18, ""},
          {27, ""}}},
        {">= <= <> != << >>", {{20, ""}, {21, ""}, {22, ""}, {23, ""}, {24, ""}, {25, ""}}},
        {"div Or XOR and mod shl shr",
         {{19, ""}, {15, ""}, {16, ""}, {17, ""}, {18, ""}, {24, ""}, {25, ""}}},
        {"<<<", {{24, ""}, {11, ""}}},
        {"pi", {{78, ""}}},
        {"IF", {{81, ""}}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tokens(c.text), c.want);
    }
}

TEST(Scanner, LeavesScanPosAfterEachToken) {
    std::vector<int> positions;
    Tokens("  12 >= sin", &positions);
    // 1-based: "12" ends at 4, ">=" at 7, "SIN" at 11, the end mark at 12.
    EXPECT_EQ(positions, (std::vector<int>{5, 8, 12, 13}));
}

TEST(Scanner, FindsEveryFunctionName) {
    for (int row = 0; row < FunctionCount; ++row) {
        std::string lower;
        for (char c : FunctionTable[row].name)
            lower += static_cast<char>(c - 'A' + 'a');
        SCOPED_TRACE(lower);
        EXPECT_EQ(Tokens(lower), (std::vector<Tok>{{TokFirstFunction + row, ""}}));
    }
}

// Faults the character tables would have: an end mark inside the text would
// end it early, and ">" before a zero character would match a separator of the
// pair list.
TEST(Scanner, ControlCharactersAreOrdinary) {
    using namespace std::string_view_literals;
    EXPECT_EQ(Tokens("1\x03+2"sv), (std::vector<Tok>{{0, "1\x03"}, {4, ""}, {0, "2"}}));
    EXPECT_EQ(Tokens(">\0"sv), (std::vector<Tok>{{12, ""}, {0, std::string("\0", 1)}}));
}

TEST(Scanner, WordsUseTheNationalUpperCase) {
    Locale national;
    for (int c = 0; c < 256; ++c)
        national.upperCase[c] = static_cast<unsigned char>(c);
    national.upperCase[static_cast<unsigned char>('s')] = 'S';
    national.upperCase[0x84] = 0x8E; // a lower-case letter of the code page
    // "sin" is not SIN under this map; a digit-led token keeps its case.
    EXPECT_EQ(Tokens("s\x84 sin 1\x84", nullptr, national),
              (std::vector<Tok>{{0, "S\x8E"}, {0, "Sin"}, {0, "1\x84"}}));
    // The same text under the plain map: each evaluation has its own.
    EXPECT_EQ(Tokens("s\x84 sin", nullptr, AsciiLocale),
              (std::vector<Tok>{{0, "S\x84"}, {TokFirstFunction, ""}}));
}

} // namespace
