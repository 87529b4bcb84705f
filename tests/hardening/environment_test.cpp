// SPDX-License-Identifier: GPL-3.0-or-later
// The environment numora-cli starts in, as the window starts in it too: LANG
// values that are paths, wildcards or very long; an executable reached through
// links; language folders that are missing or cannot be read. Copies of the
// real executable run beside fixture folders.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

namespace {

using numora::test::Outcome;

// Runs exe with args and exactly the environment env, for at most 10 seconds.
Outcome RunProgram(const fs::path& exe, const std::vector<std::string>& args,
                   const std::vector<std::string>& env) {
    return numora::test::RunProgram(exe, args, env);
}

// Each folder's MsgError text says which folder was read.
std::string Messages(const std::string& name) {
    return "MsgError = from " + name + "\n";
}

class Environment : public ::testing::Test {
  protected:
    ScratchTree tree;
    fs::path exe = tree / "app/numora-cli";

    void SetUp() override {
        fs::create_directories(exe.parent_path());
        fs::copy_file(NUMORA_CLI, exe);
        tree.Write("app/lang/en/numora.msg", Messages("en"));
        tree.Write("app/lang/de_DE/numora.msg", Messages("de_DE"));
        // Folders the lookup must never reach.
        tree.Write("numora.msg", Messages("outside"));
        tree.Write("app/numora.msg", Messages("exe folder"));
        tree.Write("lang/en/numora.msg", Messages("outside lang"));
    }

    // Which folder's text answered '1/0', or what went wrong.
    std::string Answer(const std::vector<std::string>& env, const fs::path& via = {}) {
        Outcome o = RunProgram(via.empty() ? exe : via, {"--tsv", "1/0"}, env);
        if (o.status != 1) return "status " + std::to_string(o.status) + ": " + o.err;
        std::size_t from = o.out.find("from ");
        return from == std::string::npos ? o.out
                                         : o.out.substr(from + 5, o.out.find('\n') - from - 5);
    }
};

TEST_F(Environment, LangNeverLeadsOutsideTheLanguageFolder) {
    struct Case {
        std::string lang;
        std::string folder;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de_DE"},
        {"..", "en"},
        {".", "en"},
        {"../..", "en"},
        {"../../lang/en", "en"},
        {"de_DE/../../..", "en"},
        {"..\\..\\", "en"},
        {"/", "en"},
        {tree.Root().string(), "en"},
        {std::string(10000, 'x'), "en"},
        {"de_" + std::string(10000, 'D'), "de_DE"},
        {std::string(10000, '/'), "en"},
        {"de_DE\n../..", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang.substr(0, 40));
        EXPECT_EQ(Answer({"LANG=" + c.lang}), c.folder);
    }
}

// A wildcard is no language code: it must not pick whichever folder sorts
// first (here de_DE), so it counts as no LANG at all.
TEST_F(Environment, WildcardsInLangCountAsNoLanguage) {
    for (const char* lang :
         {"*", "?", "??_??", "[a-z]*", "*.*", "d*", "\\*", "*/..", "**", "de_D?"}) {
        SCOPED_TRACE(lang);
        EXPECT_EQ(Answer({std::string("LANG=") + lang}), "en");
    }
}

TEST_F(Environment, AnExecutableReachedThroughLinksFindsItsFolder) {
    // A chain of links, one relative, from a folder with a decoy language folder.
    fs::create_directories(tree / "bin");
    fs::create_symlink(exe, tree / "bin/first");
    fs::create_symlink("first", tree / "bin/numora-cli");
    tree.Write("bin/lang/en/numora.msg", Messages("link folder"));
    EXPECT_EQ(Answer({"LANG=en"}, tree / "bin/numora-cli"), "en");
    fs::create_symlink("../app/numora-cli", tree / "bin/relative");
    EXPECT_EQ(Answer({"LANG=de_DE"}, tree / "bin/relative"), "de_DE");
}

// Root reads every folder whatever its permission bits, so an unreadable
// folder is made of things that cannot be read as one. Without a language
// folder the program answers in the English it carries.
TEST_F(Environment, MissingOrUnreadableLanguageFoldersAnswerInEnglish) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& lang);
        // A pipe passes the folder search as a file; it then reads as empty,
        // so the catalogue's defaults (the key names) answer, as the window
        // shows them, without waiting for a writer.
        bool builtInTexts = false;
    };
    const Case cases[] = {
        {"no lang folder", [](const fs::path& lang) { fs::remove_all(lang); }},
        {"lang is a file",
         [](const fs::path& lang) {
             fs::remove_all(lang);
             std::ofstream(lang) << "x";
         }},
        {"lang is a dangling link",
         [](const fs::path& lang) {
             fs::remove_all(lang);
             fs::create_symlink("nowhere", lang);
         }},
        {"lang is a link to itself",
         [](const fs::path& lang) {
             fs::remove_all(lang);
             fs::create_symlink("lang", lang);
         }},
        {"the language folders are files",
         [](const fs::path& lang) {
             for (const char* f : {"en", "de_DE"}) {
                 fs::remove_all(lang / f);
                 std::ofstream(lang / f) << "x";
             }
         }},
        {"the message files are folders",
         [](const fs::path& lang) {
             for (const char* f : {"en", "de_DE"}) {
                 fs::remove(lang / f / "numora.msg");
                 fs::create_directory(lang / f / "numora.msg");
             }
         }},
        {"the message files are pipes",
         [](const fs::path& lang) {
             for (const char* f : {"en", "de_DE"}) {
                 fs::remove(lang / f / "numora.msg");
                 mkfifo((lang / f / "numora.msg").c_str(), 0600);
             }
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path lang = tree / "app/lang";
        c.spoil(lang);
        Outcome o = RunProgram(exe, {"--tsv", "1/0"}, {"LANG=de_DE"});
        if (c.builtInTexts) {
            EXPECT_EQ(o.status, 1) << o.err;
            EXPECT_EQ(o.out, "error\t6\t1\t /\tMsgError\n");
        } else {
            EXPECT_EQ(o.status, 1) << o.out << o.err;
            EXPECT_EQ(o.out, "error\t6\t1\t /\tCannot compute\n");
            EXPECT_EQ(o.err, "");
        }
        fs::remove_all(lang);
        tree.Write("app/lang/en/numora.msg", Messages("en"));
        tree.Write("app/lang/de_DE/numora.msg", Messages("de_DE"));
    }
}

// Folders and files that cannot be read. Permission bits bind only an
// unprivileged user: this runs as nobody, on the fixture handed over to it.
TEST_F(Environment, PermissionsThatForbidReadingAnswerCleanly) {
    numora::test::RunAsUnprivileged({tree.Root()}, [&] {
        fs::path lang = tree / "app/lang";
        fs::permissions(lang / "en/numora.msg", fs::perms::none);
        fs::permissions(lang / "de_DE", fs::perms::none);
        Outcome o = RunProgram(exe, {"--tsv", "1/0"}, {"LANG=de_DE"});
        fs::permissions(lang / "de_DE", fs::perms::owner_all);
        fs::permissions(lang / "en/numora.msg", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(o.status == 1 || o.status == 2) << o.err;
        EXPECT_EQ(o.out.find("from de_DE"), std::string::npos);
        fs::permissions(lang, fs::perms::none);
        o = RunProgram(exe, {"--tsv", "1/0"}, {"LANG=en"});
        fs::permissions(lang, fs::perms::owner_all);
        EXPECT_EQ(o.status, 1) << o.out << o.err;
        EXPECT_EQ(o.out, "error\t6\t1\t /\tCannot compute\n");
    });
}

} // namespace
