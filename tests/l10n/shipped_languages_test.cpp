// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/evaluator.h"
#include "l10n/key_file.h"
#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "l10n/upper_case.h"
#include "l10n/window_texts.h"
#include "numfmt/number_reader.h"
#include "platform/os/codepage.h"
#include "platform/os/textfile.h"

namespace {

struct Shipped {
    const char* folder;
    ULONG cp;
};
const Shipped Languages[] = {{"en", CP850}, {"de", CP850}, {"ru", CP866}};

std::string SourceDir(const char* folder) {
    return std::string(NUMORA_LANG_SOURCE) + folder + "/";
}

// Every key of the file's table is there, no line is bad or too long, and no
// character falls outside the language's code page.
void ExpectCompleteAndClean(const std::string& path, KeyList keys) {
    SCOPED_TRACE(path);
    std::vector<std::string> reports;
    MessageFileCheck check =
        CheckMessageFile(path, [&](std::string_view t) { reports.emplace_back(t); });
    EXPECT_EQ(check.outcome, MessageFileCheck::Read);
    EXPECT_EQ(check.badLines, 0);
    EXPECT_TRUE(reports.empty()) << reports.front();

    std::string text;
    ASSERT_EQ(ReadTextFile(path, MaxKeyFileBytes, text), NO_ERROR);
    EXPECT_EQ(text.find('?'), std::string::npos) << "a character the code page lacks";

    std::set<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 255u) << line;
        line = line.substr(0, line.find("//"));
        if (auto eq = line.find('='); eq != std::string::npos) {
            std::string key = line.substr(0, eq);
            key.erase(key.find_last_not_of(" \t") + 1);
            key.erase(0, key.find_first_not_of(" \t"));
            found.insert(std::string(UpperCaseText(key).view()));
        }
    }
    for (std::string_view key : keys)
        EXPECT_TRUE(found.contains(std::string(UpperCaseText(key).view()))) << key;
}

TEST(ShippedLanguages, EveryFileIsCompleteCleanAndFitsItsCodePage) {
    constexpr auto catalogueKeys = KeysOf(MessageKeys);
    for (const Shipped& l : Languages) {
        SCOPED_TRACE(l.folder);
        SetProcessCodePage(l.cp);
        ExpectCompleteAndClean(SourceDir(l.folder) + std::string(MessageFileName), catalogueKeys);
        ExpectCompleteAndClean(SourceDir(l.folder) + std::string(WindowTextFileName),
                               WindowTextKeys);

        LoadMessageFile(SourceDir(l.folder));
        EXPECT_EQ(MessageText(MessageKey::Title).view(), "Numora");
        EXPECT_EQ(LocalMultiplierLetters.size(), 39u);
    }
    SetProcessCodePage(CP850);
}

// A translation is one: apart from the English file, no layer text stays English.
TEST(ShippedLanguages, WindowTextsAreTranslated) {
    for (const Shipped& l : Languages) {
        if (std::string_view(l.folder) == "en") continue;
        SCOPED_TRACE(l.folder);
        SetProcessCodePage(l.cp);
        WindowTextSet texts = LoadWindowTexts(SourceDir(l.folder));
        for (const WindowTextRow& row : WindowTexts) {
            if (row.english == "OK") continue; // the same word in many languages
            EXPECT_NE(texts[static_cast<int>(row.id)], row.english) << row.key;
        }
    }
    SetProcessCodePage(CP850);
}

// The numbers the Russian translation promises, and the built-in suffixes beside them.
TEST(ShippedLanguages, RussianSuffixesReachTheNumberReader) {
    SetProcessCodePage(CP866);
    InitUpperCaseTable();
    LoadMessageFile(SourceDir("ru"));
    struct Case {
        const char* input; // UTF-8
        Extended value;
    };
    const Case cases[] = {
        {"5к", 5000}, {"2М", 2000000}, {"5k", 5000}, {"3да", 30}, {"1.5Г", 1.5e9L}, {"2M", 2e6L},
    };
    for (const Case& c : cases) {
        Extended v = Evaluate(Utf8ToCodePage(c.input));
        EXPECT_FALSE(ErrorFlag) << c.input;
        EXPECT_EQ(v, c.value) << c.input;
    }
    Evaluate("1/0");
    ASSERT_TRUE(ErrorFlag);
    EXPECT_EQ(CodePageToUtf8(MessageCatalogue[ErrorIndex]), "Невозможно вычислить");
    SetProcessCodePage(CP850);
    InitUpperCaseTable();
    LoadMessageFile("/nonexistent/");
}

} // namespace
