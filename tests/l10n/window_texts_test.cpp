// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/window_texts.h"

#include <string>
#include <vector>

#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "platform/os/codepage.h"
#include "temp_tree.h"

namespace {

// Checks how window.msg replaces the built-in English window texts, how a file's name picks the
// keys that CheckMessageFile accepts, and how a language code is taken from a folder path. The
// fixture's tests work in a scratch folder that SetUp makes anew, with Of fetching single texts
// from a loaded set. Reports gathered through Collect pile up in one vector, so a test that loads
// or checks more than once clears it in between.
class WindowTexts : public TempTree {
  protected:
    void SetUp() override {
        TempTree::SetUp();
        SetProcessCodePage(CP850);
    }
    static std::string Of(const WindowTextSet& texts, WindowText id) {
        return texts[static_cast<int>(id)];
    }
    std::vector<std::string> reports;
    // The returned function keeps a pointer to the fixture, so it must not outlive the test.
    std::function<void(std::string_view)> Collect() {
        return [this](std::string_view text) { reports.emplace_back(text); };
    }
};

TEST_F(WindowTexts, WithoutAFileEveryTextIsTheBuiltInEnglish) {
    WindowTextSet texts = LoadWindowTexts(Root(), Collect());
    EXPECT_TRUE(reports.empty());
    // The leading "::" reaches the table of rows; without it the name would mean this fixture
    // class.
    for (const WindowTextRow& row : ::WindowTexts)
        EXPECT_EQ(Of(texts, row.id), row.english) << row.key;
    // The loop compares with the table itself, so this literal makes sure that the table holds
    // real text.
    EXPECT_EQ(Of(texts, WindowText::SysMinimize), "Mi~nimize");
}

// The file replaces what it names, in any key case; the rest stays English, and
// a bad line is reported with its number and changes nothing.
TEST_F(WindowTexts, AFileReplacesTheTextsItNames) {
    WriteFile("window.msg", "// Test\n"
                            "sysclose = ~Schlie\xc3\x9f"
                            "en\n"
                            "SYSMOVE=~Verschieben // trailing comment\n"
                            "Title = Numora\n"
                            "SysSize =\n"
                            "FontTitle = Schriftart\n"
                            "FontTitle = Schrift\n");
    WindowTextSet texts = LoadWindowTexts(Root(), Collect());
    EXPECT_EQ(Of(texts, WindowText::SysClose), "~Schlie\xe1"
                                               "en"); // UTF-8 read into CP850
    EXPECT_EQ(Of(texts, WindowText::SysMove), "~Verschieben");
    EXPECT_EQ(Of(texts, WindowText::SysSize), "~Size");
    EXPECT_EQ(Of(texts, WindowText::FontTitle), "Schrift"); // the later line wins
    EXPECT_EQ(Of(texts, WindowText::SysRestore), "~Restore");
    // Title is no window key and SysSize has no value, so both lines are bad and SysSize stays
    // "~Size". The repeated FontTitle is not reported.
    EXPECT_EQ(reports, (std::vector<std::string>{"Error in Language file, line 4",
                                                 "Error in Language file, line 5"}));
    reports.clear();
    LoadWindowTexts(Root());
    EXPECT_TRUE(reports.empty()) << "no report without a receiver";
}

// The check takes its keys from the file's name: a window key is bad in
// numora.msg and a catalogue key is bad in window.msg.
TEST_F(WindowTexts, CheckChoosesTheKeysByTheFileName) {
    const std::string mixed = "SysMove = ~Move\nTitle = Numora\n";
    WriteFile("window.msg", mixed);
    WriteFile("WINDOW.MSG", mixed);
    WriteFile("numora.msg", mixed);
    WriteFile("other/window.msg", mixed);
    struct Case {
        const char* file;
        // The line whose key the chosen table lacks: 2 under the window keys, 1 under the
        // catalogue keys.
        int badLine;
    };
    const Case cases[] = {
        {"window.msg", 2}, {"WINDOW.MSG", 2}, {"other/window.msg", 2}, {"numora.msg", 1}};
    for (const Case& c : cases) {
        reports.clear();
        EXPECT_EQ(CheckMessageFile(Root() + c.file, Collect()).badLines, 1) << c.file;
        EXPECT_EQ(reports, std::vector<std::string>{"Error in Language file, line " +
                                                    std::to_string(c.badLine)})
            << c.file;
    }
}

// The code is the last part of the path, with or without a closing "/". A territory stays on, as
// in "de_DE", and an empty path gives an empty code.
TEST(LanguageCode, IsTheFolderName) {
    EXPECT_EQ(LanguageCodeOf("/opt/numora/lang/de_DE/"), "de_DE");
    EXPECT_EQ(LanguageCodeOf("/opt/numora/lang/ru"), "ru");
    EXPECT_EQ(LanguageCodeOf("en/"), "en");
    EXPECT_EQ(LanguageCodeOf(""), "");
}

} // namespace
