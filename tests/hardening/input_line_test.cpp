// SPDX-License-Identifier: GPL-3.0-or-later
// The input line at its extremes: every byte value, the longest texts, the
// deepest nesting, the slowest operations. Every evaluation keeps the rules of
// fuzz/expression_check.h; the cases that have one answer are checked for it.
// (How long each takes is measured in bench/hardening_bench.cpp.)

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/evaluator.h"
#include "fuzz/expression_check.h"

namespace {

using numora::fuzz::CheckExpression;

std::string Repeat(std::string_view piece, std::size_t times, std::string_view joint = "") {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        if (i > 0) out += joint;
        out += piece;
    }
    return out;
}

TEST(InputLine, EveryByteValuePastedAnywhere) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE("byte " + std::to_string(b));
        std::string c(1, static_cast<char>(b));
        for (const std::string& text : {c, "1" + c + "2", "(" + c, c + ")", "SIN" + c + "1",
                                        "1E" + c + "5", "0x" + c, std::string(254, c[0])})
            EXPECT_EQ(CheckExpression(text), "");
    }
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(CheckExpression(all), "");
    EXPECT_TRUE(Evaluate(all).errorFlag);
    EXPECT_EQ(CheckExpression(all.substr(1, 254)), "");
}

TEST(InputLine, TheLongestTexts) {
    // 254 characters: the most the window passes.
    std::string sum = Repeat("1", 127, "+");
    ASSERT_EQ(sum.size(), 253u);
    EXPECT_EQ(CheckExpression(sum + " "), "");
    EXPECT_EQ(Evaluate(sum + " ").value, 127);
    std::string digits(254, '9');
    EXPECT_EQ(CheckExpression(digits), "");
    EXPECT_FALSE(Evaluate(digits).errorFlag);
    std::string fraction = "0." + std::string(251, '0') + "1";
    EXPECT_EQ(CheckExpression(fraction), "");
    EXPECT_EQ(Evaluate(fraction).value, 1e-252L);
    // Longer than the window ever passes: refused, never overrun.
    for (std::size_t n : {255u, 256u, 300u, 100000u}) {
        std::string text = Repeat("1", (n + 1) / 2, "+").substr(0, n);
        EXPECT_EQ(CheckExpression(text), "") << n;
    }
}

TEST(InputLine, TheDeepestNestingThatFits) {
    // The operator stack holds 20 entries with the base entry: 19 brackets fit.
    const EvaluateResult nested = Evaluate(std::string(19, '(') + "1" + std::string(19, ')'));
    EXPECT_FALSE(nested.errorFlag);
    EXPECT_EQ(nested.value, 1);
    for (std::size_t depth : {20u, 21u, 126u}) {
        std::string text = std::string(depth, '(') + "1" + std::string(depth, ')');
        EXPECT_EQ(CheckExpression(text), "");
        EXPECT_TRUE(Evaluate(text).errorFlag) << depth;
    }
    // Prefix operators and functions stack entries too; the values stack
    // grows with rising priorities.
    for (const std::string& text :
         {std::string(253, '-') + "1", std::string(253, '~') + "1", Repeat("SIN ", 63) + "1",
          Repeat("ROOT(2, ", 30) + "16" + std::string(30, ')'), Repeat("1+2*3^", 42) + "1",
          Repeat("1+(", 84) + "1", Repeat("IF(1,", 50) + "1"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CheckExpression(text), "");
    }
    std::string minus(19, '-');
    EXPECT_EQ(Evaluate(minus + "1").value, -1);
}

struct SlowCase {
    const char* text;
    bool fails;
    bool exact; // the value below is the answer (otherwise only the rules hold)
    Extended value;
    int index;        // when it does
    int position;     // of the failure
    const char* name; // OperationName() of the failure
};

// The costliest operations the language has: the longest factorial loop,
// exponentials and powers at the edge of the range, denormal results.
const SlowCase SlowCases[] = {
    {"FACT 1754/FACT 1754", false, true, 1, 0, 0, ""},
    {"FACT 1754*FACT 1754", true, false, 0, MsgError, 9, " *"},
    {"FACT 1755", true, false, 0, MsgError, 3, " FACT"},
    {"FACT 2147483647", true, false, 0, MsgError, 3, " FACT"},
    {"2^2147483646", true, false, 0, MsgError, 1, " ^"},
    {"0.5^2147483646", false, false, 0, 0, 0, ""},
    {"1.0000000001^2147483646", false, false, 0, 0, 0, ""},
    {"(-1)^2147483645", false, true, -1, 0, 0, ""},
    {"2^-16445", false, true, 0x1p-16445L, 0, 0, ""},
    {"2^-16446", false, true, 0, 0, 0, ""},
    {"EXP 11356.5", false, false, 0, 0, 0, ""},
    {"EXP 11357", true, false, 0, MsgError, 2, " EXP"},
    {"1E-4950*1E-4950", false, true, 0, 0, 0, ""},
    {"ROOT(1E-4950, 2)", true, false, 0, MsgError, 3, " ROOT"},
};

TEST(InputLine, TheSlowestPathsGiveTheirAnswers) {
    for (const SlowCase& c : SlowCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckExpression(c.text), "");
        const EvaluateResult r = Evaluate(c.text);
        ASSERT_EQ(r.errorFlag, c.fails);
        if (c.fails) {
            EXPECT_EQ(r.errorIndex, c.index);
            EXPECT_EQ(r.errorPosition, c.position);
            EXPECT_EQ(r.OperationName().view(), c.name);
        } else if (c.exact) {
            EXPECT_EQ(r.value, c.value);
        }
    }
    // 'FACT 1754' as often as the line holds, both ways round.
    std::string chain = Repeat("FACT 1754", 12, "/");
    EXPECT_EQ(CheckExpression(chain), "");
    EXPECT_FALSE(Evaluate(chain).errorFlag);
    std::string alternating = "FACT 1754" + Repeat("/FACT 1754*FACT 1754", 12);
    ASSERT_LE(alternating.size(), 254u);
    EXPECT_EQ(CheckExpression(alternating), "");
    EXPECT_FALSE(Evaluate(alternating).errorFlag);
}

} // namespace
