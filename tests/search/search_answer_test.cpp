// SPDX-License-Identifier: GPL-3.0-or-later
// What one query of the desktop's search answers, without a bus.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "l10n/language_dir.h"
#include "platform/os/codepage.h"
#include "search/search_answer.h"
#include "tests/search/acceptance_rows.h"

namespace fs = std::filesystem;

namespace {

// The languages the build copies beside the executables.
std::string LanguageDir(const char* code) {
    // The path starts from the resolved link to the running executable, so the tests find the
    // languages whatever directory they are started from.
    return (fs::canonical("/proc/self/exe").parent_path() / "lang" / code).string() + "/";
}

SearchLanguage Load(const char* code) {
    SearchLanguage language;
    // Both loads run under the code page in force at the time, so a language that needs another
    // one is loaded after the switch, as the Russian case below does.
    language.settings = LoadMessageFile(LanguageDir(code));
    language.texts = LoadSearchTexts(LanguageDir(code));
    return language;
}

class SearchAnswerTest : public ::testing::Test {
  protected:
    // This runs before the first fixture object exists, so english_ already loads under CP850. The
    // code page belongs to the whole process: a test that changes it has to put it back.
    static void SetUpTestSuite() { ASSERT_TRUE(SetProcessCodePage(CP850)); }
    SearchLanguage english_ = Load("en");
};

TEST_F(SearchAnswerTest, AnExpressionGivesEachRowWithItsNameAndClipboardForm) {
    const auto& want = search_test::FFTimes3;
    const std::vector<SearchResult> got = AnswerExpression(english_, "0xFF*3");
    // A fatal check, because the loop indexes the table by the size of the answer.
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Modes count from 1 in row order: index 0 carries mode 1, and the tests below reach a row
        // as got[Dec - 1].
        EXPECT_EQ(got[i].mode, static_cast<int>(i) + 1);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(got[i].title, want[i].title);
        EXPECT_EQ(got[i].description, want[i].description);
        EXPECT_EQ(got[i].clipboard, want[i].clipboard);
        // An id rebuilds its own result, and only that.
        const std::optional<SearchResult> again = ResultOfId(english_, got[i].id);
        ASSERT_TRUE(again.has_value()) << got[i].id;
        EXPECT_EQ(again->clipboard, want[i].clipboard);
    }
}

TEST_F(SearchAnswerTest, AnythingButAnExpressionGivesNothing) {
    // The two texts lie on either side of the limit: this one is MaxExpressionLength + 1
    // characters long, the next exactly MaxExpressionLength, its leading blanks counted.
    const std::string tooLong = "1" + std::string(MaxExpressionLength, '+');
    const std::string longest = std::string(MaxExpressionLength - 1, ' ') + "7";
    // After the empty, wordy and incomplete texts come a division by zero and a root without a
    // real value, then bytes that are not UTF-8, a sequence cut short, and a euro sign, which is
    // valid UTF-8 but has no place in CP850.
    const char* const none[] = {"",    "   ",      "firefox",  "2+",    "(1",
                                "1/0", "sqrt(-1)", "\xff\xfe", "1\xc3", "2\xe2\x82\xac"};
    for (const char* text : none)
        EXPECT_TRUE(AnswerExpression(english_, text).empty()) << text;
    EXPECT_TRUE(AnswerExpression(english_, tooLong).empty());
    // The longest text the engine reads still counts.
    EXPECT_EQ(AnswerExpression(english_, longest).size(), 6u);
}

// Beyond the integer range the rows show the overflow text: nothing to copy.
TEST_F(SearchAnswerTest, RowsWithoutAValueAreLeftOut) {
    const std::vector<SearchResult> big = AnswerExpression(english_, "1e20");
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].mode, Exp);
    EXPECT_FALSE(ResultOfId(english_, "Hex:1e20").has_value());
    // A negative whole number does have a Hex row: -1 shows as 32-bit two's complement, eight
    // digits F.
    EXPECT_EQ(AnswerExpression(english_, "-1").at(Hex - 1).title, "FFFFFFFF");
}

TEST_F(SearchAnswerTest, TermsJoinWithBlanksAndAFloodStopsAtOnce) {
    TermCollector terms;
    for (const char* t : {"sqrt", "(", "16", ")", "+", "1"})
        EXPECT_TRUE(terms.Add(t));
    ASSERT_TRUE(terms.Expression().has_value());
    EXPECT_EQ(*terms.Expression(), "sqrt ( 16 ) + 1");
    EXPECT_EQ(AnswerExpression(english_, *terms.Expression()).at(0).title, "5");

    TermCollector flood;
    int taken = 0;
    // The loop ends at the first refused term. From then on the collector has no expression and
    // refuses even a short term.
    for (int i = 0; i < 10000 && flood.Add("1+"); ++i)
        ++taken;
    EXPECT_LT(taken, 10000);
    EXPECT_FALSE(flood.Expression().has_value());
    EXPECT_FALSE(flood.Add("1"));
}

TEST_F(SearchAnswerTest, IdsThatNoAnswerMadeStandForNothing) {
    // In turn: nothing, no mode name, a name in the wrong case, a name without a colon, an unknown
    // name, no expression, and an expression that cannot be evaluated.
    for (const char* id : {"", "0xFF*3", "hex:0xFF*3", "Hex", "Row:1", "Hex:", "Dec:2+"})
        EXPECT_FALSE(ResultOfId(english_, id).has_value()) << id;
    // The first colon ends the mode name; later ones belong to the expression.
    const std::optional<ResultIdParts> parts = ParseResultId("Oct:1:2:3");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->mode, Oct);
    EXPECT_EQ(parts->expression, "1:2:3");
}

TEST_F(SearchAnswerTest, TheLanguageNamesTheRowsAndGivesItsMultipliers) {
    const SearchLanguage german = Load("de");
    // 2µ is 0.000002 and 1k is 1000, so the product is 0.002.
    const std::vector<SearchResult> got = AnswerExpression(german, "2µ*1k");
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[Dec - 1].title, "0.002");
    EXPECT_EQ(got[Dec - 1].description, "Dez");
    EXPECT_EQ(got[Oct - 1].description, "Okt");
    EXPECT_EQ(got[Time - 1].description, "Zeit");
    // The ids do not change with the language.
    EXPECT_EQ(got[Oct - 1].id, "Oct:2µ*1k");

    ASSERT_TRUE(SetProcessCodePage(CP866));
    const SearchLanguage russian = Load("ru");
    const std::vector<SearchResult> ru = AnswerExpression(russian, "2к");
    // CP850 returns before the checks on the rows, so a failure there cannot leave CP866 to later
    // tests.
    ASSERT_TRUE(SetProcessCodePage(CP850));
    ASSERT_EQ(ru.size(), 6u);
    EXPECT_EQ(ru[Dec - 1].title, "2000");
    EXPECT_EQ(ru[Dec - 1].description, "Дес");
}

} // namespace
