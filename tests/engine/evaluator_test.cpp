// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/evaluator.h"
#include "engine/functions.h"
#include "engine_expect.h"

namespace {

using namespace EngineTest;

// Runs short expressions through Evaluate and compares the value, error key, error position and
// operation name with expectations written by hand. Texts that must succeed go through ValueIs or
// Evaluates, texts that must fail mostly through ExpectError, which also wants a value of 0. The
// later tests raise floating-point flags beforehand, fill the stacks and the text to their limits,
// feed in random texts, and repeat jobs on four threads against answers computed beforehand on
// one. Positions count characters from zero, and an operation name starts with a blank or is
// empty.
struct ValueCase {
    std::string_view text;
    Extended want;
};

TEST(Evaluator, Values) {
    // ValueIs gets no ulps here, so results must match exactly. A sign binds tighter than "^" and
    // ":": "-2^2" is (-2)^2 = 4, and "-1:30" is -1*60 + 30 = -30. "1:30:15" is (1*60 + 30)*60 + 15
    // = 5415. Comparisons yield -1 for true, so "1 < 2 < 3" ends as -1 < 3. "7.5 MOD 2" is 0
    // because 7.5 rounds to 8, and "~2.5" is ~3 = -4, yet "7.9 DIV 2" is 3, not the 4 that
    // rounding 7.9 to 8 would give.
    const ValueCase cases[] = {
        // precedence and associativity
        {"2+3*4", 14},
        {"2-3-4", -5},
        {"2^3^2", 64},
        {"-2^2", 4},
        {"2^-1", 0.5L},
        {"--2", 2},
        {"+5", 5},
        {"(2+3)*4", 20},
        {" ( ( 1 ) ) ", 1},
        {"1:30:15", 5415},
        {"-1:30", -30},
        {"2*1:30", 180},
        {"2^1:30", std::ldexp(1.0L, 90)}, // ":" binds tighter than "^"
        {"1+2&3", 3},
        {"1 < 2 < 3", -1},
        {"1+1 = 2", -1},
        // comparisons
        {"5 = 5", -1},
        {"5 <> 5", 0},
        {"1 # 2", -1},
        {"1 != 1", 0},
        {"2 > 1", -1},
        {"1 < 1", 0},
        {"3 >= 3", -1},
        {"2 <= 1", 0},
        // integer operators
        {"7 DIV 2", 3},
        {"-7 DIV 2", -3},
        {"7.9 DIV 2", 3},
        {"-7 MOD 3", -1},
        {"7.5 MOD 2", 0},
        {"5 % 3", 2},
        {"6 | 1", 7},
        {"6 or 1", 7},
        {"6 \\ 3", 5},
        {"6 xor 3", 5},
        {"6 & 3", 2},
        {"6 and 3", 2},
        {"1 << 32", 1},
        {"1 << 31", -2147483648.0L},
        {"1 shl 4", 16},
        {"1 << -1", -2147483648.0L}, // the low five bits of -1 are 31
        {"-1 >> 1", 2147483647},
        {"-8 shr 28", 15},
        {"~0", -1},
        {"~~5", 5},
        {"~2.5", -4},
        {"2147483647.4 OR 0", 2147483647},
        {"-2147483648 DIV 1", -2147483648.0L},
        // power
        {"0^0", 1},
        {"(-8)^3", -512},
        {"2^0.5", std::sqrt(2.0L)},
        {"0.5^-3", 8},
        {"2^10000", std::ldexp(1.0L, 10000)},
        {"2^16383", std::ldexp(1.0L, 16383)},
        {"2^-16445", std::numeric_limits<Extended>::denorm_min()}, // underflow is no failure
        {"2^-16446", 0},
        // arguments by juxtaposition and constants
        {"IF 1 2 3", 2},
        {"IF 0 2 3", 3},
        {"2*PI", 2 * Engine::Pi},
        {"-PI", -Engine::Pi},
    };
    for (const ValueCase& c : cases)
        EXPECT_TRUE(ValueIs(c.text, c.want));
}

TEST(Evaluator, RootArgumentsInBracketsOrInARow) {
    Extended bracketed, juxtaposed;
    // Two failed evaluations would both leave 0 and compare equal, so success is asserted before
    // the values are compared.
    ASSERT_TRUE(Evaluates("ROOT(3, 8)", &bracketed));
    ASSERT_TRUE(Evaluates("ROOT 3 8", &juxtaposed));
    EXPECT_EQ(bracketed, juxtaposed);
    // The degree comes first: this is the cube root of 8. Four units relative to 2 allow an error
    // of 4 * 2^-63 * 2 = 2^-60.
    EXPECT_TRUE(ValueIs("ROOT(3, 8)", 2, 4));
}

TEST(Evaluator, ZeroIsPositive) {
    // Plain IEEE arithmetic gives a negative zero for 0*-1, and negating a zero does the same. The
    // last text passes such a zero through IF as the chosen argument.
    for (std::string_view text : {"-0", "0*-1", "-(1-1)", "IF 1 -0 0"}) {
        Extended v;
        ASSERT_TRUE(Evaluates(text, &v));
        EXPECT_EQ(v, 0) << text;
        // Negative zero compares equal to 0, so only the sign bit can tell the two apart.
        EXPECT_FALSE(std::signbit(Ld(v))) << text;
    }
}

// Each evaluation stands alone: a failure leaves nothing that the next one sees.
TEST(Evaluator, EachResultStandsAlone) {
    // All three evaluations finish before the first check, so a result that shared storage with a
    // later one would show up as a wrong field.
    const EvaluateResult product = Evaluate("6*7");
    const EvaluateResult quotient = Evaluate("1/0");
    const EvaluateResult sum = Evaluate("1+1");
    EXPECT_FALSE(product.errorFlag);
    EXPECT_EQ(product.value, 42);
    EXPECT_TRUE(quotient.errorFlag);
    EXPECT_EQ(quotient.value, 0);
    EXPECT_EQ(quotient.OperationName().view(), " /");
    EXPECT_FALSE(sum.errorFlag);
    EXPECT_EQ(sum.value, 2);
    // An empty name here shows that the " /" of the failed division was not carried over.
    EXPECT_EQ(sum.OperationName().view(), "");
}

TEST(Evaluator, SyntaxErrors) {
    // A misplaced number is reported at its first character, a misplaced name at its last letter:
    // "2 PI" fails at 3. Input that ends too early is reported at the end, and an unclosed bracket
    // can lie one further: "(1" has length 2 but gives 3. A surplus argument is noticed at the
    // token after it, so "ROOT(1, 2, 3)" fails at the closing bracket, index 12, and a comma in
    // that same place gives WrongComma instead.
    const ErrorCase cases[] = {
        {"", NoOperand, 0, ""},
        {"   ", NoOperand, 3, ""},
        {"1+", NoOperand, 2, ""},
        {"*2", NoOperand, 0, ""},
        {"1+*2", NoOperand, 2, ""},
        {"()", NoOperand, 1, ""},
        {"(,1)", NoOperand, 1, ""},
        {"2 3", MissingOperation, 2, ""},
        {"2 PI", MissingOperation, 3, ""},
        {"2(3)", MissingOperation, 1, ""},
        {"2 ~3", MissingOperation, 2, ""},
        {"2 sin 3", MissingOperation, 4, ""},
        {"(1", MissingRightBracket, 3, ""},
        {"(1 ", MissingRightBracket, 3, ""},
        {"((1)", MissingRightBracket, 5, ""},
        {"1)", MissingLeftBracket, 1, ""},
        {"(1))", MissingLeftBracket, 3, ""},
        {"1,2", WrongComma, 1, ""},
        {"(1,2)", WrongComma, 2, ""},
        {"(1,2)+3", WrongComma, 2, ""},
        {"3*(1,2)", MissingOperation, 6, ""},
        {"ROOT(8)", NoOperand, 7, ""},
        {"SIN(1, 2)", MissingOperation, 8, ""},
        {"ROOT(1, 2, 3)", MissingOperation, 12, ""},
        {"ROOT(1, 2, 3, 4)", WrongComma, 12, ""},
        {"PI(1)", MissingOperation, 2, ""},
        {"SIN2", WrongText, 3, ""},
        {"2 3x", WrongText, 3, ""}, // the token is read before its place is checked
        {"!", WrongText, 0, ""},
        {"1 ! 2", WrongText, 2, ""},
        {"1\x03+2", WrongText, 1, ""},
    };
    for (const ErrorCase& c : cases)
        ExpectError(c);
}

TEST(Evaluator, ArithmeticErrorsNameTheOperation) {
    // Word operators are reported at their last letter, so DIV in "5 DIV 0" gives 4, and under a
    // name of their own: " #" for DIV, although "#" typed in a text means "not equal". -2147483648
    // DIV -1 fails because the quotient 2147483648 does not fit in 32 signed bits. 2^16384 lies
    // just past the largest finite value, while 2^16383 is still accepted in Values. The last row
    // subtracts infinity from infinity, which is invalid although each CTG 0 succeeds.
    const ErrorCase cases[] = {
        {"1/0", MsgError, 1, " /"},
        {"0/0", MsgError, 1, " /"},
        {"1+2/(1-1)", MsgError, 3, " /"},
        {"5 DIV 0", MsgError, 4, " #"},
        {"5 MOD 0", MsgError, 4, " %"},
        {"-2147483648 DIV -1", MsgError, 14, " #"},
        {"-2147483648 MOD -1", MsgError, 14, " %"},
        {"2147483648 AND 1", MsgError, 13, " &"},
        {"1 or -2147483649", MsgError, 3, " |"},
        {"1 xor 1E10", MsgError, 4, " \\"},
        {"1E10 << 1", MsgError, 6, " <<"},
        {"1 shr 1E10", MsgError, 4, " >>"},
        {"~2147483648", MsgError, 0, " "},
        {"-~2147483648", MsgError, 1, " "},
        {"0^-1", MsgError, 1, " ^"},
        {"(-8)^(1/3)", MsgError, 4, " ^"},
        {"0^0.5", MsgError, 1, " ^"},
        {"2^16384", MsgError, 1, " ^"},
        {"10^5000", MsgError, 2, " ^"},
        {"1E4000*1E1000", MsgError, 6, " *"},
        {"1E4931*-1E4931 - 1", MsgError, 6, " *"},
        {"1E4932+1E4932", MsgError, 6, " +"},
        {"1E4931:0", MsgError, 6, " :"},
        {"1E4931k", MsgError, 6, ""}, // the suffix overflows inside the number reader
        {"2 + 1E4931k", MsgError, 10, ""},
        {"SQRT(-1)", MsgError, 3, " SQRT"},
        {"1 + 2*sqrt(0-1)", MsgError, 9, " SQRT"},
        {"CTG 0 - CTG 0", MsgError, 6, " -"},
    };
    for (const ErrorCase& c : cases)
        ExpectError(c);
}

// Failures come from the status flags of the operation itself: flags raised
// before, by an earlier evaluation or by an inexact or underflowing step, never
// fail a later one.
TEST(Evaluator, OnlyTheFailingOperationCounts) {
    // These flags are sticky: they stay set in this thread until something clears them, so an
    // evaluator that merely read them after "1+1" would report a failure.
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    EXPECT_TRUE(ValueIs("1+1", 2));
    // EXP underflows to 0 and 1/3 is inexact, yet the product 1/3*3 rounds back to exactly 1, so
    // no tolerance is needed.
    EXPECT_TRUE(ValueIs("EXP(-20000)*3 + 1/3*3", 1));
    ExpectError({"1/0", MsgError, 1, " /"});
    // Runs straight after a real division by zero to show that its flag does not reach the next
    // evaluation.
    EXPECT_TRUE(ValueIs("2*3", 6));
}

TEST(Evaluator, StackLimits) {
    auto repeat = [](std::string_view s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    // 20 operator entries counting the base entry; 20 values.
    EXPECT_TRUE(ValueIs(repeat("(", 19) + "1" + repeat(")", 19), 1));
    // The twentieth bracket would be entry 21 with the base entry, and its zero-based position is
    // 19.
    ExpectError({repeat("(", 20) + "1" + repeat(")", 20), MsgError, 19, ""});
    // An odd number of signs leaves -1, so the result also shows that none was dropped.
    EXPECT_TRUE(ValueIs(repeat("-", 19) + "1", -1));
    ExpectError({repeat("-", 20) + "1", MsgError, 19, ""});
    // Each IF holds two values while it waits for its third argument: 9 * 2 + 2 = 20. The
    // operators number only 9 + 1 plus the base entry, so it is the value stack that is being
    // filled.
    EXPECT_TRUE(ValueIs(repeat("IF 1 1 ", 9) + "ROOT 1 1", 1)); // 20 values at once
    // Ten open IFs already hold 20 values; the final "1" is the 21st and stands at 10 * 7 = 70.
    ExpectError({repeat("IF 1 1 ", 10) + "1", MsgError, 70, ""});
}

TEST(Evaluator, LongTextIsRefused) {
    std::string text = "1" + std::string(252, ' ') + "1"; // 254 characters
    // 254 characters are still read in full, so the complaint is about the second operand at index
    // 253, not about the length.
    ExpectError({text, MissingOperation, 253, ""});
    text = "1" + std::string(251, ' ') + "+1";
    EXPECT_TRUE(ValueIs(text, 2));
    ExpectError({text + "1", MsgError, 254, ""}); // never evaluated as a cut "...+1"
    // Also 254 characters long, so the bracket error lands at length + 1 = 255, the largest
    // position this test expects.
    ExpectError({"(" + std::string(252, ' ') + "1", MissingRightBracket, 255, ""});
}

// Random texts, mostly well-formed so that they reach deep into both stacks:
// under the sanitizers this shows that no text walks off a stack or the text,
// and that every failure points inside the text.
TEST(Evaluator, RandomTextsFailCleanly) {
    // Operands and prefixes (an operand still follows), then operators.
    const std::string_view operands[] = {"1", "2.5", "0", "pi",  "1E4000", "x",   " ",
                                         "(", "-",   "~", "sin", "if",     "root"};
    // ")" has to stay at index 0, because the loop below recognises it by k != 0.
    const std::string_view operators[] = {")", ",", "+", "*", "/",   "^",     ":",  "=", "<", ">",
                                          "#", "|", "&", "%", "div", " mod ", "<<", "!", " "};
    // Index of the last entry that is not a prefix; it must follow any change to the order or
    // number of operands.
    constexpr int prefixes = 6; // operands[7] on
    std::uint32_t seed = 12345;
    // The comma operator stores the new seed first and then returns its upper 16 bits, since the
    // low bits of such a generator repeat after short periods. The fixed seed gives the same texts
    // on each run.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    int failures[MsgError + 1] = {};
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        bool operand = true;
        // The size is checked before a piece is added, so a text can reach 249 + 6 = 255
        // characters, one more than the evaluator accepts.
        for (std::uint32_t n = next() % 80; n > 0 && text.size() < 250; --n) {
            if (operand) {
                std::uint32_t k = next() % std::size(operands);
                text += operands[k];
                // A prefix keeps the loop asking for an operand. After a complete operand an
                // operator normally follows, but one time in sixteen another operand does, which
                // provokes errors such as MissingOperation.
                operand = k > prefixes || next() % 16 == 0;
            } else {
                std::uint32_t k = next() % std::size(operators);
                text += operators[k];
                // After ")" another operator is due, as the bracket completes an operand; one time
                // in sixteen this is broken on purpose.
                operand = k != 0 || next() % 16 == 0;
            }
        }
        const EvaluateResult r = Evaluate(text);
        if (!r.errorFlag) continue;
        ASSERT_EQ(r.value, 0) << text;
        // Also keeps the key within failures, which has MsgError + 1 slots.
        ASSERT_LE(r.errorIndex, MsgError) << text;
        ASSERT_GE(r.errorPosition, 0) << text;
        // One past the length is allowed because an unclosed bracket is reported there.
        ASSERT_LE(r.errorPosition, static_cast<int>(text.size()) + 1) << text;
        ++failures[r.errorIndex];
    }
    // Guards the generator itself: if the pieces change so that some kind of error no longer
    // occurs, the checks above would pass without having tried it.
    for (int key = MissingLeftBracket; key <= MsgError; ++key)
        EXPECT_GT(failures[key], 0) << "no text failed with key " << key;
}

} // namespace

namespace {

// Evaluations on several threads at once: each keeps its own state, its own
// locale and the floating-point flags of its own thread, so every answer is
// the one the text has alone.
TEST(Evaluator, ThreadsEvaluateSideBySide) {
    // The jobs keep pointers to this locale, so it has to outlive the threads; they are joined
    // before the test ends.
    Engine::Locale translated;
    translated.localMultiplierLetters = " z  c  m  u  n  p  f  dk K  Me Gi Te Pe";
    struct Job {
        std::string_view text;
        const Engine::Locale* national;
    };
    // The order matters: the checks at the end refer to entries 1, 3 and 4 by index.
    const Job jobs[] = {
        {"2+3*4", &Engine::AsciiLocale},          {"1/0", &Engine::AsciiLocale},
        {"ROOT(3, 8) + (1", &translated},         {"3K + SIN 1", &translated},
        {"3K + SIN 1", &Engine::AsciiLocale},     {"FACT 1755", &Engine::AsciiLocale},
        {"2^0.5 * 1E4930", &Engine::AsciiLocale}, {"7 DIV 0", &translated},
    };
    // Filled before any thread starts and only read afterwards, so the workers can share it
    // without a lock.
    std::vector<EvaluateResult> alone;
    for (const Job& j : jobs)
        alone.push_back(Evaluate(j.text, *j.national));

    constexpr int Rounds = 20000;
    // The counter comes in as a pointer because it is declared after this lambda and cannot be
    // captured by it.
    auto worker = [&](std::size_t first, std::atomic<int>* mismatches) {
        for (int round = 0; round < Rounds; ++round) {
            // The starts 0, 3, 6 and 9 fall on jobs 0, 3, 6 and 1 of the eight, so the threads
            // tend to work on different texts and locales at the same moment.
            const std::size_t k = (first + static_cast<std::size_t>(round)) % std::size(jobs);
            const EvaluateResult r = Evaluate(jobs[k].text, *jobs[k].national);
            const EvaluateResult& want = alone[k];
            if (r.errorFlag != want.errorFlag || r.errorIndex != want.errorIndex ||
                r.errorPosition != want.errorPosition ||
                r.currentOperation != want.currentOperation || !(r.value == want.value))
                ++*mismatches;
        }
    };
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t)
        threads.emplace_back(worker, t * 3, &mismatches);
    // Joining comes before the counter is read, and destroying a thread that is still joinable
    // would end the program.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
    // The jobs cover both outcomes, and the locale matters to one of them.
    EXPECT_FALSE(alone[3].errorFlag);
    EXPECT_TRUE(alone[4].errorFlag);
    EXPECT_EQ(alone[4].errorIndex, WrongText);
    EXPECT_TRUE(alone[1].errorFlag);
}

} // namespace
