// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/function_texts.h"

#include <string>
#include <vector>

#include "platform/os/codepage.h"
#include "temp_tree.h"

namespace {

// The code page is a setting of the whole process, so it is set before each test and no test
// depends on what an earlier one left.
class FunctionTextsTest : public TempTree {
  protected:
    void SetUp() override {
        TempTree::SetUp();
        SetProcessCodePage(CP850);
    }
};

TEST_F(FunctionTextsTest, ALanguageReplacesTheTextsItHas) {
    WriteFile("functions.msg", "// German, in part\nsin = Sinus\nSQRT = Quadratwurzel\n"
                               "Title = no function\n");
    std::vector<std::string> reports;
    FunctionTextSet texts =
        LoadFunctionTexts(Root(), [&](std::string_view text) { reports.emplace_back(text); });
    // The indexes are positions in FunctionTexts, so reordering that table means changing them
    // here.
    EXPECT_EQ(texts[0], "Sinus");
    EXPECT_EQ(texts[22], "Quadratwurzel");
    EXPECT_EQ(texts[1], "cosine of an angle in radians") << "English where the file is silent";
    EXPECT_EQ(reports, std::vector<std::string>{"Error in Language file, line 4"});

    // No file: English throughout.
    FunctionTextSet english = LoadFunctionTexts(Root() + "none/");
    for (std::size_t i = 0; i < english.size(); ++i)
        EXPECT_EQ(english[i], FunctionTexts[i].english);
}

TEST_F(FunctionTextsTest, TheTranslatorsCheckKnowsTheFileByItsName) {
    // Both files get the same two lines. As function texts, sqrt is accepted and Title is the one
    // bad line.
    WriteFile("functions.msg", "sqrt = Wurzel\nTitle = Rechner\n");
    WriteFile("numora.msg", "sqrt = Wurzel\nTitle = Rechner\n");
    EXPECT_EQ(CheckMessageFile(Root() + "functions.msg", {}).badLines, 1);
    EXPECT_EQ(CheckMessageFile(Root() + "numora.msg", {}).badLines, 1);
}

} // namespace
