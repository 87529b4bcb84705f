// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/codepage.h"
#include "platform/pm/help_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using numora::pm::HelpHeading;
using numora::pm::ParseHelpLibrary;

// Feeds help text to ParseHelpLibrary and compares the level, title and anchor of each heading
// with a table, then checks which input is refused. The last test goes through LoadHelpLibrary
// instead and reads the help files in the language source directory. Both calls give a result that
// tests false on refusal, so it is asserted before headings or markdown are read.
struct HeadingCase {
    const char* name;
    std::string text;
    std::vector<HelpHeading> headings;
};

TEST(HelpLibrary, HeadingsAndTheirAnchors) {
    // An anchor is the title with ASCII letters lowered, punctuation dropped and a hyphen for each
    // space. In "Ctrl+A & more!" the "&" goes but the spaces on both sides stay, which gives
    // "ctrla--more". A repeated anchor takes the next free number: the second "Notes" becomes
    // "notes-1", so the real title "Notes-1" finds that name taken and becomes "notes-1-1", and
    // the last "Notes" gets "notes-2". Seven hashes make no heading.
    const HeadingCase cases[] = {
        {"levels",
         "# Numora Help\n## Using the window ##\n###### Six\n####### seven\n",
         {{1, "Numora Help", "numora-help"},
          {2, "Using the window", "using-the-window"},
          {6, "Six", "six"}}},
        {"punctuation",
         "# Keys: Alt+H, Ctrl+A & more!\n",
         {{1, "Keys: Alt+H, Ctrl+A & more!", "keys-alth-ctrla--more"}}},
        {"underlined",
         "Functions\n=========\n\nOperators\n---\n",
         {{1, "Functions", "functions"}, {2, "Operators", "operators"}}},
        {"not headings", "#hashtag\n    # indented code\n```\n# in a fence\n```\n", {}},
        {"repeats",
         "# Notes\n# Notes\n# Notes-1\n# Notes\n",
         {{1, "Notes", "notes"},
          {1, "Notes", "notes-1"},
          {1, "Notes-1", "notes-1-1"},
          {1, "Notes", "notes-2"}}},
        {"non-ASCII", "# Übersicht\n", {{1, "Übersicht", "Übersicht"}}},
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto library = ParseHelpLibrary(c.text);
        ASSERT_TRUE(library);
        // The sizes must agree before the loop indexes both lists. A failed assertion leaves the
        // whole test, so later cases do not run.
        ASSERT_EQ(library->headings.size(), c.headings.size());
        for (std::size_t i = 0; i < c.headings.size(); ++i) {
            EXPECT_EQ(library->headings[i].level, c.headings[i].level) << i;
            EXPECT_EQ(library->headings[i].title, c.headings[i].title) << i;
            EXPECT_EQ(library->headings[i].anchor, c.headings[i].anchor) << i;
        }
    }
}

TEST(HelpLibrary, CodePageTextBecomesUtf8AndBinaryIsRefused) {
    // "Grüße" in the Western code page is not UTF-8: it is read as code-page text.
    SetProcessCodePage(CP850);
    // In code page 850, 0x81 is "ü" and 0xE1 is "ß". The literal is split because a hex escape
    // takes every hex digit after it, and the "e" would become part of "\xE1".
    auto library = ParseHelpLibrary("# Gr\x81\xE1"
                                    "e\n");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->markdown, "# Grüße\n");
    EXPECT_EQ(library->headings.at(0).title, "Grüße");

    EXPECT_FALSE(ParseHelpLibrary(""));
    // The length is given because the text holds a NUL: 8 bytes of title line and 3 binary bytes
    // make 11. Without it the string would end at the NUL and be a plain heading.
    EXPECT_FALSE(ParseHelpLibrary(std::string("# Title\n\0\x01\x02", 11)));
    EXPECT_FALSE(numora::pm::LoadHelpLibrary("/nonexistent/numora.hlp"));
    // This path exists but is a directory, unlike the missing file before it.
    EXPECT_FALSE(numora::pm::LoadHelpLibrary("/"));
}

// Every link of a shipped help file that names a section must reach one, and
// a translated guide has the English guide's sections and subsections, in
// its order: a translation that leaves a part out shows up here.
TEST(HelpLibrary, ShippedLinksNameTheirSections) {
    const std::filesystem::path langDir(NUMORA_LANG_SOURCE_DIR);
    const auto english = numora::pm::LoadHelpLibrary((langDir / "en/numora.hlp").c_str());
    ASSERT_TRUE(english);
    std::vector<int> englishLevels;
    for (const HelpHeading& h : english->headings)
        englishLevels.push_back(h.level);
    // Guards the comparison below: two empty lists of levels would also be equal.
    EXPECT_GT(englishLevels.size(), 10u);

    int files = 0;
    for (const auto& dir : std::filesystem::directory_iterator(langDir)) {
        if (!dir.is_directory()) continue;
        const std::filesystem::path file = dir.path() / "numora.hlp";
        // Counted so that a directory without language folders fails at the end instead of passing
        // with no checks made. The English folder is visited too, so its links are checked as
        // well.
        ++files;
        const auto library = numora::pm::LoadHelpLibrary(file.c_str());
        ASSERT_TRUE(library) << file;
        std::vector<int> levels;
        for (const HelpHeading& h : library->headings)
            levels.push_back(h.level);
        // Only levels are compared, since titles differ between languages. Vector equality covers
        // the number of headings and their order.
        EXPECT_EQ(levels, englishLevels) << file;
        std::set<std::string> anchors;
        for (const HelpHeading& h : library->headings)
            anchors.insert(h.anchor);
        // Captures what stands between "](#" and ")": "[the functions](#functions)" gives
        // "functions". Links without a leading "#" do not match and are not checked.
        const std::regex link(R"(\]\(#([^)]*)\))");
        for (std::sregex_iterator m(library->markdown.begin(), library->markdown.end(), link), end;
             m != end; ++m)
            EXPECT_TRUE(anchors.count((*m)[1].str())) << file << ": #" << (*m)[1].str();
    }
    EXPECT_GE(files, 5);
}

} // namespace
