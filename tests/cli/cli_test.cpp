// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the numora-cli executable as scripts and terminals do: arguments, standard
// input, exit status, and the language folder beside the executable.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

namespace fs = std::filesystem;

namespace {

using numora::test::Outcome;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// Our own folder tree, so that the texts do not depend on the shipped wording.
constexpr std::string_view EnglishMessages = "// test catalogue\n"
                                             "MissingLeftBracket = Missing left bracket\n"
                                             "MissingRightBracket = Missing right bracket\n"
                                             "WrongText = Not understood\n"
                                             "NoOperand = Operand expected\n"
                                             "MissingOperation = Operator expected\n"
                                             "WrongComma = Misplaced comma\n"
                                             "MsgError = Cannot compute\n"
                                             "MsgOverflow = Overflow\n";
constexpr std::string_view GermanMessages = "MsgError = Rechenfehler\r\n"
                                            "MsgOverflow = \xC3\x9C"
                                            "berlauf\r\n"
                                            "MultR = d c m \xC2\xB5 n p f da k M G T P\r\n";
constexpr std::string_view RussianMessages =
    "MsgError = \xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0\n" // Ошибка
    "MultR = \xD0\xB4 \xD1\x81 \xD0\xBC \xD0\xBC\xD0\xBA \xD0\xBD \xD0\xBF \xD1\x84 "
    "\xD0\xB4\xD0\xB0 \xD0\xBA \xD0\x9C \xD0\x93 \xD0\xA2 \xD0\x9F\n"; // д с м мк н п ф да к М Г Т
                                                                       // П

class CliTest : public ::testing::Test {
  protected:
    static inline std::optional<ScratchTree> scratch;
    static inline fs::path root;   // the scratch tree
    static inline fs::path binary; // the copy beside our lang/ folder

    static void SetUpTestSuite() {
        scratch.emplace();
        root = scratch->Root();
        binary = root / "app" / "numora-cli";
        fs::create_directories(binary.parent_path());
        fs::copy_file(NUMORA_CLI, binary);
        WriteFile(root / "app/lang/en/numora.msg", EnglishMessages);
        WriteFile(root / "app/lang/de_DE/numora.msg", GermanMessages);
        WriteFile(root / "app/lang/ru/numora.msg", RussianMessages);
    }
    static void TearDownTestSuite() { scratch.reset(); }

    // Runs exe with args, input on standard input and only the given environment;
    // a given out receives standard output instead of the outcome.
    static Outcome RunExe(const fs::path& exe, std::vector<std::string> args,
                          std::string_view input = {},
                          std::vector<std::string> env = {"LANG=en_US.UTF-8"}, fs::path out = {}) {
        const fs::path in = root / "stdin";
        WriteFile(in, input);
        return numora::test::RunProgram(exe, args, env, 60, {in, out});
    }
    static Outcome Run(std::vector<std::string> args, std::string_view input = {},
                       std::vector<std::string> env = {"LANG=en_US.UTF-8"}) {
        return RunExe(binary, std::move(args), input, std::move(env));
    }
};

std::string HexValue(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%La", v);
    return text;
}

std::string OkLine(std::string_view texts, long double value) {
    return "ok\t" + std::string(texts) + "\t" + HexValue(value) + "\n";
}

// The golden cases of tests/cli/cases/ (README.md there): NAME.in holds one
// expression a line, NAME.out what numora-cli answers.
std::vector<std::string> CaseLines(const char* name) {
    std::ifstream in(fs::path(NUMORA_SOURCE_DIR) / "tests/cli/cases" / name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each expression on its own: one line, and the status that goes with it.
TEST_F(CliTest, TsvAnswersAsTheGoldenCasesSay) {
    const std::vector<std::string> inputs = CaseLines("tsv.in");
    const std::vector<std::string> answers = CaseLines("tsv.out");
    ASSERT_FALSE(inputs.empty());
    ASSERT_EQ(inputs.size(), answers.size()) << "tsv.in and tsv.out differ in length";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Outcome o = Run({"--tsv", inputs[i]});
        EXPECT_EQ(o.out, answers[i] + "\n") << "tsv.in line " << i + 1 << ": " << inputs[i];
        EXPECT_EQ(o.status, answers[i].rfind("ok\t", 0) == 0 ? 0 : 1) << inputs[i];
        EXPECT_EQ(o.err, "") << inputs[i];
    }
}

// The faults, fed on standard input as a script feeds them.
TEST_F(CliTest, ErrorsAnswerAsTheGoldenCasesSay) {
    const fs::path cases = fs::path(NUMORA_SOURCE_DIR) / "tests/cli/cases";
    Outcome o = Run({}, ReadAll(cases / "errors.in"));
    EXPECT_EQ(o.out, ReadAll(cases / "errors.out"));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "");
}

// All expressions at once: the answers in rows, a blank line between two.
TEST_F(CliTest, RowsAnswerAsTheGoldenCasesSay) {
    const std::vector<std::string> inputs = CaseLines("rows.in");
    ASSERT_FALSE(inputs.empty());
    Outcome o = Run(inputs);
    EXPECT_EQ(o.out, ReadAll(fs::path(NUMORA_SOURCE_DIR) / "tests/cli/cases/rows.out"));
    EXPECT_EQ(o.status, 1); // some of them are faulty
    EXPECT_EQ(o.err, "");
}

TEST_F(CliTest, ExitStatusAndOptions) {
    EXPECT_EQ(Run({"--tsv", "1", "2"}).status, 0);
    EXPECT_EQ(Run({"--tsv", "1", "2)", "3"}).status, 1);

    Outcome unknown = Run({"--frobnicate", "1"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("--frobnicate"), std::string::npos);
    EXPECT_EQ(Run({"--check-messages"}).status, 2);

    Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: numora-cli", 0), 0u);
    Outcome version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("Version 1.00 RC4"), std::string::npos);

    // Expressions may start with "-" or "--"; after "--" nothing is an option.
    EXPECT_EQ(Run({"--tsv", "--2"}).out,
              OkLine("2\t2\t10\t2\t2.00000000000000000E+0000\t0:00:02", 2));
    EXPECT_EQ(Run({"--tsv", "--", "--tsv"}).out, "error\t2\t4\t\tNot understood\n");
    // (The prefix minus binds first: (-1):30.)
    EXPECT_EQ(Run({"-1:30", "--tsv"}).out,
              OkLine("-30\tFFFFFFE2\t11111111111111111111111111100010\t37777777742\t"
                     "-3.00000000000000000E+0001\t-0:00:30",
                     -30));
}

TEST_F(CliTest, LiveModeNeedsATerminalAndNoExpressions) {
    struct Case {
        std::vector<std::string> args;
        const char* complaint;
    } cases[] = {
        {{"--live"}, "--live needs a terminal"},
        {{"--live", "1+1"}, "--live takes no expressions"},
        {{"--live", "--tsv"}, "--live and --tsv exclude each other"},
    };
    for (const Case& c : cases) {
        Outcome o = Run(c.args, "1+1\n");
        EXPECT_EQ(o.status, 2) << c.complaint;
        EXPECT_EQ(o.out, "") << c.complaint;
        EXPECT_NE(o.err.find(c.complaint), std::string::npos) << o.err;
    }
    // A pipe is answered as always; --no-live and --no-hint change nothing there.
    EXPECT_EQ(Run({"--no-live", "--no-hint", "--tsv"}, "2\n").out,
              OkLine("2\t2\t10\t2\t2.00000000000000000E+0000\t0:00:02", 2));
}

TEST_F(CliTest, AFailedWriteIsNoSuccess) {
    Outcome o = RunExe(binary, {"--tsv", "1"}, {}, {"LANG=en_US.UTF-8"}, "/dev/full");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("cannot write"), std::string::npos) << o.err;
}

TEST_F(CliTest, LinesOver254CharactersAreRefusedNotCut) {
    std::string longest = "1";
    while (longest.size() < 253)
        longest += "+1";
    longest += " "; // 254 characters: still evaluated
    ASSERT_EQ(longest.size(), 254u);
    Outcome fits = Run({"--tsv", longest});
    EXPECT_EQ(fits.out.rfind("ok\t127\t", 0), 0u) << fits.out;
    EXPECT_EQ(fits.status, 0);

    // Cut to 254 characters this would answer 127; whole, it is no expression.
    std::string over = longest + "1";
    Outcome refused = Run({"--tsv", over});
    EXPECT_EQ(refused.out, "error\t-1\t254\t\tExpression longer than 254 characters\n");
    EXPECT_EQ(refused.status, 1);

    Outcome rows = Run({over});
    EXPECT_EQ(rows.out, over + "\n" + std::string(254, ' ') + "^\n" +
                            "Expression longer than 254 characters\n");

    // Characters count, not bytes: 254 Cyrillic letters are 508 bytes of UTF-8
    // but fit, and reach the engine (which does not understand them).
    std::string cyrillic;
    for (int i = 0; i < 254; ++i)
        cyrillic += "\xD0\xB6"; // ж
    EXPECT_EQ(Run({"--tsv", cyrillic}).out.rfind("error\t2\t", 0), 0u);
    EXPECT_EQ(Run({"--tsv", cyrillic + "\xD0\xB6"}).out.rfind("error\t-1\t254\t", 0), 0u);
}

TEST_F(CliTest, StandardInputIsAnsweredLineByLine) {
    // CR LF and a last line without its end; an empty line is an (empty) expression.
    Outcome o = Run({"--tsv"}, "1+1\r\n2)\n\n3*3");
    EXPECT_EQ(o.out, OkLine("2\t2\t10\t2\t2.00000000000000000E+0000\t0:00:02", 2) +
                         "error\t0\t1\t\tMissing left bracket\n"
                         "error\t3\t0\t\tOperand expected\n" +
                         OkLine("9\t9\t1001\t11\t9.00000000000000000E+0000\t0:00:09", 9));
    EXPECT_EQ(o.status, 1);

    Outcome empty = Run({"--tsv"}, "");
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.status, 0);
}

TEST_F(CliTest, LongStreamsKeepEveryLine) {
    // Enough lines to cross many read and write blocks, and one line longer
    // than a whole read block in the middle.
    std::string input, expected;
    std::string answer = OkLine("7\t7\t111\t7\t7.00000000000000000E+0000\t0:00:07", 7);
    for (int i = 0; i < 50000; ++i) {
        input += "3+4\n";
        expected += answer;
        if (i == 25000) {
            input += std::string(100000, '1') + "\n";
            expected += "error\t-1\t254\t\tExpression longer than 254 characters\n";
        }
    }
    Outcome o = Run({"--tsv"}, input);
    EXPECT_TRUE(o.out == expected) << "answers differ from the input lines";
    EXPECT_EQ(o.status, 1);
}

// At a terminal every answer appears as soon as its line is read, while more
// input is still to come.
TEST_F(CliTest, TerminalOutputIsFlushedPerAnswer) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 1);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, master);
    std::string exe = binary.string(), lang = "LANG=en_US.UTF-8";
    char* argv[] = {exe.data(), nullptr};
    char* envp[] = {lang.data(), nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(slave);

    ASSERT_EQ(write(input[1], "1:30:15\n", 8), 8);
    std::string seen;
    pollfd p{master, POLLIN, 0};
    while (seen.find("Time 1:30:15") == std::string::npos && poll(&p, 1, 10000) > 0) {
        char buffer[256];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_NE(seen.find("Time 1:30:15"), std::string::npos) << seen;
    close(input[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(CliTest, CheckMessagesReportsEveryBadLine) {
    fs::path file = root / "check.msg";
    WriteFile(file, "Title = Pocket calculator\n"
                    "Title =\n"
                    "// a comment\n"
                    "Colour = red\n"
                    "\n"
                    "= x\n"
                    "no equals sign\n");
    Outcome bad = Run({"--check-messages", file.string()});
    EXPECT_EQ(bad.out, "Error in Language file, line 2\n"
                       "Error in Language file, line 4\n"
                       "Error in Language file, line 6\n"
                       "Error in Language file, line 7\n");
    EXPECT_EQ(bad.status, 1);

    WriteFile(file, EnglishMessages);
    Outcome good = Run({"--check-messages=" + file.string()});
    EXPECT_EQ(good.out, "");
    EXPECT_EQ(good.status, 0);

    Outcome missing = Run({"--check-messages", (root / "none.msg").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.msg"), std::string::npos);
}

// Every language folder ships both message files, and the translators' check
// accepts each of them.
TEST_F(CliTest, ShippedMessageFilesPassTheCheck) {
    int folders = 0;
    for (const fs::directory_entry& d :
         fs::directory_iterator(fs::path(NUMORA_SOURCE_DIR) / "lang")) {
        if (!d.is_directory()) continue;
        ++folders;
        for (const char* name : {"numora.msg", "window.msg"}) {
            fs::path file = d.path() / name;
            Outcome o = Run({"--check-messages", file.string()});
            EXPECT_EQ(o.status, 0) << file << "\n" << o.out << o.err;
        }
    }
    EXPECT_GE(folders, 5);
}

TEST_F(CliTest, BadLinesAreReportedOnlyWhenAsked) {
    fs::path dir = root / "verbose";
    fs::create_directories(dir);
    fs::copy_file(NUMORA_CLI, dir / "numora-cli");
    WriteFile(dir / "lang/en/numora.msg", std::string(EnglishMessages) + "Colour = red\n");
    Outcome quiet = RunExe(dir / "numora-cli", {"1)"});
    EXPECT_EQ(quiet.err, "");
    Outcome verbose = RunExe(dir / "numora-cli", {"--verbose-messages", "1)"});
    EXPECT_NE(verbose.err.find("Error in Language file, line 10"), std::string::npos)
        << verbose.err;
    EXPECT_EQ(verbose.out, quiet.out);
    EXPECT_EQ(verbose.out, "1)\n ^\nMissing left bracket\n");
    // The file is read when the first line of the input needs its texts, and
    // for the report even when no line comes.
    Outcome piped = RunExe(dir / "numora-cli", {}, "1)\n1)\n");
    EXPECT_EQ(piped.out, quiet.out + "\n" + quiet.out);
    EXPECT_EQ(piped.err, "");
    Outcome empty = RunExe(dir / "numora-cli", {"--verbose-messages", "--tsv"}, "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_NE(empty.err.find("Error in Language file, line 10"), std::string::npos) << empty.err;
}

TEST_F(CliTest, WithoutALanguageFolderItStops) {
    fs::path dir = root / "bare";
    fs::create_directories(dir);
    fs::copy_file(NUMORA_CLI, dir / "numora-cli");
    // Also when the input is empty and no text would be needed.
    for (const auto& args : {std::vector<std::string>{"1+1"}, {"--tsv"}, {}}) {
        Outcome o = RunExe(dir / "numora-cli", args);
        EXPECT_EQ(o.status, 2) << args.size();
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find("Language directory not found"), std::string::npos) << o.err;
    }
}

TEST_F(CliTest, LanguageFollowsLang) {
    // German texts, with a character outside ASCII, both ways through the code page.
    EXPECT_EQ(Run({"--tsv", "1/0"}, {}, {"LANG=de_DE.UTF-8"}).out,
              "error\t6\t1\t /\tRechenfehler\n");
    EXPECT_EQ(Run({"1E10"}, {}, {"LANG=de_DE.UTF-8"}).out.substr(0, 15), "Dec  \xC3\x9C"
                                                                         "berlauf\n");
    // A key the German file leaves out shows its key name, as in the window:
    // nothing is taken from the English file.
    EXPECT_EQ(Run({"--tsv", "1)"}, {}, {"LANG=de_DE.UTF-8"}).out,
              "error\t0\t1\t\tMissingLeftBracket\n");

    // Russian: Cyrillic code page, local multiplier letters beside the built-in ones.
    std::vector<std::string> ru = {"LANG=ru_RU.UTF-8"};
    EXPECT_EQ(Run({"--tsv", "5\xD0\xBA"}, {}, ru).out.rfind("ok\t5000\t", 0), 0u);    // 5к
    EXPECT_EQ(Run({"--tsv", "2\xD0\x9C"}, {}, ru).out.rfind("ok\t2000000\t", 0), 0u); // 2М
    EXPECT_EQ(Run({"--tsv", "5k"}, {}, ru).out.rfind("ok\t5000\t", 0), 0u);
    EXPECT_EQ(Run({"--tsv", "1/0"}, {}, ru).out,
              "error\t6\t1\t /\t\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0\n");

    // An unknown or missing LANG falls back to English.
    EXPECT_EQ(Run({"--tsv", "1)"}, {}, {"LANG=C.UTF-8"}).out,
              "error\t0\t1\t\tMissing left bracket\n");
    EXPECT_EQ(Run({"--tsv", "1)"}, {}, {}).out, "error\t0\t1\t\tMissing left bracket\n");
}

// The code page is the chosen language's whatever LC_CTYPE says: a German
// text read through the Cyrillic page would lose its umlauts, and 'ü' and
// 'µ' would both become '?', the micro multiplier.
TEST_F(CliTest, TheLanguageAndItsCodePageAreOneChoice) {
    std::vector<std::string> env = {"LC_CTYPE=ru_RU.UTF-8", "LANG=de_DE.UTF-8"};
    EXPECT_EQ(Run({"1E10"}, {}, env).out.substr(0, 15), "Dec  \xC3\x9C"
                                                        "berlauf\n");
    EXPECT_EQ(Run({"--tsv", "2\xC2\xB5"}, {}, env).out.rfind("ok\t0.000002\t", 0), 0u); // 2µ
    EXPECT_EQ(Run({"--tsv", "2\xC3\xBC"}, {}, env).out.rfind("error\t", 0), 0u);        // 2ü

    // The desktop's order: LANGUAGE (first shipped), LC_ALL, LC_MESSAGES, LANG.
    struct Case {
        std::vector<std::string> env;
        const char* error; // the text of '1/0'
    };
    const std::string russian = "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0";
    const Case cases[] = {
        {{"LC_ALL=ru_RU.UTF-8", "LANG=de_DE.UTF-8"}, russian.c_str()},
        {{"LC_MESSAGES=ru_RU.UTF-8", "LANG=de_DE.UTF-8"}, russian.c_str()},
        {{"LANGUAGE=eo:de_AT", "LC_ALL=ru_RU.UTF-8"}, "Rechenfehler"},
        {{"LANGUAGE=eo", "LC_ALL=C", "LANG=de_DE.UTF-8"}, "Cannot compute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.front());
        EXPECT_EQ(Run({"--tsv", "1/0"}, {}, c.env).out,
                  std::string("error\t6\t1\t /\t") + c.error + "\n");
    }
}

TEST_F(CliTest, ALinkedExecutableFindsItsLanguageFolder) {
    fs::path link = root / "bin" / "numora-cli";
    fs::create_directories(link.parent_path());
    fs::create_symlink(binary, link);
    Outcome o = RunExe(link, {"--tsv", "1)"});
    EXPECT_EQ(o.out, "error\t0\t1\t\tMissing left bracket\n");
    EXPECT_EQ(o.status, 1);
}

// The build tree itself: the executable with the shipped lang/ folder beside it.
TEST_F(CliTest, BuildTreeExecutableUsesTheShippedTexts) {
    fs::path shipped = fs::path(NUMORA_CLI).parent_path() / "lang/en/numora.msg";
    ASSERT_TRUE(fs::exists(shipped)) << shipped;
    Outcome o = RunExe(NUMORA_CLI, {"--tsv", "1/0"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out.rfind("error\t6\t1\t /\t", 0), 0u) << o.out;
    EXPECT_EQ(o.out.find("MsgError"), std::string::npos) << "the message file was not loaded";
}

} // namespace
