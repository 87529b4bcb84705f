// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/language_dir.h"

#include <cstdlib>
#include <vector>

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
    EXPECT_EQ(folders.ExeDir, Root());
    EXPECT_EQ(folders.Names, (std::vector<std::string>{".hidden", "En", "de", "de_DE", "ru"}));
    EXPECT_TRUE(ListLanguageFolders(Root() + "missing/").Names.empty());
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

TEST(StartupValues, LangEnvIsEmptyWhenUnset) {
    const char* saved = std::getenv("LANG");
    std::string keep = saved ? saved : "";
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(ReadLangEnv(), "de_DE.UTF-8");
    unsetenv("LANG");
    EXPECT_EQ(ReadLangEnv(), "");
    if (saved) setenv("LANG", keep.c_str(), 1);
}

} // namespace
