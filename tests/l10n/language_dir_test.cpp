// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/language_dir.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/os/codepage.h"

#include "temp_tree.h"

namespace {

using LanguageDir = TempTree;

struct LookupCase {
    const char* lang;
    std::vector<const char*> folders;  // below lang/, without the message file
    std::vector<const char*> withFile; // below lang/, holding numora.msg
    const char* expected;              // the folder found, or nullptr
};

TEST_F(LanguageDir, PatternOrderAndFallbacks) {
    const LookupCase cases[] = {
        {"de_DE", {}, {"de_DE", "en"}, "de_DE"},
        {"de_DE", {"de_DE"}, {"en"}, "en"},
        {"de_CH", {}, {"de_DE", "en"}, "de_DE"},     // de_CH, de_CH*, de fail; de_* finds it
        {"de", {}, {"de_DE", "en"}, "de_DE"},        // de*; no third character
        {"ru_RU", {}, {"en_GB"}, "en_GB"},           // en fails, en_* finds it
        {"en_US", {"en_US"}, {"en"}, "en"},          // the English patterns come again
        {"de_CH", {"de_AT"}, {"de_DE", "en"}, "en"}, // only the first match of de_* counts
        {"de", {"de"}, {"de_DE", "en"}, "en"},       // step 1 takes "de", step 2 "de" again
        {"fr_FR", {"fr"}, {}, nullptr},
        // Real LANG values reach the right folder through the same fallbacks.
        {"de_DE.UTF-8", {}, {"de", "en", "ru"}, "de"},
        {"ru_RU.UTF-8", {}, {"de", "en", "ru"}, "ru"},
        {"C.UTF-8", {}, {"de", "en", "ru"}, "en"},
        {"C", {}, {"de", "en", "ru"}, "en"},
        {"POSIX", {}, {"de", "en", "ru"}, "en"},
        {"", {}, {"de", "en", "ru"}, "en"}, // unset: English, not the first folder
        {"", {"en"}, {"de"}, nullptr},
        // A separator never leads the search out of the language folder.
        {"../outside", {}, {"en"}, "en"},
        {"de/../../outside", {}, {"de", "en"}, "en"},
        {"..", {}, {"en"}, "en"},
        {"\\outside", {}, {"en"}, "en"},
    };
    for (const LookupCase& c : cases) {
        TearDown();
        SetUp();
        WriteFile("outside/numora.msg", "Title = outside\n");
        for (const char* f : c.folders)
            MakeDir(std::string("lang/") + f);
        for (const char* f : c.withFile)
            WriteFile(std::string("lang/") + f + "/numora.msg", "");
        std::string dir, listedDir;
        bool found = FindLanguageDir(Root(), c.lang, MessageFileName, dir);
        // A start-up reads the folder once and makes every lookup from that.
        const LanguageFolders folders = ListLanguageFolders(Root());
        EXPECT_EQ(FindLanguageDir(folders, c.lang, MessageFileName, listedDir), found);
        EXPECT_EQ(listedDir, dir) << "LANG=" << c.lang;
        if (c.expected) {
            EXPECT_TRUE(found) << "LANG=" << c.lang;
            EXPECT_EQ(dir, Root() + "lang/" + c.expected + "/") << "LANG=" << c.lang;
        } else {
            EXPECT_FALSE(found) << "LANG=" << c.lang;
            EXPECT_EQ(dir, Root()) << "LANG=" << c.lang;
        }
    }
}

TEST_F(LanguageDir, FilesAreLookedUpSeparately) {
    WriteFile("lang/de_DE/numora.msg", "");
    WriteFile("lang/en/numora.msg", "");
    WriteFile("lang/en/numora.hlp", "");
    std::string msgDir, hlpDir;
    EXPECT_TRUE(FindLanguageDir(Root(), "de_DE", MessageFileName, msgDir));
    EXPECT_TRUE(FindLanguageDir(Root(), "de_DE", HelpFileName, hlpDir));
    EXPECT_EQ(msgDir, Root() + "lang/de_DE/");
    EXPECT_EQ(hlpDir, Root() + "lang/en/");
}

TEST_F(LanguageDir, FileNamedLikeAFolderIsNoLanguage) {
    WriteFile("lang/de_DE", "not a folder");
    WriteFile("lang/en/numora.msg", "");
    std::string dir;
    EXPECT_TRUE(FindLanguageDir(Root(), "de_DE", MessageFileName, dir));
    EXPECT_EQ(dir, Root() + "lang/en/");
    // A folder, not a file, named like the message file is no message file either.
    MakeDir("lang/de_DE2/numora.msg");
    EXPECT_FALSE(TryLanguagePattern(Root(), "de_DE2", MessageFileName, dir));
}

TEST_F(LanguageDir, ListingHoldsTheFoldersInByteOrder) {
    MakeDir("lang/ru");
    MakeDir("lang/de_DE");
    MakeDir("lang/de");
    MakeDir("lang/.hidden");
    MakeDir("lang/En");
    WriteFile("lang/en", "a file");
    const LanguageFolders folders = ListLanguageFolders(Root());
    EXPECT_EQ(folders.exeDir, Root());
    EXPECT_EQ(folders.names, (std::vector<std::string>{".hidden", "En", "de", "de_DE", "ru"}));
    EXPECT_TRUE(ListLanguageFolders(Root() + "missing/").names.empty());
}

TEST(StartupValues, ExePathSplitsAtTheLastSeparatorAndFullStop) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
    };
    const Case cases[] = {
        {"/usr/lib/numora/numora-cli", "/usr/lib/numora/", "numora-cli"},
        {"/opt/v1.2/numora.bin", "/opt/v1.2/", "numora"},
        {"C:\\apps\\numora.v2.exe", "C:\\apps\\", "numora.v2"},
        {"/mixed\\sep/x", "/mixed\\sep/", "x"},
        {"numora", "", "numora"},
    };
    for (const Case& c : cases) {
        std::string dir, name;
        SplitExePath(c.path, dir, name);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
    std::string dir, name;
    ASSERT_TRUE(QueryExeDirAndName(dir, name));
    EXPECT_EQ(name, "numora_l10n_tests");
    EXPECT_EQ(dir.front(), '/');
    EXPECT_EQ(dir.back(), '/');
}

// The locale variables in the desktop's order, over a tree with German (as
// de_DE), Russian and English, and a French folder without a message file.
TEST_F(LanguageDir, TheLocaleVariablesChooseInTheDesktopsOrder) {
    struct Case {
        LocaleVariables locale; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* folder;     // below lang/
        const char* code;       // what the other files are looked up with
        ULONG codePage;
    };
    const Case cases[] = {
        {{}, "en", "", CP850}, // nothing set: English
        {{"", "", "", "de_DE.UTF-8"}, "de_DE", "de_DE.UTF-8", CP850},
        {{"", "", "", "ru_RU.UTF-8"}, "ru", "ru_RU.UTF-8", CP866},
        {{"", "", "", "uk_UA.UTF-8"}, "en", "uk_UA.UTF-8", CP850}, // the page of what is read
        {{"", "", "ru_RU.UTF-8", "de_DE.UTF-8"}, "ru", "ru_RU.UTF-8", CP866},
        {{"", "de_DE.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8"}, "de_DE", "de_DE.UTF-8", CP850},
        {{"", "C", "", "de_DE.UTF-8"}, "en", "C", CP850}, // LC_ALL=C means English
        {{"", "fr_FR.UTF-8", "", "de_DE.UTF-8"}, "en", "fr_FR.UTF-8", CP850},
        // LANGUAGE: the first shipped entry wins, over every other variable.
        {{"ru", "de_DE.UTF-8", "", ""}, "ru", "ru", CP866},
        {{"eo:fr:de", "", "", "ru_RU.UTF-8"}, "de_DE", "de", CP850},
        {{"::de_AT:", "", "", ""}, "de_DE", "de_AT", CP850},
        {{"en:ru", "", "", "ru_RU.UTF-8"}, "en", "en", CP850},
        // None shipped, or only unsafe codes: the other variables decide.
        {{"eo:fr", "", "", "ru_RU.UTF-8"}, "ru", "ru_RU.UTF-8", CP866},
        {{"../de_DE:*", "", "", ""}, "en", "", CP850},
    };
    MakeDir("lang/fr");
    for (const char* f : {"de_DE", "en", "ru"})
        WriteFile(std::string("lang/") + f + "/numora.msg", "");
    for (const Case& c : cases) {
        const LocaleVariables& l = c.locale;
        SCOPED_TRACE("LANGUAGE=" + l.language + " LC_ALL=" + l.lcAll +
                     " LC_MESSAGES=" + l.lcMessages + " LANG=" + l.lang);
        LanguageChoice choice = ChooseLanguage(Root(), l);
        EXPECT_TRUE(choice.found);
        EXPECT_EQ(choice.dir, Root() + "lang/" + c.folder + "/");
        EXPECT_EQ(choice.code, c.code);
        EXPECT_EQ(choice.codePage, c.codePage);
    }
    // No folder at all: not found, and the page of the built-in English texts.
    LanguageChoice none = ChooseLanguage(Root() + "nowhere/", {"ru", "", "", "ru_RU"});
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.codePage, CP850);
}

TEST(StartupValues, LocaleVariablesAreReadByNameInAnyCase) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        unsetenv(n);
    }
    setenv("LANGUAGE", "de:ru", 1);
    setenv("lc_messages", "ru_RU.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    LocaleVariables l = ReadLocaleVariables();
    EXPECT_EQ(l.language, "de:ru");
    EXPECT_EQ(l.lcAll, "");
    EXPECT_EQ(l.lcMessages, "ru_RU.UTF-8");
    EXPECT_EQ(l.lang, "de_DE.UTF-8");
    unsetenv("lc_messages");
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

} // namespace
