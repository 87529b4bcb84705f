// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <regex>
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
    // How the guide writes "`expr` is 42" in a sentence or a table cell, and
    // "expr    gives 42" in an indented example.
    const char* is;
    const char* gives;
};
const Shipped Languages[] = {
    {"en", CP850, "is", "gives"},   {"de", CP850, "ist", "ergibt"}, {"ru", CP866, "— это", "даёт"},
    {"fr", CP850, "vaut", "donne"}, {"es", CP850, "es", "da"},
};

std::string SourceDir(const char* folder) {
    return std::string(NUMORA_LANG_SOURCE) + folder + "/";
}

// Every key of the file's table is there, no line is bad or too long, and no
// character falls outside the language's code page.
void ExpectCompleteAndClean(const std::string& path, KeyList keys) {
    SCOPED_TRACE(path);
    std::vector<std::string> reports;
    EXPECT_EQ(CheckMessageFile(path, [&](std::string_view t) { reports.emplace_back(t); }), 0);
    EXPECT_TRUE(reports.empty()) << reports.front();

    std::string text;
    ASSERT_EQ(ReadTextFile(path, text), NO_ERROR);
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
            // Words that a language shares with English.
            if (row.english == "OK") continue;
            if (std::string_view(l.folder) == "es" && row.key == "BoxNo") continue;
            EXPECT_NE(texts[static_cast<int>(row.id)], row.english) << row.key;
        }
    }
    SetProcessCodePage(CP850);
}

// A language folder that the table above does not know is a language whose
// files nobody checks; and every language ships all three of its files.
TEST(ShippedLanguages, EveryFolderIsKnownAndHoldsEveryFile) {
    std::set<std::string> known;
    for (const Shipped& l : Languages)
        known.insert(l.folder);
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(NUMORA_LANG_SOURCE))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    EXPECT_EQ(folders, known);
    for (const Shipped& l : Languages)
        for (std::string_view file : {MessageFileName, WindowTextFileName, HelpFileName})
            EXPECT_TRUE(std::filesystem::is_regular_file(SourceDir(l.folder) + std::string(file)))
                << l.folder << "/" << file;
}

// LANG as desktops set it (territory, encoding, modifier) reaches the shipped
// folder of its language for each file, and a language not shipped gets English.
TEST(ShippedLanguages, RealLangValuesFindTheirFolder) {
    const std::string root =
        std::filesystem::path(NUMORA_LANG_SOURCE).parent_path().parent_path().string() + "/";
    struct Case {
        const char* lang;
        const char* folder;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "en"}, {"en_GB.UTF-8", "en"}, {"de_DE.UTF-8", "de"}, {"de_AT.UTF-8", "de"},
        {"de_CH.UTF-8", "de"}, {"de_DE@euro", "de"},  {"ru_RU.UTF-8", "ru"}, {"ru_UA.UTF-8", "ru"},
        {"fr_FR.UTF-8", "fr"}, {"fr_CA.UTF-8", "fr"}, {"fr_BE.UTF-8", "fr"}, {"fr_CH", "fr"},
        {"es_ES.UTF-8", "es"}, {"es_MX.UTF-8", "es"}, {"es_AR.UTF-8", "es"}, {"es", "es"},
        {"fr", "fr"},          {"pt_BR.UTF-8", "en"}, {"C.UTF-8", "en"},     {"", "en"},
    };
    for (const Case& c : cases)
        for (std::string_view file : {MessageFileName, WindowTextFileName, HelpFileName}) {
            std::string dir;
            EXPECT_TRUE(FindLanguageDir(root, c.lang, file, dir)) << c.lang << " " << file;
            EXPECT_EQ(dir, root + "lang/" + c.folder + "/") << c.lang << " " << file;
        }
}

// Every example of a guide that names a value ("`2.5k` is 2500", a table row
// "| `7 DIV 2` | 3 |", "sqrt 2    gives 1.41421356237309505") is what the
// engine computes under that language's message file, local suffixes included.
TEST(ShippedLanguages, GuideExamplesHoldUnderTheirLanguage) {
    const std::string number =
        R"((-?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:E[+-]?[0-9]+)?)(?![0-9A-Za-z*/^:(]))";
    for (const Shipped& l : Languages) {
        SCOPED_TRACE(l.folder);
        SetProcessCodePage(l.cp);
        InitUpperCaseTable();
        LoadMessageFile(SourceDir(l.folder));
        // The guide stays UTF-8, as the help window shows it; each expression
        // is typed in the program's code page.
        std::ifstream file(SourceDir(l.folder) + std::string(HelpFileName));
        const std::string guide{std::istreambuf_iterator<char>(file), {}};
        ASSERT_FALSE(guide.empty());

        const std::regex forms[] = {
            std::regex("^\\| `([^`]+)` \\| " + number, std::regex::multiline),
            std::regex("`([^`]+)` " + std::string(l.is) + " " + number),
            std::regex("^    (\\S.*?\\S) {3,}" + std::string(l.gives) + " " + number,
                       std::regex::multiline),
        };
        int examples = 0;
        for (const std::regex& form : forms)
            for (std::sregex_iterator m(guide.begin(), guide.end(), form), end; m != end; ++m) {
                std::string expr = std::regex_replace((*m)[1].str(), std::regex(R"(\\\|)"), "|");
                const Extended want = std::strtold((*m)[2].str().c_str(), nullptr);
                const Extended got = Evaluate(Utf8ToCodePage(expr));
                EXPECT_FALSE(ErrorFlag) << expr;
                EXPECT_LE(std::fabs(got - want), 5e-18L * std::fabs(want))
                    << expr << " = " << std::setprecision(20) << want;
                ++examples;
            }
        EXPECT_GT(examples, 60); // the forms above still match the guide's wording
    }
    SetProcessCodePage(CP850);
    InitUpperCaseTable();
    LoadMessageFile("/nonexistent/");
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
