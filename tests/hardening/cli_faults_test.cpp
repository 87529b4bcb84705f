// SPDX-License-Identifier: GPL-3.0-or-later
// numora-cli against what a script or an attacker may hand it: lines without
// end, standard output on a full disk, control characters meant for the
// terminal, and message files far past any real size. A copy of the real
// executable runs beside a fixture language folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "tests/support/child_process.h"
#include "tests/support/scratch_tree.h"

namespace {

using numora::test::InputPieces;
using numora::test::Outcome;

struct Launch {
    std::vector<std::string> args;
    InputPieces input{};     // none: standard input is empty
    std::string outFile{};   // not empty: standard output goes to this file
    rlim_t addressSpace = 0; // not 0: the child's address-space limit
};

// The input's pieces in turn, then its end.
InputPieces Pieces(std::vector<std::string> pieces) {
    auto shared = std::make_shared<std::vector<std::string>>(std::move(pieces));
    auto next = std::make_shared<std::size_t>(0);
    return [shared, next]() -> std::string_view {
        return *next < shared->size() ? std::string_view((*shared)[(*next)++]) : std::string_view();
    };
}

// count bytes of c in blocks, without keeping them all at once.
InputPieces Flood(char c, std::size_t count, std::string after) {
    auto block = std::make_shared<std::string>(64 * 1024, c);
    auto left = std::make_shared<std::size_t>(count);
    auto tail = std::make_shared<std::string>(std::move(after));
    auto tailSent = std::make_shared<bool>(false);
    return [=]() -> std::string_view {
        if (*left > 0) {
            std::size_t n = std::min(*left, block->size());
            *left -= n;
            return std::string_view(*block).substr(0, n);
        }
        if (*tailSent) return {};
        *tailSent = true;
        return *tail;
    };
}

constexpr std::string_view Messages = "MsgError = Cannot compute\n"
                                      "WrongText = Not understood\n";
const std::string TooLong = "error\t-1\t254\t\tExpression longer than 254 characters\n";

class CliFaults : public ::testing::Test {
  protected:
    ScratchTree tree;
    fs::path exe = tree / "app/numora-cli";

    void SetUp() override {
        fs::create_directories(exe.parent_path());
        fs::copy_file(NUMORA_CLI, exe);
        tree.Write("app/lang/en/numora.msg", Messages);
    }
    // At most 30 seconds, in the environment of an English terminal alone.
    Outcome Run(Launch launch) {
        return numora::test::RunProgram(exe, launch.args,
                                        std::vector<std::string>{"LANG=en_US.UTF-8"}, 30,
                                        {{}, launch.outFile, launch.input, launch.addressSpace});
    }
};

// What stands in standard output in place of the expression's answer, up to
// the first tab: "ok" or "error".
std::vector<std::string> Kinds(const std::string& tsv) {
    std::vector<std::string> kinds;
    for (std::size_t at = 0; at < tsv.size();) {
        std::size_t end = tsv.find('\n', at);
        kinds.push_back(tsv.substr(at, tsv.find('\t', at) - at));
        at = end == std::string::npos ? tsv.size() : end + 1;
    }
    return kinds;
}

// A line far longer than any expression is refused by one answer and read
// past, whatever it holds, and the lines after it are answered as usual. The
// address-space limit (left out under the sanitizers, whose runtime reserves
// far more) fails the test if the line were kept whole.
TEST_F(CliFaults, EndlessLinesAreReadPastInLittleMemory) {
    rlim_t limit = 0;
#if !defined(__SANITIZE_ADDRESS__)
    limit = 96ul << 20;
#endif
    constexpr std::size_t Huge = 256ul << 20;
    Outcome o = Run({{"--tsv"}, Flood('7', Huge, "\n1+1\n"), {}, limit});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(o.out.substr(0, TooLong.size()), TooLong);
    EXPECT_EQ(Kinds(o.out), (std::vector<std::string>{"error", "ok"})) << o.out.substr(0, 300);

    // NUL bytes, a CR LF in the middle of the flood, and a last line without end.
    o = Run({{"--tsv"},
             Pieces({"2*3\n", std::string(100000, '\0'), "\r\n", std::string(5000, 'x'),
                     "\r\n4\r\n", std::string(300000, '(')}),
             {},
             limit});
    EXPECT_EQ(Kinds(o.out), (std::vector<std::string>{"ok", "error", "error", "ok", "error"}));
    EXPECT_EQ(o.out.find(TooLong), o.out.find('\n') + 1);
}

// Bytes count only as far as they can still be 254 characters: the longest
// line of four-byte characters that fits is evaluated, one more character is
// refused, and the echo of a refused line cut inside a character stays UTF-8.
TEST_F(CliFaults, TheLimitCountsCharactersAtTheEdgeOfTheKeptBytes) {
    std::string emoji = "\xF0\x9F\x98\x80"; // one character the code page lacks: "?"
    std::string fits;
    for (int i = 0; i < 254; ++i)
        fits += emoji;
    Outcome o = Run({{"--tsv"}, Pieces({fits + "\r\n", fits + emoji + "\n", fits + "\xD0\xB6\n"})});
    EXPECT_EQ(Kinds(o.out), (std::vector<std::string>{"error", "error", "error"}));
    EXPECT_EQ(o.out.find("error\t2\t"), 0u) << "254 characters are evaluated: " << o.out;
    EXPECT_EQ(o.out.substr(o.out.find('\n') + 1), TooLong + TooLong);

    // Rows: the echo shows the first 255 characters, the last under the caret.
    std::string accented;
    for (int i = 0; i < 2000; ++i)
        accented += "\xC3\xA9"; // é, in the code page
    o = Run({{}, Pieces({"\x01" + accented + "\n"})});
    std::string echo = "^A";
    for (int i = 0; i < 254; ++i)
        echo += "\xC3\xA9";
    EXPECT_EQ(o.out,
              echo + "\n" + std::string(255, ' ') + "^\nExpression longer than 254 characters\n");
}

// Every way of writing to a full disk is an error said on standard error, with
// status 2, never a silent success.
TEST_F(CliFaults, OutputErrorsAreReportedWithStatusTwo) {
    tree.Write("bad.msg", "no equals sign\n");
    const std::vector<std::vector<std::string>> commands = {
        {"--help"},       {"--version"}, {"--check-messages", (tree / "bad.msg").string()},
        {"--tsv", "1+1"}, {"1/0"},       {"--tsv"}, // standard input
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        Outcome o = Run({args, Pieces({"1\n2\n"}), "/dev/full"});
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find("cannot write to standard output: No space left on device"),
                  std::string::npos)
            << o.err;
    }
}

// Only line ends and (in the echo) tabs reach the terminal as they are; every
// other control character is written in caret notation, and the caret still
// stands under the character the error names.
TEST_F(CliFaults, ControlCharactersNeverReachTheTerminal) {
    tree.Write("app/lang/en/numora.msg", "WrongText = Not\x1B[2J under\x07stood\n"
                                         "MsgError = Cannot\tcompute\n");
    struct Case {
        std::string input, echo, caret;
    };
    const Case cases[] = {
        // The terminal-title sequence of the report that found this.
        {"\x1B]0;X\x07", "^[]0;X^G", "      ^"}, {"1+\x7F", "1+^?", "  ^"},
        {"\x01\x02 3x", "^A^B 3x", "  ^"},       {"1 +\t2x", "1 +\t2x", "   \t ^"},
        {std::string("1+\0", 3), "1+^@", "  ^"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echo);
        Outcome o = Run({{}, Pieces({c.input + "\n"})});
        EXPECT_EQ(o.out, c.echo + "\n" + c.caret + "\nNot^[[2J under^Gstood\n");
    }
    // The same texts in TSV, where a tab would also split a field.
    Outcome tsv = Run({{"--tsv", "\x1B", "1/0"}});
    EXPECT_EQ(tsv.out, "error\t2\t0\t\tNot^[[2J under^Gstood\n"
                       "error\t6\t1\t /\tCannot^Icompute\n");
    // Names quoted in complaints.
    Outcome option = Run({{"--x\x1B]0;X\x07"}});
    EXPECT_NE(option.err.find("unknown option '--x^[]0;X^G'"), std::string::npos) << option.err;
    Outcome file = Run({{"--check-messages", (tree / "no\x1B[31m.msg").string()}});
    EXPECT_NE(file.err.find("no^[[31m.msg"), std::string::npos) << file.err;
    for (const Outcome* each : {&tsv, &option, &file})
        for (char ch : each->out + each->err)
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n' || ch == '\t');
}

// A message file past the cap, even a sparse one of 2 GB that costs no disk,
// is not read: --check-messages says why at once and fails; the calculator
// answers with its built-in texts, as for a file it cannot read.
TEST_F(CliFaults, MessageFilesPastTheCapAreNotRead) {
    for (off_t size : {off_t(64 * 1024 + 1), off_t(2) << 30}) {
        SCOPED_TRACE(size);
        fs::path file = tree / "app/lang/en/numora.msg";
        tree.Write("app/lang/en/numora.msg", "MsgError = from the file\n");
        ASSERT_EQ(truncate(file.c_str(), size), 0);
        Outcome check = Run({{"--check-messages", file.string()}});
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(check.out, "");
        EXPECT_NE(check.err.find("larger than 64 KiB"), std::string::npos) << check.err;
        Outcome answer = Run({{"--tsv", "1/0"}});
        EXPECT_EQ(answer.out, "error\t6\t1\t /\tMsgError\n");
    }
    // At the cap it is read.
    fs::path file = tree / "app/lang/en/numora.msg";
    std::string atCap = "MsgError = from the file\n";
    atCap.resize(64 * 1024, '\n');
    tree.Write("app/lang/en/numora.msg", atCap);
    EXPECT_EQ(Run({{"--check-messages", file.string()}}).status, 0);
    EXPECT_EQ(Run({{"--tsv", "1/0"}}).out, "error\t6\t1\t /\tfrom the file\n");
}

} // namespace
