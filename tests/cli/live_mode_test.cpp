// SPDX-License-Identifier: GPL-3.0-or-later
// Live mode as a person meets it: numora-cli in a tmux pane, typed into key by
// key with send-keys and read back with capture-pane. Every wait is for a
// condition on the screen, with a deadline.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/pane_sessions.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Runs argv (found on PATH) and gives its standard output. A command that
// starts the tmux server gets none: the server would hold the pipe open.
std::string Output(std::vector<std::string> argv, int* status = nullptr, bool capture = true) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (capture) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string out;
    char block[4096];
    ssize_t n;
    while (rc == 0 && (n = read(pipeFds[0], block, sizeof block)) > 0)
        out.append(block, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int st = -1;
    if (rc == 0) waitpid(pid, &st, 0);
    if (status) *status = rc == 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The column where live mode's rows end: after Bin's 32 digits, or at the
// screen's edge when that is nearer.
std::size_t RowEdge(std::size_t width) {
    return std::min<std::size_t>(width, 5 + 32);
}

// A row as live mode draws it: label at the left, text right-aligned in the block.
std::string Row(std::string_view label, std::string_view text, std::size_t width) {
    std::string row(label);
    if (text.empty()) return row.substr(0, row.find(' ')); // capture-pane drops trailing blanks
    row.append(RowEdge(width) - row.size() - text.size(), ' ');
    return row + std::string(text);
}

constexpr const char* Hint = "Ctrl+X d/h/b/o/e/t: copy  f: functions  ?: hint  Ctrl+D: quit";

class LiveModeTest : public ::testing::Test {
  protected:
    static constexpr int Width = 80, Height = 24;
    fs::path dir;

    void SetUp() override {
        char pattern[] = "/tmp/numora-live-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir / "home");
    }
    void TearDown() override {
        EndServer();
        fs::remove_all(dir);
    }

    // tmux on a server of our own, without any configuration file; each pane
    // gets a new one, so that a server on its way out is never reused.
    int server = 0;
    std::string Tmux(std::vector<std::string> args, int* status = nullptr, bool capture = true) {
        std::string socket = (dir / ("tmux" + std::to_string(server))).string();
        args.insert(args.begin(), {"tmux", "-S", socket, "-f", "/dev/null"});
        return Output(std::move(args), status, capture);
    }

    // Ends the tmux server and waits for its panes' programs, which write
    // their histories into dir as they end.
    void EndServer() {
        const std::vector<pid_t> panes =
            numora::test::PanePids(Tmux({"list-panes", "-a", "-F", "#{pane_pid}"}));
        Tmux({"kill-server"});
        EXPECT_TRUE(numora::test::WaitForSessionsToEnd(panes)) << "a pane's program lives on";
    }

    // A pane running a shell command line, with the environment of a fresh
    // user; inTmux keeps tmux's TMUX variable, as a shell in tmux has it.
    void StartPane(const std::string& command, int width = Width, bool inTmux = false) {
        std::string env = "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=" + (dir / "home").string() +
                          " XDG_STATE_HOME=" + (dir / "state").string() +
                          " INPUTRC=/dev/null TERM=tmux-256color " +
                          (inTmux ? "TMUX=\"$TMUX\" " : "");
        int status = -1;
        ++server;
        Tmux({"new-session", "-d", "-s", "live", "-x", std::to_string(width), "-y",
              std::to_string(Height), env + "sh -c '" + command + "; sleep 600'"},
             &status, false);
        ASSERT_EQ(status, 0);
        Tmux({"set-option", "-g", "set-clipboard", "on"});
    }
    void StartLive(const std::string& options = {}) {
        StartPane(std::string(NUMORA_CLI) + " " + options);
        WaitForScreen([](const std::vector<std::string>& s) { return s[0] == ">"; }, "the prompt");
    }

    std::vector<std::string> Screen() {
        std::vector<std::string> lines = Lines(Tmux({"capture-pane", "-p", "-t", "live"}));
        lines.resize(Height);
        return lines;
    }
    std::string ScreenText() {
        std::string text;
        for (const std::string& line : Screen())
            text += line + "\n";
        return text;
    }

    // Waits until the screen satisfies done, at most 10 s (a slow CI machine).
    void WaitForScreen(const std::function<bool(const std::vector<std::string>&)>& done,
                       const std::string& what) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done(Screen())) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "screen never showed " << what << ":\n" << ScreenText();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void WaitForFile(const fs::path& p) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(p) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(p)) << p << "\n" << ScreenText();
    }

    void Keys(std::vector<std::string> keys) {
        keys.insert(keys.begin(), {"send-keys", "-t", "live"});
        Tmux(std::move(keys));
    }
    // Types text key by key, literally.
    void Type(std::string_view text) {
        // A lone ";" would end tmux's command.
        for (char c : text)
            Keys({"-l", c == ';' ? std::string("\\;") : std::string(1, c)});
    }

    // The screen with the input line at top and these six rows (empty text:
    // blank) right below its status line.
    // vi mode is on: Escape, 0 to the start of the line, x deletes a character.
    void ExpectViKeys() {
        WaitForScreen([](const auto& s) { return s[0] == ">"; }, "the prompt");
        Type("12+3");
        WaitForRows("12+3", {"15", "F", "1111", "17", "1.50000000000000000E+0001", "0:00:15"});
        Keys({"Escape"});
        Type("0x");
        WaitForRows("2+3", {"5", "5", "101", "5", "5.00000000000000000E+0000", "0:00:05"});
    }

    void WaitForRows(const std::string& input, const std::vector<std::string>& texts,
                     std::size_t top = 0, std::size_t width = Width) {
        const char* labels[] = {"Dec  ", "Hex  ", "Bin  ", "Oct  ", "Exp  ", "Time "};
        WaitForScreen(
            [&](const std::vector<std::string>& s) {
                if (s[top] != (input.empty() ? ">" : "> " + input)) return false;
                for (std::size_t i = 0; i < 6; ++i)
                    if (s[top + 2 + i] != Row(labels[i], texts[i], width)) return false;
                return true;
            },
            "'" + input + "' with its rows");
    }
};

TEST_F(LiveModeTest, RowsFollowEveryPrefixOfTheLine) {
    StartLive();
    struct Prefix {
        std::string text;
        std::vector<std::string> rows;
    } prefixes[] = {
        {"1", {"1", "1", "1", "1", "1.00000000000000000E+0000", "0:00:01"}},
        {"1:", {"", "", "", "", "", ""}}, // no value: the rows are blank
        {"1:3", {"63", "3F", "111111", "77", "6.30000000000000000E+0001", "0:01:03"}},
        {"1:30", {"90", "5A", "1011010", "132", "9.00000000000000000E+0001", "0:01:30"}},
        {"1:30:", {"", "", "", "", "", ""}},
        {"1:30:1",
         {"5401", "1519", "1010100011001", "12431", "5.40100000000000000E+0003", "1:30:01"}},
        {"1:30:15",
         {"5415", "1527", "1010100100111", "12447", "5.41500000000000000E+0003", "1:30:15"}},
    };
    for (const Prefix& p : prefixes) {
        Type(p.text.substr(p.text.size() - 1));
        WaitForRows(p.text, p.rows);
    }
    // readline's editing changes the line as typing does.
    Keys({"BSpace", "BSpace", "BSpace"});
    WaitForRows("1:30", {"90", "5A", "1011010", "132", "9.00000000000000000E+0001", "0:01:30"});
}

TEST_F(LiveModeTest, ReadlineKeysAndTheUsersInputrcApply) {
    // Emacs keys by default: Alt+B goes back a word, Alt+D deletes the next one.
    StartLive();
    Type("1+22");
    WaitForRows("1+22", {"23", "17", "10111", "27", "2.30000000000000000E+0001", "0:00:23"});
    Keys({"M-b", "M-d"});
    WaitForRows("1+", {"", "", "", "", "", ""});
    Type("5");
    WaitForRows("1+5", {"6", "6", "110", "6", "6.00000000000000000E+0000", "0:00:06"});
    EndServer();

    // vi keys from ~/.inputrc: Escape, 0 to the start, x deletes a character.
    std::ofstream(dir / "inputrc") << "set editing-mode vi\n";
    StartPane("INPUTRC=" + (dir / "inputrc").string() + " " + NUMORA_CLI);
    ExpectViKeys();
}

TEST_F(LiveModeTest, TildeInTheInputrcNameIsTheUsersHome) {
    // readline expands "~name" by the password database, which the program
    // linked with a static C library reads itself: ~name/../../dir/inputrc
    // must reach the file, or the keys stay Emacs keys.
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    std::string up;
    for (const fs::path& part : fs::path(me->pw_dir).relative_path())
        if (!part.empty()) up += "/..";
    std::ofstream(dir / "inputrc") << "set editing-mode vi\n";
    StartPane("INPUTRC=\"~" + std::string(me->pw_name) + up + (dir / "inputrc").string() + "\" " +
              NUMORA_CLI);
    ExpectViKeys();
}

TEST_F(LiveModeTest, EnterKeepsAFaultyLineWithItsCaretAndMessage) {
    StartLive();
    Type("12/0+1");
    WaitForRows("12/0+1", {"", "", "", "", "", ""});
    EXPECT_EQ(Screen()[1], "") << "no message before Enter";
    // A copy key shows the reason, as the window's buttons do.
    Keys({"C-x", "d"});
    WaitForScreen([](const auto& s) { return s[1] == "    ^ Cannot compute /"; }, "the reason");
    Keys({"Enter"});
    // The line, the caret under the "/" with the engine's message and
    // operation beside it stay in the scrollback, as in bc or python; a new
    // line starts below.
    WaitForScreen(
        [](const auto& s) {
            return s[0] == "> 12/0+1" && s[1] == "    ^ Cannot compute /" && s[2] == "" &&
                   s[3] == ">";
        },
        "the kept fault and a new prompt");
    WaitForRows("", {"", "", "", "", "", ""}, 3);
    // Up brings it back to be mended.
    Keys({"Up"});
    WaitForRows("12/0+1", {"", "", "", "", "", ""}, 3);
    Keys({"Left", "Left", "Left"});
    Type("2");
    WaitForRows("12/20+1", {"1.6", "2", "10", "2", "1.60000000000000000E+0000", "0:00:01.6"}, 3);
    // Enter on an empty or blank line keeps nothing: the line stays where it is.
    Keys({"End", "C-u"});
    Keys({"Enter"});
    Type("  ");
    Keys({"Enter"});
    Type("5");
    WaitForRows("  5", {"5", "5", "101", "5", "5.00000000000000000E+0000", "0:00:05"}, 3);
}

TEST_F(LiveModeTest, TextsAndSuffixesOfTheChosenLanguage) {
    // Russian: a local suffix typed in Cyrillic, the overflow text right-aligned
    // by its characters (not its bytes), the message on Enter.
    StartPane(std::string("LANG=ru_RU.UTF-8 ") + NUMORA_CLI);
    WaitForScreen([](const auto& s) { return s[0] == ">"; }, "the prompt");
    Type("2");
    Keys({"-l", "\xd0\xba"}); // к, kilo
    WaitForRows("2\xd0\xba",
                {"2000", "7D0", "11111010000", "3720", "2.00000000000000000E+0003", "0:33:20"});
    Keys({"C-u"});
    const std::string overflow = "\xd0\x9f\xd0\xb5\xd1\x80\xd0\xb5\xd0\xbf\xd0\xbe\xd0\xbb"
                                 "\xd0\xbd\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5"; // Переполнение
    Type("1E10");
    WaitForScreen(
        [&](const auto& s) {
            return s[0] == "> 1E10" &&
                   s[2] == "Dec" + std::string(RowEdge(Width) - 3 - 12, ' ') + overflow;
        },
        "the overflow text");
    Keys({"C-u"});
    Type("1/0");
    Keys({"C-x", "d"});
    WaitForScreen(
        [](const auto& s) {
            return s[1] == "   ^ \xd0\x9d\xd0\xb5\xd0\xb2\xd0\xbe\xd0\xb7\xd0\xbc\xd0\xbe"
                           "\xd0\xb6\xd0\xbd\xd0\xbe \xd0\xb2\xd1\x8b\xd1\x87\xd0\xb8"
                           "\xd1\x81\xd0\xbb\xd0\xb8\xd1\x82\xd1\x8c /"; // Невозможно вычислить /
        },
        "the Russian message");
}

TEST_F(LiveModeTest, EnterKeepsTheLineAndItsRowsInTheScrollback) {
    StartLive();
    Type("255");
    WaitForRows("255", {"255", "FF", "11111111", "377", "2.55000000000000000E+0002", "0:04:15"});
    Keys({"Enter"});
    WaitForScreen(
        [](const auto& s) {
            return s[0] == "> 255" && s[1] == "Dec  255" && s[2] == "Hex  FF" &&
                   s[3] == "Bin  11111111" && s[4] == "Oct  377" &&
                   s[5] == "Exp  2.55000000000000000E+0002" && s[6] == "Time 0:04:15" &&
                   s[7] == "" && s[8] == ">";
        },
        "the kept answer and a new prompt");
    WaitForRows("", {"", "", "", "", "", ""}, 8);

    // A line wider than the screen scrolls sideways while it is edited; the
    // scrollback keeps all of it.
    std::string wide;
    for (int i = 0; i < 45; ++i)
        wide += "1+";
    wide += "1";
    Type(wide);
    Keys({"Enter"});
    const std::string shown = "> " + wide;
    WaitForScreen(
        [&](const auto& s) {
            for (std::size_t i = 0; i + 2 < s.size(); ++i)
                if (s[i] == shown.substr(0, Width) && s[i + 1] == shown.substr(Width) &&
                    s[i + 2] == "Dec  46")
                    return true;
            return false;
        },
        "the whole wide line");
}

TEST_F(LiveModeTest, HistoryIsKeptBetweenRuns) {
    fs::path done = dir / "first-run-done", history = dir / "state/numora/history";
    StartPane(std::string(NUMORA_CLI) + "; touch " + done.string() + "; clear; " + NUMORA_CLI);
    WaitForScreen([](const auto& s) { return s[0] == ">"; }, "the prompt");
    for (std::string_view line : {"2+3", "7*6", "2+3"}) {
        Type(line);
        Keys({"Enter"});
    }
    // Each Enter writes the file; the repeated line is kept once, as the newest.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadFile(history) != "7*6\n2+3\n" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(history), "7*6\n2+3\n");
    Keys({"C-d"});
    WaitForFile(done);
    WaitForScreen([](const auto& s) { return s[0] == ">"; }, "the second run's prompt");
    // Up brings back the newest line, then the one before.
    Keys({"Up"});
    WaitForScreen([](const auto& s) { return s[0] == "> 2+3" && s[2] == Row("Dec  ", "5", Width); },
                  "the newest line from the history");
    Keys({"Up"});
    WaitForScreen(
        [](const auto& s) { return s[0] == "> 7*6" && s[2] == Row("Dec  ", "42", Width); },
        "the older line");
}

// A pipe where the history should be: live mode neither waits for a writer
// nor replaces it; it says so once and answers as ever.
TEST_F(LiveModeTest, APipeAtTheHistorysPlaceIsLeftAloneAndSaidOnce) {
    const fs::path history = dir / "state/numora/history";
    fs::create_directories(history.parent_path());
    ASSERT_EQ(mkfifo(history.c_str(), 0600), 0);
    StartLive();
    WaitForScreen([](const auto& s) { return s[1].starts_with("The history is not saved: "); },
                  "why the history is not saved");
    Type("1+2");
    WaitForScreen([](const auto& s) { return s[2] == Row("Dec  ", "3", Width); }, "the answer");
    Keys({"Enter"});
    Type("4");
    WaitForScreen(
        [](const auto& s) {
            for (std::size_t i = 0; i + 1 < s.size(); ++i)
                if (s[i] == "> 4") return !s[i + 1].starts_with("The history");
            return false;
        },
        "the next line, with nothing more said");
    EXPECT_EQ(fs::status(history).type(), fs::file_type::fifo);
}

// Two live sessions entering lines at the same time, as fast as tmux types
// them: every line of both is in the history afterwards, each session's in
// its order (they merge into the file under its lock).
TEST_F(LiveModeTest, TwoSessionsWritingHistoryAtOnceLoseNothing) {
    constexpr int Each = 300, Batch = 20;
    const fs::path history = dir / "state/numora/history";
    StartLive();
    int status = -1;
    Tmux({"new-window", "-d", "-t", "live",
          "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=" + (dir / "home").string() +
              " XDG_STATE_HOME=" + (dir / "state").string() +
              " INPUTRC=/dev/null TERM=tmux-256color " + NUMORA_CLI + "; sleep 600"},
         &status);
    ASSERT_EQ(status, 0);
    auto prompt = [&](const char* pane) {
        const std::vector<std::string> screen = Lines(Tmux({"capture-pane", "-p", "-t", pane}));
        return !screen.empty() && screen[0] == ">";
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(prompt("live:0") && prompt("live:1")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(prompt("live:0") && prompt("live:1"));

    // Batches of lines typed into one session and then the other, without
    // waiting: both sessions save at the same time throughout.
    for (int start = 0; start < Each; start += Batch) {
        for (int session = 0; session < 2; ++session) {
            std::vector<std::string> keys = {"send-keys", "-t", "live:" + std::to_string(session)};
            for (int i = start; i < start + Batch; ++i) {
                keys.push_back(std::to_string(1000 * (session + 1)) + "+" + std::to_string(i));
                keys.push_back("Enter");
            }
            Tmux(std::move(keys));
        }
    }
    auto saved = [&] { return Lines(ReadFile(history)); };
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (saved().size() < 2 * Each && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<std::string> lines = saved();
    EXPECT_EQ(lines.size(), std::size_t{2 * Each}) << "kept of " << 2 * Each;
    for (int session = 0; session < 2; ++session) {
        const std::string prefix = std::to_string(1000 * (session + 1)) + "+";
        int next = 0;
        for (const std::string& line : lines) {
            if (line.starts_with(prefix)) {
                EXPECT_EQ(line, prefix + std::to_string(next++));
            }
        }
        EXPECT_EQ(next, Each) << prefix;
    }
}

TEST_F(LiveModeTest, AResizeAndCtrlLRedraw) {
    StartLive();
    const std::vector<std::string> rows = {
        "5415", "1527", "1010100100111", "12447", "5.41500000000000000E+0003", "1:30:15"};
    Type("1:30:15");
    WaitForRows("1:30:15", rows);
    Tmux({"resize-window", "-t", "live", "-x", "50", "-y", std::to_string(Height)});
    WaitForRows("1:30:15", rows, 0, 50);
    // After Enter the line stands lower; Ctrl+L clears the screen and draws
    // the new line and its rows at the top.
    Keys({"Enter"});
    Type("255");
    WaitForRows("255", {"255", "FF", "11111111", "377", "2.55000000000000000E+0002", "0:04:15"}, 8,
                50);
    Keys({"C-l"});
    WaitForRows("255", {"255", "FF", "11111111", "377", "2.55000000000000000E+0002", "0:04:15"}, 0,
                50);
}

TEST_F(LiveModeTest, CtrlXCopiesARowInItsClipboardFormAndSaysHow) {
    // Inside tmux the text goes into its paste buffer, whatever set-clipboard
    // says; outside (no TMUX variable) it is sent to the terminal, and with
    // set-clipboard on tmux takes that request too.
    struct Case {
        bool inTmux;
        const char* setClipboard;
        const char* how;
    } cases[] = {
        {true, "external", "copied to tmux's paste buffer"},
        {true, "on", "copied to tmux's paste buffer"},
        {false, "on", "sent to the terminal's clipboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setClipboard) + (c.inTmux ? " in tmux" : " outside"));
        StartPane(NUMORA_CLI, Width, c.inTmux);
        Tmux({"set-option", "-g", "set-clipboard", c.setClipboard});
        WaitForScreen([](const auto& s) { return s[0] == ">"; }, "the prompt");
        Type("1:30:15");
        WaitForRows("1:30:15", {"5415", "1527", "1010100100111", "12447",
                                "5.41500000000000000E+0003", "1:30:15"});
        const std::string how = c.how;
        for (auto [key, form] :
             {std::pair{"h", "0x1527"}, {"b", "01010100100111b"}, {"t", "1:30:15"}}) {
            Keys({"C-x", key});
            std::string label = key == std::string("h")   ? "Hex "
                                : key == std::string("b") ? "Bin "
                                                          : "Time ";
            WaitForScreen([&](const auto& s) { return s[1] == label + form + " " + how; },
                          "the confirmation of " + label + form);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (Tmux({"show-buffer"}) != form && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(Tmux({"show-buffer"}), form);
        }
        // A row that shows the overflow text has nothing to copy.
        Keys({"C-u"});
        Type("1E10");
        Keys({"C-x", "h"});
        WaitForScreen([](const auto& s) { return s[1] == "Nothing copied: Hex is Out of range"; },
                      "the refusal");
        EXPECT_EQ(Tmux({"show-buffer"}), "1:30:15");
        EndServer();
    }
}

TEST_F(LiveModeTest, PastedLinesAreAnsweredOneByOne) {
    // With bracketed paste (-p) the text comes marked as a paste; without it
    // (GNU screen, a terminal that lacks it) it comes as keys. Either way
    // each line is answered as if typed and entered, in order, and a line
    // without a value no longer takes the next one into it.
    for (bool bracketed : {true, false}) {
        SCOPED_TRACE(bracketed ? "bracketed paste" : "plain paste");
        StartLive();
        Tmux({"set-buffer", "1/0\n0xFF\n\n2+2\nsqrt\t4\n3*"});
        std::vector<std::string> paste = {"paste-buffer", "-t", "live"};
        if (bracketed) paste.push_back("-p");
        Tmux(paste);
        const std::vector<std::string> expected = {"> 1/0",
                                                   "   ^ Cannot compute /",
                                                   "",
                                                   "> 0xFF",
                                                   "Dec  255",
                                                   "Hex  FF",
                                                   "Bin  11111111",
                                                   "Oct  377",
                                                   "Exp  2.55000000000000000E+0002",
                                                   "Time 0:04:15",
                                                   "",
                                                   "> 2+2",
                                                   "Dec  4",
                                                   "Hex  4",
                                                   "Bin  100",
                                                   "Oct  4",
                                                   "Exp  4.00000000000000000E+0000",
                                                   "Time 0:00:04",
                                                   "",
                                                   "> sqrt 4",
                                                   "Dec  2",
                                                   "Hex  2",
                                                   "Bin  10",
                                                   "Oct  2",
                                                   "Exp  2.00000000000000000E+0000",
                                                   "Time 0:00:02",
                                                   ""};
        // The last part, without a line end, stays on the line to be edited.
        auto done = [&] {
            std::vector<std::string> all =
                Lines(Tmux({"capture-pane", "-p", "-S", "-100", "-t", "live"}));
            for (std::size_t i = 0; i + expected.size() < all.size(); ++i) {
                if (!std::equal(expected.begin(), expected.end(), all.begin() + i)) continue;
                return all[i + expected.size()] == "> 3*";
            }
            return false;
        };
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(done()) << Tmux({"capture-pane", "-p", "-S", "-100", "-t", "live"});
        Type("3");
        Keys({"Enter"});
        Keys({"Up", "Up"});
        // Each line went into the history as it was entered (the tab as a
        // blank): the line being edited, the lowest prompt, is the one before.
        auto recalled = [](const std::vector<std::string>& s) {
            for (auto line = s.rbegin(); line != s.rend(); ++line)
                if (line->starts_with(">")) return *line == "> sqrt 4";
            return false;
        };
        WaitForScreen(recalled, "the pasted line from the history");
        EndServer();
    }
}

TEST_F(LiveModeTest, TabCompletesTheNamesOfFunctions) {
    StartLive();
    // Case as typed; the common part of several candidates first.
    Type("sq");
    Keys({"Tab"});
    WaitForScreen([](const auto& s) { return s[0] == "> sqr"; }, "the common part");
    Type("t");
    Keys({"Tab"});
    Type("4");
    WaitForRows("sqrt 4", {"2", "2", "10", "2", "2.00000000000000000E+0000", "0:00:02"});
    Keys({"C-u"});
    Type("2*SI");
    Keys({"Tab"});
    WaitForScreen([](const auto& s) { return s[0] == "> 2*SI"; }, "no change: SIGN, SIN, SINH");
    // A second Tab lists the candidates in the status line, not over the rows.
    Keys({"Tab"});
    WaitForScreen([](const auto& s) { return s[1] == "SIGN  SIN  SINH" && s[2] == "Dec"; },
                  "the candidates");
    // Letters of a number are not a name; a Tab never becomes a raw tab.
    for (const char* number : {"0FF", "1E", "$A", "2.5E"}) {
        Keys({"C-u"});
        Type(number);
        Keys({"Tab"});
        Type("1");
        std::string line = std::string("> ") + number + "1";
        WaitForScreen([&](const auto& s) { return s[0] == line; }, line);
    }
}

TEST_F(LiveModeTest, AltDotInsertsTheLastAnswer) {
    StartLive();
    Type("6*7");
    Keys({"Enter"});
    Type("1+");
    Keys({"M-."});
    WaitForRows("1+42", {"43", "2B", "101011", "53", "4.30000000000000000E+0001", "0:00:43"}, 8);
    Keys({"Enter"});
    // Ctrl+X . as well; a Dec row beyond its range gives the Exp text, which
    // reads back as the same value.
    Type("1E10");
    Keys({"Enter"});
    Keys({"C-x", "."});
    Type("/1E9");
    auto found = [](const std::vector<std::string>& s) {
        for (std::size_t i = 0; i + 2 < s.size(); ++i)
            if (s[i] == "> 1.00000000000000000E+0010/1E9" && s[i + 2] == Row("Dec  ", "10", Width))
                return true;
        return false;
    };
    WaitForScreen(found, "the last answer in its Exp form");
}

TEST_F(LiveModeTest, CtrlXFListsTheFunctionsAboveTheLine) {
    StartLive();
    Type("2+");
    Keys({"C-x", "f"});
    auto listed = [](const std::vector<std::string>& s) {
        for (std::size_t i = 0; i + 3 < s.size(); ++i)
            if (s[i] == "if       3  if(a, b, c): b when a is not 0, else c" && s[i + 1] == "" &&
                s[i + 2] == "> 2+")
                return true;
        return false;
    };
    WaitForScreen(listed, "the list, then the line");
    Type("1");
    WaitForScreen(
        [](const auto& s) {
            for (const std::string& line : s)
                if (line == "> 2+1") return true;
            return false;
        },
        "the line still edited");
    EXPECT_NE(
        Tmux({"capture-pane", "-p", "-S", "-100", "-t", "live"}).find("sqrt     1  square root\n"),
        std::string::npos);
}

TEST_F(LiveModeTest, RecalledLinesShowTheirUnseenCharactersVisibly) {
    // A C1 control would start an escape sequence in many terminals, a
    // right-to-left override would turn the line around.
    fs::create_directories(dir / "state/numora");
    std::ofstream(dir / "state/numora/history") << "1+\xc2\x9b"
                                                   "2\n\xe2\x80\xae"
                                                   "3+4\n";
    StartLive();
    Keys({"Up"});
    WaitForRows("<U+202E>3+4", {"", "", "", "", "", ""});
    Keys({"Up"});
    WaitForRows("1+M-^[2", {"", "", "", "", "", ""});
    // The cursor stands at the same character of the line as shown.
    Keys({"Left"});
    Type("0");
    WaitForRows("1+M-^[02", {"", "", "", "", "", ""});
}

TEST_F(LiveModeTest, ATerminfoEntryThatCannotBeUsedGivesLineByLineAnswers) {
    // An entry whose cursor moves take a string: terminfo would read a
    // number as a pointer.
    fs::path source = dir / "bad.src";
    std::ofstream(source) << "numora-bad|tmux moving up by a string,\n"
                             "\tcuu=\\E[%p1%sA, use=tmux-256color,\n";
    int status = -1;
    Output({"tic", "-x", "-o", (dir / "terminfo").string(), source.string()}, &status);
    ASSERT_EQ(status, 0);
    StartPane("TERMINFO=" + (dir / "terminfo").string() + " TERM=numora-bad " + NUMORA_CLI);
    Type("2+2\n");
    WaitForScreen(
        [](const auto& s) { return s[0] == "2+2" && s[1] == "Dec  4" && s[6] == "Time 0:00:04"; },
        "row mode's answer");
}

TEST_F(LiveModeTest, NarrowingTheTerminalLeavesNoCopiesOfTheRows) {
    StartLive();
    // The line near the bottom, so that a rewrapped area would push lines
    // into the scrollback.
    for (const char* line : {"1", "2"}) {
        Type(line);
        Keys({"Enter"});
    }
    Type("1:30:15");
    WaitForScreen(
        [](const auto& s) {
            return std::find(s.begin(), s.end(), Row("Time ", "1:30:15", Width)) != s.end();
        },
        "the rows");
    // A window dragged narrower: size after size, some faster than a redraw.
    for (int width : {79, 78, 77, 70, 60, 50, 45, 40}) {
        Tmux({"resize-window", "-t", "live", "-x", std::to_string(width), "-y",
              std::to_string(Height)});
        if (width % 2 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    auto settled = [&] {
        std::vector<std::string> all =
            Lines(Tmux({"capture-pane", "-p", "-S", "-200", "-t", "live"}));
        int lines = 0, decs = 0;
        for (const std::string& line : all) {
            lines += line == "> 1:30:15";
            decs += line.starts_with("Dec");
        }
        // The two entered answers and the rows under the line, once each.
        return lines == 1 && decs == 3 &&
               std::find(all.begin(), all.end(), Row("Dec  ", "5415", 40)) != all.end();
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!settled() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(settled()) << Tmux({"capture-pane", "-p", "-S", "-200", "-t", "live"});
}

TEST_F(LiveModeTest, LeavingRestoresTheTerminal) {
    for (const char* key : {"C-c", "C-d"}) {
        SCOPED_TRACE(key);
        fs::path before = dir / "before", after = dir / "after";
        fs::remove(before), fs::remove(after);
        // The shell outlives Ctrl+C, as an interactive one does; the settings
        // after are complete once the file has its name.
        StartPane("trap : INT; stty -g > " + before.string() + "; " + NUMORA_CLI + "; echo $? > " +
                  (dir / "status").string() + "; stty -g > " + after.string() + ".part; mv " +
                  after.string() + ".part " + after.string());
        WaitForScreen([](const auto& s) { return s[0] == ">"; }, "the prompt");
        Type("1+");
        WaitForRows("1+", {"", "", "", "", "", ""});
        if (std::string(key) == "C-d") Keys({"C-u"}); // Ctrl+D leaves on an empty line
        Keys({key});
        WaitForFile(after);
        EXPECT_EQ(ReadFile(before), ReadFile(after));
        EXPECT_NE(ReadFile(before), "");
        EXPECT_EQ(ReadFile(dir / "status"), "0\n");
        // The rows are gone; the line stays.
        std::vector<std::string> s = Screen();
        EXPECT_EQ(s[0], std::string(key) == "C-d" ? ">" : "> 1+");
        EXPECT_EQ(s[2], "");
        EndServer();
    }
}

TEST_F(LiveModeTest, CtrlZStopsAndFgComesBack) {
    // An interactive shell with job control, as a user has.
    StartPane("PS1=\\$\\  exec bash --norc --noprofile -i");
    WaitForScreen([](const auto& s) { return s[0] == "$"; }, "the shell");
    Type("stty -g > " + (dir / "before").string() + "; clear; " + NUMORA_CLI + "\n");
    WaitForScreen([](const auto& s) { return s[0] == ">"; }, "the prompt");
    Type("6*7");
    WaitForRows("6*7", {"42", "2A", "101010", "52", "4.20000000000000000E+0001", "0:00:42"});
    Keys({"C-z"});
    auto stopped = [](const auto& s) {
        for (const std::string& line : s)
            if (line.find("Stopped") != std::string::npos) return true;
        return false;
    };
    WaitForScreen(stopped, "the stopped job");
    // The shell has the terminal as it was.
    Type("stty -g > " + (dir / "stopped").string() + "; clear; fg\n");
    // Below the command line that fg echoes.
    WaitForRows("6*7", {"42", "2A", "101010", "52", "4.20000000000000000E+0001", "0:00:42"}, 1);
    EXPECT_EQ(ReadFile(dir / "stopped"), ReadFile(dir / "before"));
    Type("1");
    WaitForRows("6*71", {"426", "1AA", "110101010", "652", "4.26000000000000000E+0002", "0:07:06"},
                1);
}

TEST_F(LiveModeTest, TheHintHidesOnAKeyAndWithAnOption) {
    StartLive();
    auto hintShown = [](const auto& s) { return s[8] == Hint; };
    WaitForScreen(hintShown, "the hint");
    Keys({"C-x", "?"});
    WaitForScreen([&](const auto& s) { return s[8].empty() && s[7] == "Time"; }, "no hint");
    Keys({"C-x", "?"});
    WaitForScreen(hintShown, "the hint again");
    EndServer();
    StartLive("--no-hint");
    WaitForRows("", {"", "", "", "", "", ""});
    EXPECT_EQ(Screen()[8], "");
}

TEST_F(LiveModeTest, ColoursOnlyWhereTheyAreWanted) {
    StartLive();
    std::string coloured = Tmux({"capture-pane", "-e", "-p", "-t", "live"});
    EXPECT_NE(coloured.find("\x1b[36mDec"), std::string::npos) << coloured;
    EndServer();
    StartPane(std::string("NO_COLOR=1 ") + NUMORA_CLI);
    WaitForScreen([](const auto& s) { return s[2] == "Dec"; }, "the rows");
    std::string plain = Tmux({"capture-pane", "-e", "-p", "-t", "live"});
    EXPECT_EQ(plain.find("\x1b[3"), std::string::npos) << plain;
}

TEST_F(LiveModeTest, ADumbTerminalAndNoLiveAnswerLineByLine) {
    for (std::string command :
         {std::string("TERM=dumb ") + NUMORA_CLI, std::string(NUMORA_CLI) + " --no-live"}) {
        SCOPED_TRACE(command);
        StartPane(command);
        Type("2+2\n");
        WaitForScreen(
            [](const auto& s) {
                return s[0] == "2+2" && s[1] == "Dec  4" && s[6] == "Time 0:00:04";
            },
            "row mode's answer");
        EndServer();
    }
}

} // namespace
