#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/evaluator.h"
#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "l10n/upper_case.h"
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

TEST(ShippedLanguages, EveryFileIsCompleteCleanAndFitsItsCodePage) {
    for (const Shipped& l : Languages) {
        SCOPED_TRACE(l.folder);
        SetProcessCodePage(l.cp);
        std::string path = SourceDir(l.folder) + std::string(MessageFileName);
        std::vector<std::string> reports;
        EXPECT_EQ(CheckMessageFile(path, [&](std::string_view t) { reports.emplace_back(t); }), 0);
        EXPECT_TRUE(reports.empty()) << reports.front();

        std::string text;
        ASSERT_EQ(ReadTextFile(path, text), NO_ERROR);
        EXPECT_EQ(text.find('?'), std::string::npos) << "a character the code page lacks";

        const Engine::UpperCaseMap upper = NationalUpperCaseMap();
        std::set<std::string> keys;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 255u) << line;
            line = line.substr(0, line.find("//"));
            if (auto eq = line.find('='); eq != std::string::npos) {
                std::string key = line.substr(0, eq);
                key.erase(key.find_last_not_of(" \t") + 1);
                key.erase(0, key.find_first_not_of(" \t"));
                keys.insert(std::string(UpperCaseText(upper, key).view()));
            }
        }
        for (const MessageKeyRow& row : MessageKeys)
            EXPECT_TRUE(keys.contains(std::string(UpperCaseText(upper, row.key).view())))
                << row.key;

        const LanguageSettings language = LoadMessageFile(SourceDir(l.folder));
        EXPECT_EQ(language.Text(MessageKey::Title).view(), "Numora");
        EXPECT_EQ(language.National.LocalMultiplierLetters.size(), 39u);
    }
    SetProcessCodePage(CP850);
}

// The numbers the Russian translation promises, and the built-in suffixes beside them.
TEST(ShippedLanguages, RussianSuffixesReachTheNumberReader) {
    SetProcessCodePage(CP866);
    const LanguageSettings language = LoadMessageFile(SourceDir("ru"));
    struct Case {
        const char* input; // UTF-8
        Extended value;
    };
    const Case cases[] = {
        {"5к", 5000}, {"2М", 2000000}, {"5k", 5000}, {"3да", 30}, {"1.5Г", 1.5e9L}, {"2M", 2e6L},
    };
    for (const Case& c : cases) {
        const EvaluateResult r = Evaluate(Utf8ToCodePage(c.input), language.National);
        EXPECT_FALSE(r.ErrorFlag) << c.input;
        EXPECT_EQ(r.Value, c.value) << c.input;
    }
    const EvaluateResult r = Evaluate("1/0", language.National);
    ASSERT_TRUE(r.ErrorFlag);
    EXPECT_EQ(CodePageToUtf8(language.MessageCatalogue[r.ErrorIndex]), "Невозможно вычислить");
    SetProcessCodePage(CP850);
}

} // namespace
