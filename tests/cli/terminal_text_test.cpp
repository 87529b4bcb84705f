// SPDX-License-Identifier: GPL-3.0-or-later
// The visible notation of what numora-cli writes to a terminal, the checks of
// the terminal's capabilities and the function list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "cli/function_list.h"
#include "cli/terminal_caps.h"
#include "cli/terminal_text.h"

namespace fs = std::filesystem;

namespace {

TEST(VisibleNotation, ControlsAndUnseenCharactersAreWrittenVisibly) {
    struct Case {
        const char* text;
        const char* shown;
        bool unseen; // a C1 control or an unseen character, which readline would write raw
    } cases[] = {
        {"1+2", "1+2", false},
        {"a\x1b]0;title\x07", "a^[]0;title^G", false}, // OSC 0 would retitle the pane
        {"\x7f\x01\t", "^?^A^I", false},               // DEL, SOH, tab
        {"1+\xc2\x9b"
         "2",
         "1+M-^[2", true},                      // U+009B, the C1 CSI
        {"\xc2\x80\xc2\x9f", "M-^@M-^_", true}, // the first and last C1 controls
        {"\xe2\x80\xae"
         "3+4",
         "<U+202E>3+4", true},                                    // right-to-left override
        {"\xe2\x81\xa6x\xe2\x81\xa9", "<U+2066>x<U+2069>", true}, // isolates
        {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "<U+200E><U+200F><U+061C>", true}, // marks
        {"a\xe2\x80\xa8"
         "b",
         "a<U+2028>b", true}, // line separator
        // Printable neighbours stay as they are: no-break space, Ü, em dash,
        // narrow no-break space, ж.
        {"\xc2\xa0\xc3\x9c\xe2\x80\x94\xe2\x80\xaf\xd0\xb6",
         "\xc2\xa0\xc3\x9c\xe2\x80\x94\xe2\x80\xaf\xd0\xb6", false},
        // A cut sequence is no control.
        {"x\xc2", "x\xc2", false},
        {"x\xe2\x80", "x\xe2\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowControls(c.text), c.shown) << c.text;
        EXPECT_EQ(HasHiddenControls(c.text), c.unseen) << c.text;
    }
}

TEST(TerminalCapabilities, OnlyNumericParametersAreTaken) {
    struct Case {
        const char* text;
        int parameters;
        bool usable;
    } cases[] = {
        {"\x1b[%p1%dA", 1, true},
        {"\x1b[%i%p1%dG", 1, true},
        {"\x1b[%p1%3dA", 1, true},
        {"\x1b[%p1%:-3dA", 1, true},
        {"\x1b[%p1%02xA", 1, true},
        {"%%", 0, true},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 1, true},
        {"%'a'%p1%+%c", 1, true},
        {"%p1%Pa%ga%d", 1, true},
        {"\x1b[%p1%sA", 1, false}, // a string: the crash of a faulty entry
        {"\x1b[%p1%lA", 1, false}, // a string's length
        {"\x1b[%p2%dA", 1, false}, // a parameter that is not given
        {"\x1b[%p0%dA", 1, false},
        {"\x1b[%p1%dA%", 1, false}, // cut short
        {"%{12", 1, false},
        {"%{}", 1, false},
        {"%'a", 1, false},
        {"%p1%P", 1, false},
        {"%p1%y", 1, false},
        {"%p1%5.2s", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumericCapability(c.text, c.parameters), c.usable) << c.text;
}

// A terminfo entry of our own, compiled by tic: xterm with its cursor moves
// asking for a string parameter.
TEST(TerminalCapabilities, AnEntryWithAStringParameterIsRefused) {
    char pattern[] = "/tmp/numora-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path dir = pattern;
    std::ofstream(dir / "bad.src") << "numora-bad|xterm moving up by a string,\n"
                                      "\tcuu=\\E[%p1%sA, use=xterm,\n"
                                      "numora-bad-colour|xterm with a string colour,\n"
                                      "\tsetaf=\\E[3%p1%sm, use=xterm,\n";
    std::string command = "tic -x -o " + (dir / "info").string() + " " + (dir / "bad.src").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const char* old = std::getenv("TERMINFO");
    std::string saved = old ? old : "";
    setenv("TERMINFO", (dir / "info").c_str(), 1);
    TerminalCaps caps;
    EXPECT_FALSE(caps.Load("numora-bad", true)) << "a needed move that cannot be used";
    // An optional capability that cannot be used is left out: no colours.
    EXPECT_TRUE(caps.Load("numora-bad-colour", true));
    EXPECT_FALSE(caps.Colour());
    EXPECT_FALSE(caps.Has(Cap::Foreground));
    if (old)
        setenv("TERMINFO", saved.c_str(), 1);
    else
        unsetenv("TERMINFO");
    fs::remove_all(dir);
}

TEST(FunctionList, OneLinePerNameWithItsArgumentsAndText) {
    FunctionTextSet texts = LoadFunctionTexts({});
    texts[0] = "Sinus\x1b[2J"; // a translation with a control in it
    std::string list = FunctionListText(texts);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 52);
    EXPECT_EQ(list.substr(0, list.find('\n') + 1), "sin      1  Sinus^[[2J\n");
    for (const char* line :
         {"\npi       0  the constant pi\n", "\narccosec 1  arc cosecant, in radians\n",
          "\nlog      2  log(a, b): logarithm of b to base a\n",
          "\nif       3  if(a, b, c): b when a is not 0, else c\n"})
        EXPECT_NE(list.find(line), std::string::npos) << line;
}

} // namespace
