// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/message_file.h"

#include <string>
#include <vector>

#include "numfmt/result_format.h"
#include "platform/os/codepage.h"
#include "temp_tree.h"

namespace {

// Pins down how LoadMessageFile turns the text of numora.msg into a LanguageSettings, and how
// CheckMessageFile judges a file without loading it. Most tests go through Load, which writes a
// file into the scratch folder, reads it back into language and gathers the loader's messages in
// reports; the expectations then look at those two. SetUp has to run first, since it makes the
// folder and sets the code page that the file's text is converted to. Line splitting, the
// 255-character cut, the defaults and the special keys MultR and ClipForm have tests of their own.
class MessageFile : public TempTree {
  protected:
    void SetUp() override {
        // The base SetUp comes before any use of Root or WriteFile, because both dereference an
        // optional that is empty until then.
        TempTree::SetUp();
        // A test may change the code page, so it is set again for each one; the expected bytes
        // then don't depend on which test ran before.
        SetProcessCodePage(CP850);
    }

    // Writes contents as the message file and loads it with "/V".
    void Load(std::string_view contents, const char* argument = "/V") {
        WriteFile("numora.msg", contents);
        // Cleared for each load, so that a count covers the latest file alone.
        reports.clear();
        // The whole LanguageSettings is replaced, so a key that the new file leaves out shows its
        // default and not the value from the previous Load.
        language = LoadMessageFile(Root(), argument,
                                   [this](std::string_view text) { reports.emplace_back(text); });
    }

    std::string Text(MessageKey key) const { return std::string(language.Text(key).view()); }

    LanguageSettings language;
    std::vector<std::string> reports;
};

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// A rejected line leaves Title at its default, which is the word "Title" itself, so one string
// tells accepted lines from the others. Blank and comment-only lines leave the default too, but
// don't count as bad.
TEST_F(MessageFile, LineForms) {
    struct Case {
        std::string line;
        std::string title; // "Title" when the line is bad or changes nothing
        bool bad;
    };
    const Case cases[] = {
        {"title = Pocket calculator", "Pocket calculator", false},
        {"TITLE=Pocket calculator", "Pocket calculator", false},
        {"  Title   =   Pocket calculator   // comment", "Pocket calculator", false},
        {"Title = a=b", "a=b", false},
        {"\tTiTlE\t=\x01 x y \x1F", "x y", false},              // codes 0 to 32 trimmed, inner kept
        {"Title = see http://example.org", "see http:", false}, // "//" anywhere
        {"Title = \"quoted\" \\n", "\"quoted\" \\n", false},    // no quoting, no escapes
        {"Title =", "Title", true},
        {"Title = // nothing left", "Title", true},
        {"= x", "Title", true},
        {"Colour = red", "Title", true},
        {"no equals sign", "Title", true},
        {"Title // = x", "Title", true},
        {"Title2 = x", "Title", true},
        {"   ", "Title", false},
        {"// just a comment", "Title", false},
        {"Title = " + Repeat('a', 240) + "bcdefghijklmnop", "Title", false}, // see below
    };
    for (const Case& c : cases) {
        Load(c.line + "\n");
        // The line has 8 + 240 + 15 = 263 characters, so the value ends after "bcdefgh" and the
        // last 8 letters are lost.
        if (c.line.size() > 255) {
            // Cut at 255 characters: the value keeps 255 - 8 of them.
            EXPECT_EQ(Text(MessageKey::Title), c.line.substr(8, 247));
            continue;
        }
        EXPECT_EQ(Text(MessageKey::Title), c.title) << c.line;
        EXPECT_EQ(reports.size(), c.bad ? 1u : 0u) << c.line;
    }
}

TEST_F(MessageFile, BadLinesAreReportedWithTheirNumber) {
    Load("// first\n\nTitle = T\nColour = red\n");
    EXPECT_EQ(reports, std::vector<std::string>{"Error in Language file, line 4"});
    EXPECT_TRUE(language.reportFileErrors);
    EXPECT_EQ(Text(MessageKey::Title), "T");

    Load("// first\n\nTitle = T\nColour = red\n", "/v");
    EXPECT_EQ(reports.size(), 1u);
    // The switch has to match as a whole, though in either case. A longer word, another lead
    // character or a bare V leaves reporting off, as does a null argument below.
    for (const char* quiet : {"", "-v", "/verbose", "V"}) {
        Load("Colour = red\n", quiet);
        EXPECT_TRUE(reports.empty()) << quiet;
        EXPECT_FALSE(language.reportFileErrors);
    }
    Load("Colour = red\n", nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MessageFile, LineEndsAndCtrlZ) {
    // Bad lines show how lines are counted: CR LF, LF and CR each end one.
    Load("a\r\nb\rc\n\nd\r\rTitle = T\r\ne");
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Error in Language file, line 1", "Error in Language file, line 2",
                           "Error in Language file, line 3", "Error in Language file, line 5",
                           "Error in Language file, line 8"}));
    EXPECT_EQ(Text(MessageKey::Title), "T");

    Load("Title = T\x1AHelp = H\nbad\n");
    EXPECT_EQ(Text(MessageKey::Title), "T");
    // Code 0x1A ends the text even in mid-line, so Help keeps its default and "bad" is neither
    // read nor reported.
    EXPECT_EQ(Text(MessageKey::Help), "Help");
    EXPECT_TRUE(reports.empty());
}

TEST_F(MessageFile, LongLinesAreCutBeforeCommentsAreSeen) {
    std::string line = "Title = " + Repeat('x', 247);
    Load(line + "// beyond the cut\nHelp = " + Repeat('y', 250) + "//c\n");
    EXPECT_EQ(Text(MessageKey::Title), Repeat('x', 247));
    // "Help = " takes 7 characters, which leaves room for 248 of the 250 letters; the last two go,
    // along with the comment.
    EXPECT_EQ(Text(MessageKey::Help), Repeat('y', 248)); // cut inside the "//"
}

TEST_F(MessageFile, KeysInAnyCaseAndTheLastValueWins) {
    // Giving a key twice is no error: the later value simply replaces the earlier one.
    Load("mIsSiNgLeFtBrAcKeT = one\nmissingleftbracket = two\nMSGOVERFLOW = Too big\n");
    EXPECT_EQ(Text(MessageKey::MissingLeftBracket), "two");
    EXPECT_EQ(language.overflowText.view(), "Too big");
    EXPECT_TRUE(reports.empty());
}

TEST_F(MessageFile, DefaultsForEmptyMissingAndCommentOnlyFiles) {
    for (int variant = 0; variant < 3; ++variant) {
        // Load can't stand for a missing file, as it writes one first. This variant calls the
        // loader itself and so has to clear reports by hand.
        if (variant == 2) {
            reports.clear();
            language = LoadMessageFile(Root() + "missing/", "/V",
                                       [this](std::string_view t) { reports.emplace_back(t); });
        } else {
            Load(variant == 0 ? "" : "// nothing\n   // here\n");
        }
        for (int i = 0; i < MessageCount; ++i) {
            std::string expected(MessageKeys[i].defaultText);
            // The version line is appended to AboutText even when the text is the default.
            if (MessageKeys[i].index == MessageKey::AboutText) expected += "\rVersion 1.00 RC4";
            EXPECT_EQ(language.messageCatalogue[i].view(), expected) << i;
        }
        EXPECT_EQ(language.Text(MessageKey::ClipForm).view(), "0x* 0*b 0*o");
        EXPECT_TRUE(language.national.localMultiplierLetters.empty());
        EXPECT_EQ(language.overflowText.view(), "MsgOverflow");
        EXPECT_TRUE(reports.empty());
        // The default ClipForm gives the copies 0xFF, 011111111b and 0377o.
        EXPECT_EQ(language.clipPrefix[Hex].view(), "0x");
        EXPECT_EQ(language.clipSuffix[Hex].view(), "");
        EXPECT_EQ(language.clipPrefix[Bin].view(), "0");
        EXPECT_EQ(language.clipSuffix[Bin].view(), "b");
        EXPECT_EQ(language.clipPrefix[Oct].view(), "0");
        EXPECT_EQ(language.clipSuffix[Oct].view(), "o");
        EXPECT_EQ(language.clipPrefix[Dec].view(), "");
        EXPECT_EQ(language.clipSuffix[Dec].view(), "");
    }
}

TEST_F(MessageFile, VersionLineIsCutAt255) {
    // 243 characters and the 12 of "\rVersion 1.0" make 255. The full version line has 17, so its
    // last 5 are dropped, while the text before it stays whole.
    Load("AboutText = " + Repeat('a', 243) + "\n");
    ASSERT_EQ(language.Text(MessageKey::AboutText).size(), 255u);
    EXPECT_EQ(Text(MessageKey::AboutText), Repeat('a', 243) + "\rVersion 1.0");
}

// A usable list has exactly 13 words of one or two characters. Each is stored three characters
// wide, a single letter between two spaces and "da" after one, which gives 39 in all. Extra blanks
// between words don't matter, and a list that breaks the rule is dropped whole.
TEST_F(MessageFile, MultR) {
    struct Case {
        const char* multR;
        const char* letters; // "" when unusable
    };
    const Case cases[] = {
        {"d c m u n p f da k M G T P", " d  c  m  u  n  p  f  da k  M  G  T  P "},
        {"   d c m u n p f   da k M G T P  ", " d  c  m  u  n  p  f  da k  M  G  T  P "},
        {"d c m u n p f da k M G T", ""},     // 12 words
        {"d c m u n p f da k M G T P E", ""}, // 14 words
        {"d c m u n p f dek k M G T P", ""},  // a word of three characters
        {"MultR", ""},
    };
    for (const Case& c : cases) {
        Load(std::string("MultR = ") + c.multR + "\n");
        EXPECT_EQ(language.national.localMultiplierLetters.view(), c.letters) << c.multR;
    }
}

// Words are taken by position as hex, binary and octal. Each is split at its first "*", and either
// side is cut to 7 characters.
TEST_F(MessageFile, ClipForm) {
    struct Case {
        const char* clipForm;
        // In each pair, element 0 is the prefix and element 1 the suffix.
        const char* hex[2];
        const char* bin[2];
        const char* oct[2];
    };
    // A missing word or one without "*" keeps the pair from before loading.
    const Case cases[] = {
        {"0x* 0*b 0*o", {"0x", ""}, {"0", "b"}, {"0", "o"}},
        {"$* %*", {"$", ""}, {"%", ""}, {"", "o"}},
        {"abcdefghij*k", {"abcdefg", "k"}, {"", "b"}, {"", "o"}},
        {"*abcdefghij", {"", "abcdefg"}, {"", "b"}, {"", "o"}},
        {"x*h   *b  &*", {"x", "h"}, {"", "b"}, {"&", ""}},
        {"plain 0b* 0o*", {"0x", ""}, {"0b", ""}, {"0o", ""}},
        {"a*b*c", {"a", "b*c"}, {"", "b"}, {"", "o"}},
    };
    for (const Case& c : cases) {
        // The pairs that survive are those of a fresh LanguageSettings, "" with "b" and "" with
        // "o". They come neither from the previous case nor from the default text "0x* 0*b 0*o",
        // whose binary and octal prefixes are "0".
        Load(std::string("ClipForm = ") + c.clipForm + "\n");
        EXPECT_EQ(language.clipPrefix[Hex].view(), c.hex[0]) << c.clipForm;
        EXPECT_EQ(language.clipSuffix[Hex].view(), c.hex[1]) << c.clipForm;
        EXPECT_EQ(language.clipPrefix[Bin].view(), c.bin[0]) << c.clipForm;
        EXPECT_EQ(language.clipSuffix[Bin].view(), c.bin[1]) << c.clipForm;
        EXPECT_EQ(language.clipPrefix[Oct].view(), c.oct[0]) << c.clipForm;
        EXPECT_EQ(language.clipSuffix[Oct].view(), c.oct[1]) << c.clipForm;
        EXPECT_EQ(language.clipPrefix[Dec].view(), "");
        EXPECT_EQ(language.clipSuffix[Dec].view(), "");
    }
}

TEST_F(MessageFile, TextIsReadInTheCodePage) {
    SetProcessCodePage(CP866);
    Load("Title = Калькулятор\n");
    EXPECT_EQ(Text(MessageKey::Title), Utf8ToCodePage("Калькулятор", CP866));
    SetProcessCodePage(CP850);
    Load("Title = Калькулятор\n");
    // CP850 has no Cyrillic letters. Each of the 11 becomes one "?", not one for each UTF-8 byte.
    EXPECT_EQ(Text(MessageKey::Title), "???????????");
    // Not UTF-8: the bytes are code-page text already.
    Load("Title = Gr\x94\xE1"
         "e\n");
    // The literal is split before "e" because a hex escape would take that letter in as another
    // digit.
    EXPECT_EQ(Text(MessageKey::Title), "Gr\x94\xE1"
                                       "e");
    // The 255-character cut counts code-page characters, not UTF-8 bytes.
    Load("Title = " + [] {
        std::string s;
        for (int i = 0; i < 247; ++i)
            s += "ä";
        return s;
    }() + "zz\n");
    // "ä" is two bytes in UTF-8 but the single byte 0x84 in CP850, so 8 + 247 characters just fit
    // and "zz" is cut off. A cut by bytes would lose about half of the letters.
    EXPECT_EQ(Text(MessageKey::Title), Repeat('\x84', 247));
}

TEST_F(MessageFile, CheckMessageFileReportsEveryBadLineAndTouchesNothing) {
    // Gives language a value that the good Title line of the checked file would replace if the
    // check stored anything.
    Load("Title = Kept\n");
    WriteFile("check.msg", "Title = Other\n= x\n\nColour = red\nHelp =\n");
    std::vector<std::string> seen;
    MessageFileCheck check = CheckMessageFile(
        Root() + "check.msg", [&](std::string_view text) { seen.emplace_back(text); });
    EXPECT_EQ(check.outcome, MessageFileCheck::Read);
    EXPECT_EQ(check.badLines, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Error in Language file, line 2",
                                              "Error in Language file, line 4",
                                              "Error in Language file, line 5"}));
    EXPECT_EQ(Text(MessageKey::Title), "Kept");
    // A file that isn't there has an outcome of its own, apart from a count of bad lines, and the
    // receiver may be null here.
    EXPECT_EQ(CheckMessageFile(Root() + "none.msg", nullptr).outcome, MessageFileCheck::Unreadable);
}

} // namespace
