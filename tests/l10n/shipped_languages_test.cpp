// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/evaluator.h"
#include "l10n/key_file.h"
#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "l10n/upper_case.h"
#include "l10n/window_texts.h"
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
    MessageFileCheck check =
        CheckMessageFile(path, [&](std::string_view t) { reports.emplace_back(t); });
    EXPECT_EQ(check.outcome, MessageFileCheck::Read);
    EXPECT_EQ(check.badLines, 0);
    EXPECT_TRUE(reports.empty()) << reports.front();

    std::string text;
    ASSERT_EQ(ReadTextFile(path, MaxKeyFileBytes, text), NO_ERROR);
    EXPECT_EQ(text.find('?'), std::string::npos) << "a character the code page lacks";

    const Engine::UpperCaseMap upper = NationalUpperCaseMap();
    std::set<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 255u) << line;
        line = line.substr(0, line.find("//"));
        if (auto eq = line.find('='); eq != std::string::npos) {
            std::string key = line.substr(0, eq);
            key.erase(key.find_last_not_of(" \t") + 1);
            key.erase(0, key.find_first_not_of(" \t"));
            found.insert(std::string(UpperCaseText(upper, key).view()));
        }
    }
    for (std::string_view key : keys)
        EXPECT_TRUE(found.contains(std::string(UpperCaseText(upper, key).view()))) << key;
}

TEST(ShippedLanguages, EveryFileIsCompleteCleanAndFitsItsCodePage) {
    constexpr auto catalogueKeys = KeysOf(MessageKeys);
    for (const Shipped& l : Languages) {
        SCOPED_TRACE(l.folder);
        SetProcessCodePage(l.cp);
        ExpectCompleteAndClean(SourceDir(l.folder) + std::string(MessageFileName), catalogueKeys);
        ExpectCompleteAndClean(SourceDir(l.folder) + std::string(WindowTextFileName),
                               WindowTextKeys);

        const LanguageSettings language = LoadMessageFile(SourceDir(l.folder));
        EXPECT_EQ(language.Text(MessageKey::Title).view(), "Numora");
        EXPECT_EQ(language.national.localMultiplierLetters.size(), 39u);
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
            if (std::string_view(l.folder) == "fr" && row.key == "NameInputLine") continue;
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

// The value that opens text as a guide writes it ("42", "-2.5", "7E-12"), or
// nothing when what follows makes it part of a longer term ("2*90", "5d").
std::optional<std::string> LeadingValue(std::string_view text) {
    auto digit = [&](std::size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
    };
    std::size_t n = text.starts_with('-') ? 1 : 0;
    const std::size_t first = n;
    while (digit(n) || (n < text.size() && text[n] == '.'))
        ++n;
    if (n == first || text.substr(first, n - first) == ".") return std::nullopt;
    if (n < text.size() && text[n] == 'E') {
        std::size_t e = n + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (digit(e)) {
            n = e;
            while (digit(n))
                ++n;
        }
    }
    if (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) ||
                            std::string_view("*/^:(").find(text[n]) != std::string_view::npos))
        return std::nullopt;
    return std::string(text.substr(0, n));
}

struct GuideExample {
    std::string expression; // UTF-8, as the guide writes it
    std::string value;
};

// The examples of a guide that name a value: "`2.5k` is 2500" anywhere, a
// table row "| `7 DIV 2` | 3 |" and an indented "sqrt 2    gives 1.41...".
std::vector<GuideExample> GuideExamples(std::string_view guide, std::string_view is,
                                        std::string_view gives) {
    std::vector<GuideExample> found;
    auto add = [&](std::string_view expression, std::string_view rest) {
        if (auto value = LeadingValue(rest)) {
            std::string e(expression);
            for (std::size_t bar; (bar = e.find("\\|")) != std::string::npos;)
                e.erase(bar, 1); // a table's escaped "|"
            found.push_back({e, *value});
        }
    };
    const std::string sentence = " " + std::string(is) + " ";
    for (std::size_t open = guide.find('`'); open != std::string_view::npos;) {
        const std::size_t close = guide.find('`', open + 1);
        if (close == std::string_view::npos) break;
        if (guide.substr(close + 1).starts_with(sentence))
            add(guide.substr(open + 1, close - open - 1),
                guide.substr(close + 1 + sentence.size()));
        open = guide.find('`', close + 1);
    }
    const std::string block = "   " + std::string(gives) + " ";
    for (std::size_t at = 0; at < guide.size();) {
        std::size_t end = guide.find('\n', at);
        if (end == std::string_view::npos) end = guide.size();
        const std::string_view line = guide.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("| `")) {
            const std::size_t close = line.find("` | ", 3);
            if (close != std::string_view::npos)
                add(line.substr(3, close - 3), line.substr(close + 4));
        } else if (line.starts_with("    ") && line.find(block) != std::string_view::npos) {
            const std::size_t mid = line.find(block);
            std::string_view expression = line.substr(4, mid - 4);
            expression.remove_suffix(expression.size() - expression.find_last_not_of(' ') - 1);
            add(expression, line.substr(mid + block.size()));
        }
    }
    return found;
}

TEST(ShippedLanguages, GuideExampleFormsAreRecognised) {
    const auto examples = GuideExamples("`5d` is 0.5, `2*1:30` is 2*90, `1E$10` is 1E16.\n"
                                        "| `1 << 31` | -2147483648 | sign |\n"
                                        "| `a` | b |\n"
                                        "    sqrt 2        gives 1.41421356237309505\n"
                                        "`.5m` is read as `.5M`, 500000\n",
                                        "is", "gives");
    ASSERT_EQ(examples.size(), 4u);
    EXPECT_EQ(examples[0].expression, "5d");
    EXPECT_EQ(examples[0].value, "0.5");
    EXPECT_EQ(examples[1].expression, "1E$10");
    EXPECT_EQ(examples[1].value, "1E16");
    EXPECT_EQ(examples[2].expression, "1 << 31");
    EXPECT_EQ(examples[2].value, "-2147483648");
    EXPECT_EQ(examples[3].expression, "sqrt 2");
    EXPECT_EQ(examples[3].value, "1.41421356237309505");
}

// Every example of a guide that names a value is what the engine computes
// under that language's message file, local suffixes included.
TEST(ShippedLanguages, GuideExamplesHoldUnderTheirLanguage) {
    for (const Shipped& l : Languages) {
        SCOPED_TRACE(l.folder);
        SetProcessCodePage(l.cp);
        const LanguageSettings language = LoadMessageFile(SourceDir(l.folder));
        // The guide stays UTF-8, as the help window shows it; each expression
        // is typed in the program's code page.
        std::ifstream file(SourceDir(l.folder) + std::string(HelpFileName));
        const std::string guide{std::istreambuf_iterator<char>(file), {}};
        ASSERT_FALSE(guide.empty());

        const auto examples = GuideExamples(guide, l.is, l.gives);
        for (const GuideExample& example : examples) {
            const long double want = std::strtold(example.value.c_str(), nullptr);
            const EvaluateResult result =
                Evaluate(Utf8ToCodePage(example.expression), language.national);
            const auto got = static_cast<long double>(result.value);
            EXPECT_FALSE(result.errorFlag) << example.expression;
            EXPECT_LE(std::fabs(got - want), 5e-18L * std::fabs(want))
                << example.expression << " = " << std::setprecision(20) << want;
        }
        EXPECT_GT(examples.size(), 60u); // the forms still match the guide's wording
    }
    SetProcessCodePage(CP850);
}

// The rows of the key tables in a guide's third section (the keys and the
// mouse), header rows left out.
std::size_t KeyRows(const std::string& guide) {
    std::size_t rows = 0, section = 0, at = 0;
    while (at < guide.size()) {
        std::size_t end = guide.find('\n', at);
        if (end == std::string::npos) end = guide.size();
        const std::string_view line(guide.data() + at, end - at);
        if (line.starts_with("## ")) ++section;
        if (section == 3 && line.starts_with("| ")) ++rows;
        if (section == 3 && line.starts_with("|---")) rows -= 1; // the header above it
        at = end + 1;
    }
    return rows;
}

// Every translation of the guide lists every key the English one does: the
// window's, the input line's, the frame's and the help window's.
TEST(ShippedLanguages, EveryGuideListsEveryKey) {
    auto guide = [](const char* folder) {
        std::ifstream file(SourceDir(folder) + std::string(HelpFileName));
        return std::string{std::istreambuf_iterator<char>(file), {}};
    };
    const std::size_t english = KeyRows(guide("en"));
    EXPECT_GE(english, 25u);
    for (const Shipped& l : Languages)
        EXPECT_EQ(KeyRows(guide(l.folder)), english) << l.folder;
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
        const EvaluateResult r = Evaluate(Utf8ToCodePage(c.input), language.national);
        EXPECT_FALSE(r.errorFlag) << c.input;
        EXPECT_EQ(r.value, c.value) << c.input;
    }
    const EvaluateResult r = Evaluate("1/0", language.national);
    ASSERT_TRUE(r.errorFlag);
    EXPECT_EQ(CodePageToUtf8(language.messageCatalogue[r.errorIndex]), "Невозможно вычислить");
    SetProcessCodePage(CP850);
}

} // namespace
