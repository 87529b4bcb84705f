// SPDX-License-Identifier: GPL-3.0-or-later
// Live mode's pieces without a terminal: the drawing of the rows into a
// buffer (with a fixed terminal type), the history file and the clipboard
// request.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "cli/live_render.h"
#include "cli/osc52.h"
#include "cli/terminal_caps.h"

namespace fs = std::filesystem;

namespace {

LiveView ViewOf(std::array<std::string, 6> rows) {
    LiveView view;
    view.rows = std::move(rows);
    view.hint = "hint";
    return view;
}

const std::array<std::string, 6> Rows5415 = {
    "5415", "1527", "1010100100111", "12447", "5.41500000000000000E+0003", "1:30:15"};
const std::array<std::string, 6> Rows5401 = {
    "5401", "1519", "1010100011001", "12431", "5.40100000000000000E+0003", "1:30:01"};

class LiveRenderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(caps.Load("xterm-256color", true)); }
    TerminalCaps caps;
};

TEST_F(LiveRenderTest, TheFirstDrawingHasEveryLabelAndTextRightAligned) {
    LiveRender render(caps);
    render.SetSize(80, 24);
    std::string out;
    render.Update(ViewOf(Rows5415), out);
    // Saved and restored around the drawing, so readline's cursor stays put.
    EXPECT_TRUE(out.starts_with("\x1b"
                                "7"))
        << out;
    EXPECT_TRUE(out.ends_with("\x1b"
                              "8"))
        << out;
    for (const char* label : {"Dec  ", "Hex  ", "Bin  ", "Oct  ", "Exp  ", "Time "})
        EXPECT_NE(out.find(std::string("\x1b[36m") + label), std::string::npos) << label;
    // The text ends at the last column: 80 - 4 = column 76 (1-based 77).
    EXPECT_NE(out.find("\x1b[77G5415"), std::string::npos) << out;
    EXPECT_NE(out.find("\x1b[56G5.41500000000000000E+0003"), std::string::npos) << out;
    EXPECT_NE(out.find("hint"), std::string::npos);
}

TEST_F(LiveRenderTest, OnlyTheRowsWhoseTextChangedAreWritten) {
    LiveRender render(caps);
    render.SetSize(80, 24);
    std::string out;
    render.Update(ViewOf(Rows5415), out);

    out.clear();
    render.Update(ViewOf(Rows5415), out);
    EXPECT_EQ(out, "") << "nothing changed, nothing written";

    // Only Dec, Hex, Bin, Oct, Exp change from 1:30:15 to 1:30:01; no label
    // is written again, and Time's text neither.
    std::array<std::string, 6> rows = Rows5401;
    rows[5] = Rows5415[5];
    out.clear();
    render.Update(ViewOf(rows), out);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(out.find(rows[i]), std::string::npos) << rows[i];
    }
    EXPECT_EQ(out.find("1:30:15"), std::string::npos) << out;
    EXPECT_EQ(out.find("Dec"), std::string::npos) << out;
    EXPECT_LT(out.size(), 200u) << out;

    // A line without a value blanks the texts and keeps the labels.
    out.clear();
    render.Update(ViewOf({}), out);
    EXPECT_EQ(out.find("Dec"), std::string::npos) << out;
    EXPECT_LT(out.size(), 100u) << out;
}

TEST_F(LiveRenderTest, ANewSizeRedrawsEverything) {
    LiveRender render(caps);
    render.SetSize(80, 24);
    std::string out;
    render.Update(ViewOf(Rows5415), out);
    render.SetSize(40, 24);
    out.clear();
    render.Update(ViewOf(Rows5415), out);
    EXPECT_NE(out.find("Dec  "), std::string::npos);
    EXPECT_NE(out.find("\x1b[37G5415"), std::string::npos) << out;
    // Too narrow for the Exp text beside its label: its start, marked as cut.
    render.SetSize(20, 24);
    out.clear();
    render.Update(ViewOf(Rows5415), out);
    EXPECT_NE(out.find("5.415000000000>"), std::string::npos) << out;
    // A screen too short for the whole area gets the lines that fit.
    render.SetSize(80, 4);
    out.clear();
    render.Update(ViewOf(Rows5415), out);
    EXPECT_NE(out.find("Hex  "), std::string::npos);
    EXPECT_EQ(out.find("Bin  "), std::string::npos);
}

TEST_F(LiveRenderTest, TheErrorLinePutsTheCaretUnderItsCharacter) {
    struct Case {
        int caret;
        int width;
        const char* line;
    } cases[] = {
        {4, 40, "    ^ Cannot compute /"},
        // No room after the caret: the message stands before it.
        {30, 40, "Cannot compute /              ^"},
        // Room on neither side: cut at the edge.
        {10, 20, "          ^ Cannot c"},
        // The column is unknown (a line scrolled sideways): the message alone.
        {-1, 40, "Cannot compute /"},
    };
    for (const Case& c : cases) {
        LiveRender render(caps);
        render.SetSize(c.width, 24);
        LiveView view = ViewOf({});
        view.status = StatusKind::Error;
        view.statusText = "Cannot compute /";
        view.caretColumn = c.caret;
        std::string out;
        render.Update(view, out);
        std::string expected = std::string("\x1b[31m") + c.line + "\x1b(B\x1b[m";
        EXPECT_NE(out.find(expected), std::string::npos) << c.caret << ": " << out;
    }
}

TEST(TerminalCaps, NoColourWhereNoneIsWantedOrKnown) {
    TerminalCaps caps;
    ASSERT_TRUE(caps.Load("xterm-256color", false));
    EXPECT_FALSE(caps.Colour());
    ASSERT_TRUE(caps.Load("vt100", true)); // no colours; padding removed
    EXPECT_FALSE(caps.Colour());
    EXPECT_EQ(caps.Get(Cap::ClearToLineEnd), "\x1b[K");
    LiveRender render(caps);
    std::string out;
    render.Update(ViewOf(Rows5415), out);
    EXPECT_EQ(out.find("\x1b[3"), std::string::npos) << out;
    EXPECT_EQ(out.find("$<"), std::string::npos) << out;
    // vt100 has no column address: a carriage return and a move right.
    EXPECT_NE(out.find("\r\x1b[76C5415"), std::string::npos) << out;
}

TEST(TerminalCaps, TerminalsThatCannotDrawLiveModeAreRefused) {
    for (const char* term : {"dumb", "", "no-such-terminal-type"}) {
        TerminalCaps caps;
        EXPECT_FALSE(caps.Load(term, true)) << term;
    }
    TerminalCaps caps;
    EXPECT_FALSE(caps.Load(nullptr, true));
}

TEST(Osc52, TheClipboardRequestCarriesTheTextInBase64) {
    struct Case {
        const char* bytes;
        const char* base64;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe", "//4="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base64(c.bytes), c.base64) << c.bytes;
    EXPECT_EQ(ClipboardRequest("0x1527"), "\x1b]52;c;MHgxNTI3\x1b\\");
}

} // namespace
