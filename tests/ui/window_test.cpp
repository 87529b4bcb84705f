// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window driven through host input on the offscreen platform.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/startup.h"
#include "app/window_arguments.h"
#include "engine/evaluator.h"
#include "l10n/message_file.h"
#include "platform/pm/layer_texts.h"
#include "platform/prf/prf.h"
#include "platform/prf/prf_testing.h"
#include "tests/support/child_process.h"
#include "tests/support/pane_sessions.h"
#include "tests/support/scratch_tree.h"
#include "tests/support/ui_driver.h"
#include "ui/main_window.h"

namespace fs = std::filesystem;

namespace {

// The folder of this test executable: the build copies the languages beside it.
fs::path BuildBin() {
    return fs::canonical("/proc/self/exe").parent_path();
}

// A private executable folder with the English language, so that each test
// has its own profile.
class ExeFolder {
  public:
    ExeFolder() {
        fs::create_directories(dir_ / "lang" / "en");
        for (const char* file : {"numora.msg", "numora.hlp"})
            fs::copy_file(BuildBin() / "lang" / "en" / file, dir_ / "lang" / "en" / file);
        // A portable copy, like the build tree: its profile stays beside it.
        fs::copy_file(BuildBin() / PortableMarker, dir_ / PortableMarker);
    }
    std::string Dir() const { return dir_.string() + "/"; }
    fs::path Profile() const { return dir_ / "numora.ini"; }
    // $XDG_STATE_HOME of the test: the history shared with numora-cli lands there.
    fs::path State() const { return dir_ / "state"; }
    fs::path History() const { return State() / "numora" / "history"; }
    void RemoveLanguages() const { fs::remove_all(dir_ / "lang"); }
    // For a death test's child, which ends without destroying the folder.
    void RemoveAll() const { fs::remove_all(dir_); }

  private:
    ScratchTree scratch_;
    const fs::path dir_ = scratch_.Root();
};

// One application for the suite, as a process has one.
NumoraApplication* App = nullptr;

// The window the test has open.
MainWindow& W() {
    return *App->Window();
}

class WindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The variables that outrank LANG must not leak in from the caller's desktop.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            unsetenv(name);
        setenv("LANG", "en_GB.UTF-8", 1);
        App = new NumoraApplication;
    }
    static void TearDownTestSuite() {
        delete App;
        App = nullptr;
    }

    void SetUp() override { Open(); }
    void TearDown() override {
        if (open_) Close();
    }

    void Open() {
        setenv("XDG_STATE_HOME", exe_.State().c_str(), 1);
        App->OpenMainWindow(exe_.Dir(), "numora", nullptr);
        open_ = true;
        uitest::Settle();
    }
    void Close() {
        App->CloseMainWindow();
        open_ = false;
        uitest::Settle();
    }

    static void Command(USHORT id) {
        WinSendMsg(W().clientWindow, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        uitest::Settle();
    }
    // The buttons submenu's item of a row: hides or shows it.
    static void ToggleRow(int mode) { Command(ModeRow(mode).menuItemId); }

    static LONG FrameHeight() {
        SWP swp{};
        WinQueryWindowPos(W().mainFrame, &swp);
        return swp.cy;
    }

    // The middle of a row's text, in client coordinates.
    static POINTL RowPoint(int mode, LONG fromRight) {
        return {W().geometry.metrics.buttonLeft - 5 - fromRight,
                W().geometry.metrics.buttonY[mode] + 6};
    }

    ExeFolder exe_;
    bool open_ = false;
};

std::string Row(int mode) {
    return std::string(W().rows.texts[mode].view());
}
std::string Text(MessageKey key) {
    return std::string(W().startup.language.Text(key).view());
}

// A row's bit in HiddenButtons; the lowest row, the one that stays.
constexpr std::uint8_t Bit(int mode) {
    return static_cast<std::uint8_t>(1u << mode);
}
constexpr int LowestRow = ResultRows[DisplayModeCount - 1].mode;

bool AllRowsBlank() {
    for (int m = 1; m <= DisplayModeCount; ++m)
        if (!W().rows.texts[m].empty()) return false;
    return true;
}

TEST_F(WindowTest, TypingEvaluatesAfterEveryKeyAndEnterShowsTheError) {
    uitest::TypeText("1");
    EXPECT_EQ(Row(Dec), "1");
    EXPECT_EQ(Row(Hex), "1");
    EXPECT_EQ(Row(Exp), "1.00000000000000000E+0000");
    EXPECT_EQ(Row(Time), "0:00:01");
    uitest::TypeText("+");
    EXPECT_TRUE(AllRowsBlank());
    uitest::TypeText("2");
    const char* three[] = {"", "3", "3", "11", "3", "3.00000000000000000E+0000", "0:00:03"};
    for (int m = 1; m <= DisplayModeCount; ++m)
        EXPECT_EQ(Row(m), three[m]) << m;

    uitest::TypeText("+");
    EXPECT_TRUE(AllRowsBlank());
    uitest::SetClipboardText("kept");
    uitest::PressEnter();
    // "1+2+" ends without its operand: the message stands in the top row and
    // the cursor after the last character the engine looked at.
    EXPECT_EQ(Row(Dec), Text(MessageKey::NoOperand));
    EXPECT_EQ(uitest::CursorPosition(), 4); // past the end of the text: at its end
    EXPECT_EQ(uitest::ClipboardText(), "kept");

    // Mending the text brings the rows back, and Enter copies again.
    uitest::TypeText("4");
    EXPECT_EQ(Row(Dec), "7");
    uitest::PressEnter();
    EXPECT_EQ(uitest::ClipboardText(), "7");
}

// "Open in Numora" starts the window with the expression as if typed: the
// rows show its value, and typing goes on after it.
TEST_F(WindowTest, AnExpressionGivenAtStartIsInTheInputLineAndEvaluated) {
    Close();
    App->OpenMainWindow(exe_.Dir(), "numora", nullptr, "0xFF*3");
    open_ = true;
    uitest::Settle();
    EXPECT_EQ(Row(Dec), "765");
    EXPECT_EQ(Row(Hex), "2FD");
    EXPECT_EQ(Row(Time), "0:12:45");
    uitest::TypeText("+1");
    EXPECT_EQ(Row(Dec), "766");
}

TEST(WindowArgumentsTest, TheExpressionOptionInEitherFormAndSlashVFirst) {
    struct Case {
        std::vector<std::string> args;
        std::string firstArgument, expression;
    };
    const Case cases[] = {
        {{}, "", ""},
        {{"/V"}, "/V", ""},
        {{"--expression=0xFF*3"}, "--expression=0xFF*3", "0xFF*3"},
        {{"/v", "--expression", "-2^2"}, "/v", "-2^2"},
        {{"--expression=--5"}, "--expression=--5", "--5"},
        {{"--expression=a b", "--expression=c"}, "--expression=a b", "c"},
        // Neither form: ignored, as every other argument.
        {{"--expression"}, "--expression", ""},
        {{"--expressions=1", "-e", "1"}, "--expressions=1", ""},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("numora")};
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        const WindowArguments got =
            ParseWindowArguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(got.firstArgument ? got.firstArgument : "", c.firstArgument) << c.args.size();
        EXPECT_EQ(got.expression, c.expression) << c.firstArgument;
    }
}

TEST_F(WindowTest, ErrorNamesTheOperationAndPlacesTheCursor) {
    uitest::TypeText("12/0+5");
    uitest::PressAlt('d');
    EXPECT_EQ(Row(Dec), Text(MessageKey::MsgError) + " /");
    EXPECT_EQ(uitest::CursorPosition(), 3); // just after the "/"
}

TEST_F(WindowTest, ButtonsCopyTheirRowInItsClipboardForm) {
    uitest::TypeText("255");
    struct Case {
        char letter;
        const char* copied;
    };
    const Case cases[] = {{'h', "0xFF"},
                          {'d', "255"},
                          {'b', "011111111b"},
                          {'o', "0377o"},
                          {'e', "2.55000000000000000E+0002"},
                          {'t', "0:04:15"}};
    for (const Case& c : cases) {
        uitest::PressAlt(c.letter);
        EXPECT_EQ(uitest::ClipboardText(), c.copied) << c.letter;
    }
    // Enter presses the button pressed last.
    uitest::SetClipboardText("");
    uitest::PressAlt('h');
    uitest::SetClipboardText("");
    uitest::PressEnter();
    EXPECT_EQ(uitest::ClipboardText(), "0xFF");
}

TEST_F(WindowTest, DraggingAcrossPartOfARowCopiesJustThoseCharacters) {
    uitest::TypeText("48879"); // Hex BEEF
    ASSERT_EQ(Row(Hex), "BEEF");
    uitest::SetClipboardText("before");
    // From the middle of the text to beyond its right end: the last two digits.
    POINTL start = RowPoint(Hex, 0);
    // Measure the characters as the row was painted: four equal-width digits
    // in the monospace default font.
    HPS hps = WinGetPS(W().clientWindow);
    POINTL pos[5]{};
    POINTL origin{0, 0};
    GpiQueryCharStringPosAt(hps, &origin, 0, 4, "BEEF", nullptr, pos);
    WinReleasePS(hps);
    const LONG textLeft = W().geometry.metrics.buttonLeft - 5 - pos[4].x;
    start.x = textLeft + pos[2].x + 1;
    POINTL end{W().geometry.metrics.buttonLeft - 1, start.y};
    uitest::Drag(W().clientWindow, start, end);
    EXPECT_EQ(uitest::ClipboardText(), "EF");

    // A drag that stays within a few pixels of its anchor copies nothing.
    uitest::SetClipboardText("before");
    uitest::Drag(W().clientWindow, start, POINTL{start.x + 2, start.y});
    EXPECT_EQ(uitest::ClipboardText(), "before");
}

TEST_F(WindowTest, HidingRowsShrinksTheWindowAndMovesTheErrorRow) {
    const LONG fullHeight = FrameHeight();
    const LONG pitch = W().geometry.metrics.lineHeight + 8;
    // The frame's top edge stays where it is; its bottom edge comes up.
    auto top = [] {
        SWP swp{};
        WinQueryWindowPos(W().mainFrame, &swp);
        return swp.y + swp.cy;
    };
    const LONG topEdge = top();
    ToggleRow(Dec); // hide
    ToggleRow(Hex);
    EXPECT_EQ(W().geometry.hiddenRows, Bit(Dec) | Bit(Hex));
    EXPECT_EQ(FrameHeight(), fullHeight - 2 * pitch);
    EXPECT_EQ(top(), topEdge);
    EXPECT_EQ(W().geometry.metrics.firstVisibleButton, Bin);

    uitest::TypeText("(1");
    uitest::PressEnter();
    EXPECT_EQ(Row(Bin), Text(MessageKey::MissingRightBracket));

    // Hiding every row is refused: the last one stays.
    for (const ResultRow& row : ResultRows)
        if (row.mode != Dec && row.mode != Hex) ToggleRow(row.mode);
    EXPECT_EQ(W().geometry.hiddenRows, AllRowsHidden & ~Bit(LowestRow));
    EXPECT_EQ(W().geometry.metrics.firstVisibleButton, LowestRow);
    EXPECT_EQ(FrameHeight(), fullHeight - (DisplayModeCount - 1) * pitch);

    EXPECT_EQ(top(), topEdge);
    ToggleRow(Dec); // shown again: the top row once more
    EXPECT_EQ(top(), topEdge);
    EXPECT_EQ(W().geometry.metrics.firstVisibleButton, Dec);
    EXPECT_GT(W().geometry.metrics.buttonY[Dec], W().geometry.metrics.buttonY[LowestRow]);
}

TEST_F(WindowTest, HistoryKeepsTwelveDistinctEntriesNewestFirst) {
    for (int i = 1; i <= 14; ++i) {
        uitest::PressCtrl('a');
        uitest::TypeText(std::to_string(i));
        W().AddToHistory(); // what opening the list does
        W().AddToHistory(); // opening it twice adds the text once
    }
    EXPECT_EQ(W().input.ListEntries(), 12);
    char item[16];
    for (int index = 0; index < 12; ++index) {
        WinSendMsg(W().input.Handle(), LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof item),
                   MPFROMP(item));
        EXPECT_EQ(std::string(item), std::to_string(14 - index)) << index;
    }
    EXPECT_EQ(LONGFROMMR(WinSendMsg(W().input.Handle(), LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 12u);

    // Used again, an older entry moves to the top instead of coming twice.
    uitest::PressCtrl('a');
    uitest::TypeText("5");
    W().AddToHistory();
    EXPECT_EQ(W().input.ListEntries(), 12);
    const char* expected[] = {"5", "14", "13", "12", "11", "10", "9", "8", "7", "6", "4", "3"};
    for (int index = 0; index < 12; ++index) {
        WinSendMsg(W().input.Handle(), LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof item),
                   MPFROMP(item));
        EXPECT_STREQ(item, expected[index]) << index;
    }
}

// An expression enters the history when it is used: Enter (with or without a
// value), a copy by a button or Alt+letter, opening the list. Typing, and a
// press that copies nothing, add nothing. Each use is in the shared file at once.
TEST_F(WindowTest, UsedExpressionsEnterTheHistoryAtOnce) {
    const POINTL hexButton = {W().geometry.metrics.buttonLeft + 4,
                              W().geometry.metrics.buttonY[Hex] +
                                  W().geometry.metrics.buttonHeight / 2};
    struct Case {
        const char* text;
        std::function<void()> use;
        const char* file; // afterwards
    };
    const Case cases[] = {
        {"1+1", [] {}, ""},
        {"1+1", [] { uitest::PressEnter(); }, "1+1\n"},
        {"2+2", [] { uitest::PressAlt('h'); }, "1+1\n2+2\n"},
        {"3+3", [&] { uitest::Click(W().clientWindow, hexButton); }, "1+1\n2+2\n3+3\n"},
        {"4+", [] { uitest::PressEnter(); }, "1+1\n2+2\n3+3\n4+\n"},
        {"5+", [] { uitest::PressAlt('d'); }, "1+1\n2+2\n3+3\n4+\n"}, // shows the error only
        {"", [] { uitest::PressEnter(); }, "1+1\n2+2\n3+3\n4+\n"},
        {"6+6", [] { W().AddToHistory(); }, "1+1\n2+2\n3+3\n4+\n6+6\n"}, // the list opens
        {"2+2", [] { uitest::PressEnter(); }, "1+1\n3+3\n4+\n6+6\n2+2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        uitest::PressCtrl('a');
        uitest::PressBackspace();
        uitest::TypeText(c.text);
        c.use();
        EXPECT_EQ(ReadBytes(exe_.History()), c.file);
    }
    EXPECT_EQ(W().input.ListEntries(), 5);
}

// Up steps to older entries and Down to newer ones; the line being typed is
// kept and comes back past the newest; Ctrl+Z after steps restores it too.
TEST_F(WindowTest, UpAndDownWalkTheHistoryAndKeepTheTypedLine) {
    for (const char* line : {"1+1", "2*3"}) {
        uitest::PressCtrl('a');
        uitest::TypeText(line);
        uitest::PressEnter();
    }
    uitest::PressCtrl('a');
    uitest::TypeText("40");
    struct Step {
        const char* key;
        std::string shows;
        std::string dec;
    };
    const Step steps[] = {
        {"Up", "2*3", "6"},   {"Up", "1+1", "2"},       {"Up", "1+1", "2"}, // the oldest stays
        {"Down", "2*3", "6"}, {"Down", "40", "40"},     {"Down", "40", "40"},
        {"Up", "2*3", "6"},   {"Up", "1+1", "2"},       {"Ctrl+Z", "40", "40"},
        {"Up", "2*3", "6"},   {"type 9", "2*39", "78"}, // an edit ends the walk...
        {"Up", "2*3", "6"},   {"Down", "2*39", "78"},   // ...and is the line being typed
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.key) + " -> " + step.shows);
        const std::string key = step.key;
        if (key == "Up")
            uitest::PressUp();
        else if (key == "Down")
            uitest::PressDown();
        else if (key == "Ctrl+Z")
            uitest::PressCtrl('z');
        else
            uitest::TypeText("9");
        EXPECT_EQ(W().input.Text(), step.shows);
        EXPECT_EQ(Row(Dec), step.dec);
        EXPECT_EQ(uitest::CursorPosition(), static_cast<int>(step.shows.size()));
    }
    // Walking uses nothing: the file holds what Enter put there.
    EXPECT_EQ(ReadBytes(exe_.History()), "1+1\n2*3\n");
}

TEST_F(WindowTest, SettingsSurviveARestart) {
    WinSetPresParam(W().clientWindow, PP_FONTNAMESIZE, 8, const_cast<char*>("14.Helv"));
    uitest::Settle();
    ToggleRow(Bin); // hide
    WinSetWindowPos(W().mainFrame, nullptr, 40, 30, 420, 0, SWP_MOVE | SWP_SIZE);
    uitest::Settle();
    const LONG x = W().geometry.placement.frameX, y = W().geometry.placement.frameY;
    const LONG width = W().geometry.placement.frameWidth,
               height = W().geometry.placement.frameHeight;
    EXPECT_EQ(width, 420);
    Close();
    ASSERT_TRUE(fs::exists(exe_.Profile()));

    Open();
    char font[64]{};
    WinQueryPresParam(W().clientWindow, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0);
    EXPECT_STREQ(font, "14.Helv");
    EXPECT_EQ(W().geometry.hiddenRows, 1 << Bin);
    EXPECT_EQ(W().geometry.placement.frameX, x);
    EXPECT_EQ(W().geometry.placement.frameY, y);
    EXPECT_EQ(W().geometry.placement.frameWidth, width);
    EXPECT_EQ(W().geometry.placement.frameHeight, height); // the rows decide it again
}

// A section another program adds to the profile while the window runs, and a
// key it adds beside the window's, survive the window's save at the end.
TEST_F(WindowTest, WhatAnotherProgramWroteToTheProfileSurvivesTheSave) {
    std::ofstream(exe_.Profile(), std::ios::app) << "[Other]\nColour=\"blue\"\n";
    HINI other = PrfOpenProfile(nullptr, exe_.Profile().c_str());
    ASSERT_TRUE(PrfWriteProfileString(other, "Abax", "Extra", "kept"));
    PrfCloseProfile(other);
    WinSetPresParam(W().clientWindow, PP_FONTNAMESIZE, 8, const_cast<char*>("14.Helv"));
    uitest::Settle();
    Close();
    HINI after = PrfOpenProfile(nullptr, exe_.Profile().c_str());
    char text[64];
    PrfQueryProfileString(after, "Other", "Colour", "", text, sizeof text);
    EXPECT_STREQ(text, "blue");
    PrfQueryProfileString(after, "Abax", "Extra", "", text, sizeof text);
    EXPECT_STREQ(text, "kept");
    PrfQueryProfileString(after, "Abax", "WinFont", "", text, sizeof text);
    EXPECT_STREQ(text, "14.Helv");
    PrfCloseProfile(after);
    Open();
}

TEST_F(WindowTest, AFailedSaveIsReportedOnStandardError) {
    const std::string profile = ProfilePath(exe_.Dir(), "numora");
    numora::prf::SetBeforeRenameHook([](const char*) { return false; });
    ::testing::internal::CaptureStderr();
    Close();
    const std::string failed = ::testing::internal::GetCapturedStderr();
    numora::prf::SetBeforeRenameHook(nullptr);
    EXPECT_NE(failed.find("numora: the settings could not be saved to " + profile + "\n"),
              std::string::npos)
        << failed;

    Open();
    ::testing::internal::CaptureStderr();
    Close();
    const std::string saved = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(saved.find("could not be saved"), std::string::npos) << saved;
    EXPECT_TRUE(fs::exists(profile));
}

TEST_F(WindowTest, DamagedProfileGivesTheDefaults) {
    Close();
    std::ofstream(exe_.Profile(), std::ios::binary) << "\x01\x02garbage[[[\n=\xff\xfe";
    Open();
    char font[64]{};
    WinQueryPresParam(W().clientWindow, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0);
    EXPECT_STREQ(font, "12.System VIO");
    EXPECT_EQ(W().geometry.hiddenRows, 0);
    EXPECT_EQ(W().geometry.placement.frameWidth,
              std::min<LONG>(500, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)));
    EXPECT_EQ(W().geometry.placement.frameX + W().geometry.placement.frameWidth,
              WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
}

// A stored font too large for the screen and a placement no screen has: the
// window opens on the screen, its title bar inside it, with a smaller font.
TEST_F(WindowTest, AFontAndPlacementTooLargeForTheScreenAreMended) {
    Close();
    std::ofstream(exe_.Profile(), std::ios::binary)
        << "[Abax]\nWinFont=\"999.System VIO\"\n"
           "WinPos=hex:000000800000008000000080ffffff7f\n";
    Open();
    const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    char font[64]{};
    WinQueryPresParam(W().clientWindow, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0);
    const int points = std::atoi(font);
    EXPECT_GE(points, 4) << font;
    EXPECT_LT(points, 999) << font;
    EXPECT_TRUE(std::string_view(font).ends_with(".System VIO")) << font;
    SWP swp{};
    WinQueryWindowPos(W().mainFrame, &swp);
    EXPECT_LE(swp.cy, screenHeight);
    EXPECT_LE(swp.y + swp.cy, screenHeight) << "the title bar stays on the screen";
    EXPECT_GE(swp.y + swp.cy, MinVisibleTop);
    EXPECT_GT(swp.cx, 0);
    EXPECT_LE(swp.x + swp.cx, screenWidth);
    EXPECT_GE(swp.x + swp.cx, std::min<LONG>(swp.cx, MinVisibleWidth));
}

TEST_F(WindowTest, StoredButtonsThatHideEveryRowAreMended) {
    Close();
    struct Case {
        unsigned char stored;
        unsigned char hidden;
    };
    // Every row hidden is not a state the window can be left in; bit 0 and the
    // bits past the last row mean nothing.
    const std::uint8_t allButLowest = AllRowsHidden & ~Bit(LowestRow);
    const Case cases[] = {{AllRowsHidden, 0x00},
                          {0xFF, 0x00},
                          {static_cast<std::uint8_t>(~AllRowsHidden), 0x00},
                          {static_cast<std::uint8_t>(allButLowest | 1), allButLowest},
                          {Bit(Dec), Bit(Dec)}};
    for (const Case& c : cases) {
        HINI ini = PrfOpenProfile(nullptr, exe_.Profile().c_str());
        unsigned char byte = c.stored;
        ASSERT_TRUE(PrfWriteProfileData(ini, "Abax", "Buttons", &byte, 1));
        PrfCloseProfile(ini);
        Open();
        EXPECT_EQ(W().geometry.hiddenRows, c.hidden) << int(c.stored);
        EXPECT_NE(W().geometry.metrics.firstVisibleButton, 0);
        EXPECT_TRUE(RowVisible(W().geometry.hiddenRows, W().geometry.metrics.firstVisibleButton));
        Close();
    }
    Open();
}

TEST_F(WindowTest, TheWidthIsTheUsersButTheHeightFollowsTheRows) {
    const LONG height = FrameHeight();
    WinSetWindowPos(W().mainFrame, nullptr, W().geometry.placement.frameX,
                    W().geometry.placement.frameY, 600, height + 80, SWP_SIZE);
    uitest::Settle();
    SWP swp{};
    WinQueryWindowPos(W().mainFrame, &swp);
    EXPECT_EQ(swp.cx, 600);
    EXPECT_EQ(swp.cy, height);
    // The buttons moved with the right edge.
    EXPECT_EQ(W().geometry.metrics.buttonLeft, 600 - W().geometry.metrics.buttonWidth - 8);
}

TEST_F(WindowTest, AltLettersPressTheirButtonsInEitherCase) {
    uitest::TypeText("10");
    uitest::PressAlt('H');
    EXPECT_EQ(uitest::ClipboardText(), "0xA");
    uitest::PressAlt('o');
    EXPECT_EQ(uitest::ClipboardText(), "012o");
    EXPECT_EQ(W().currentMode, Oct);
}

TEST_F(WindowTest, PaintsEveryVisibleRowRightAlignedBesideItsButton) {
    uitest::TypeText("1:30:15 + 45");
    ToggleRow(Oct); // hide
    // Text stands in the 40 pixels left of each visible button, and nowhere in
    // the left half of a short row.
    for (int m = 1; m <= DisplayModeCount; ++m) {
        if (!RowVisible(W().geometry.hiddenRows, m)) continue;
        const LONG y = W().geometry.metrics.buttonY[m], top = y + W().geometry.metrics.buttonHeight;
        const LONG right = W().geometry.metrics.buttonLeft - 5;
        EXPECT_GT(uitest::DarkPixels(W().clientWindow, {right - 40, y, right, top}), 10) << m;
        if (m != Bin && m != Exp) {
            EXPECT_EQ(uitest::DarkPixels(W().clientWindow, {5, y, right / 2, top}), 0) << m;
        }
    }
    // A narrow window shows the long rows as a single asterisk at the left.
    WinSetWindowPos(W().mainFrame, nullptr, 0, 0, 260, 0, SWP_SIZE);
    uitest::Settle();
    const LONG y = W().geometry.metrics.buttonY[Exp];
    EXPECT_GT(
        uitest::DarkPixels(W().clientWindow, {10, y, 20, y + W().geometry.metrics.buttonHeight}),
        0);
    EXPECT_EQ(uitest::DarkPixels(W().clientWindow, {30, y, W().geometry.metrics.buttonLeft - 5,
                                                    y + W().geometry.metrics.buttonHeight}),
              0);
    WinSetWindowPos(W().mainFrame, nullptr, 0, 0, 500, 0, SWP_SIZE);
    uitest::Settle();
    // The README's picture, on request.
    if (const char* path = std::getenv("NUMORA_SCREENSHOT")) {
        ToggleRow(Oct);
        EXPECT_TRUE(uitest::SaveFrameImage(W().mainFrame, path));
    }
}

TEST_F(WindowTest, SystemMenuAboutAndHelp) {
    // The buttons submenu checks exactly the visible rows.
    ToggleRow(Exp); // hide
    for (const ModeButtonRow& row : ModeButtonTable) {
        auto attr =
            SHORT1FROMMR(WinSendMsg(W().buttonsMenu, MM_QUERYITEMATTR,
                                    MPFROM2SHORT(row.menuItemId, TRUE), MPFROMSHORT(MIA_CHECKED)));
        EXPECT_EQ(attr == MIA_CHECKED, row.mode != Exp) << row.caption;
    }

    std::vector<std::string> boxes;
    uitest::AnswerBoxes([] { Command(IdAbout); },
                        [&](std::string text) { boxes.push_back(std::move(text)); });
    ASSERT_EQ(boxes.size(), 1u);
    const std::string about = boxes[0];
    // Carriage returns break the lines: the text, the version, the second
    // text, an empty line and the makers.
    EXPECT_EQ(about, "Numora, the live expression calculator\nVersion 1.00 RC4\n" +
                         Text(MessageKey::AboutText2) + "\n\nMade by the Numora developers");

    // The help library is read at the first request, not at start.
    EXPECT_EQ(W().helpInstance, nullptr);
    WinSendMsg(W().clientWindow, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_MENU, FALSE));
    uitest::Settle();
    ASSERT_NE(W().helpInstance, nullptr);

    // Without a help file every help request says so.
    Close();
    fs::remove(fs::path(exe_.Dir()) / "lang" / "en" / "numora.hlp");
    Open();
    EXPECT_EQ(W().helpInstance, nullptr);
    boxes.clear();
    uitest::AnswerBoxes(
        [] {
            WinSendMsg(W().clientWindow, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_MENU, FALSE));
            uitest::Settle();
        },
        [&](std::string text) { boxes.push_back(std::move(text)); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Text(MessageKey::HelpNotFound));
}

// The window's own texts come from the language folder that the lookup finds
// for them, and go back to English when no folder has them. The window asks
// the same order of variables as numora-cli: here LANGUAGE outranks LANG.
TEST_F(WindowTest, WindowTextsFollowTheLanguageFolder) {
    Close();
    const fs::path german = fs::path(exe_.Dir()) / "lang" / "de";
    fs::create_directories(german);
    for (const char* file : {"numora.msg", "window.msg", "numora.hlp"})
        fs::copy_file(BuildBin() / "lang" / "de" / file, german / file);
    setenv("LANGUAGE", "eo:de", 1);
    Open();
    unsetenv("LANGUAGE");
    EXPECT_EQ(LayerText(WindowText::SysClose), "~Schlie\xe1"
                                               "en");
    // The help window is made when help is first asked for.
    auto helpTitle = [] {
        WinSendMsg(W().clientWindow, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_MENU, FALSE));
        uitest::Settle();
        char title[64]{};
        WinQueryWindowText(W().helpInstance, sizeof title, title);
        WinSendMsg(W().helpInstance, HM_DISMISS_WINDOW, MPVOID, MPVOID);
        uitest::Settle();
        return std::string(title);
    };
    EXPECT_EQ(helpTitle(), "Numora-Hilfe");
    std::vector<std::string> boxes;
    uitest::AnswerBoxes([] { Command(IdAbout); },
                        [&](std::string text) { boxes.push_back(std::move(text)); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].ends_with("\n\nErstellt von den Numora-Entwicklern")) << boxes[0];

    Close();
    setenv("LANG", "en_GB.UTF-8", 1);
    Open();
    EXPECT_EQ(LayerText(WindowText::SysClose), "~Close");
    EXPECT_EQ(helpTitle(), "Numora Help");
}

TEST_F(WindowTest, DoubleClickOnTheEmptyAreaMinimises) {
    uitest::DoubleClick(W().clientWindow, POINTL{20, W().geometry.metrics.buttonY[Time] + 5});
    SWP swp{};
    WinQueryWindowPos(W().mainFrame, &swp);
    EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
}

// The keyboard stays with the input line whatever the mouse does in the
// client, after minimising and restoring, after switching to another program
// and back, and after the About box.
TEST_F(WindowTest, TypingKeepsReachingTheInputLine) {
    const LayoutMetricsState& m = W().geometry.metrics;
    const POINTL empty{20, m.buttonY[Time] + 5};
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"click on the rows", [&] { uitest::Click(W().clientWindow, empty); }},
        {"drag in a row",
         [&] {
             uitest::Drag(W().clientWindow, RowPoint(Dec, 0), POINTL{20, RowPoint(Dec, 0).y});
         }},
        {"double click, restore",
         [&] {
             uitest::DoubleClick(W().clientWindow, empty);
             SWP swp{};
             WinQueryWindowPos(W().mainFrame, &swp);
             EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
             uitest::RestoreFromTaskbar(W().mainFrame);
         }},
        {"another window", [&] { uitest::SwitchAwayAndBack(W().mainFrame); }},
        {"About box", [&] { uitest::AnswerBoxes([] { Command(IdAbout); }, [](std::string) {}); }},
    };
    uitest::TypeText("5");
    std::string typed = "5";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        uitest::TypeText("6");
        typed += "6";
        EXPECT_EQ(Row(Dec), typed);
    }
}

TEST_F(WindowTest, CtrlWithKeypadPlusMinusAndCtrlZeroSizeTheFont) {
    auto font = [] {
        char value[64]{};
        WinQueryPresParam(W().clientWindow, PP_FONTNAMESIZE, 0, nullptr, sizeof value, value, 0);
        return std::string(value);
    };
    uitest::TypeText("7");
    const LONG lineHeight = W().geometry.metrics.lineHeight;
    uitest::PressCtrlKeypad('+');
    uitest::PressCtrlKeypad('+');
    EXPECT_EQ(font(), "14.System VIO");
    EXPECT_GT(W().geometry.metrics.lineHeight, lineHeight);
    uitest::PressCtrlKeypad('-');
    EXPECT_EQ(font(), "13.System VIO");
    uitest::PressCtrl('0');
    EXPECT_EQ(font(), "12.System VIO");
    EXPECT_EQ(W().geometry.metrics.lineHeight, lineHeight);
    // The default size keeps the face and style the user chose.
    WinSetPresParam(W().clientWindow, PP_FONTNAMESIZE, 13, const_cast<char*>("20.Helv.Bold"));
    uitest::Settle();
    uitest::PressCtrlKeypad('0');
    EXPECT_EQ(font(), "12.Helv.Bold");
    EXPECT_EQ(Row(Dec), "7"); // nothing was typed into the expression
}

// The input line holds 255 characters and evaluates 254: the history keeps
// and brings back all 255, and the walk goes on from such a line.
TEST_F(WindowTest, TheLongestLineIsKeptWhole) {
    const std::string longest(255, '1');
    uitest::TypeText("2*2");
    uitest::PressEnter();
    uitest::PressCtrl('a');
    uitest::TypeText(longest);
    uitest::PressEnter();
    EXPECT_EQ(ReadBytes(exe_.History()), "2*2\n" + longest + "\n");
    uitest::PressCtrl('a');
    uitest::PressBackspace();
    uitest::PressUp();
    EXPECT_EQ(W().input.Text(), longest);
    uitest::PressUp();
    EXPECT_EQ(W().input.Text(), "2*2");
    uitest::PressDown();
    uitest::PressDown();
    EXPECT_EQ(W().input.Text(), "");
}

// The history outlives the window and is numora-cli's too: what the window
// used, live mode brings back with Up, and what live mode adds, the window has
// after a restart.
TEST_F(WindowTest, HistoryPersistsAndIsSharedWithNumoraCli) {
    uitest::TypeText("6*7");
    uitest::PressEnter();
    Close();

    const fs::path socket = exe_.State() / "tmux";
    auto tmux = [&](const std::string& args) {
        return numora::test::RunShell("tmux -S '" + socket.string() + "' -f /dev/null " + args);
    };
    auto waitFor = [&](const std::function<bool()>& done, const char* what) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(done()) << what << "; the pane shows:\n" << tmux("capture-pane -p -t live").out;
    };
    auto firstLine = [&] {
        const std::string screen = tmux("capture-pane -p -t live").out;
        return screen.substr(0, screen.find('\n'));
    };
    ASSERT_EQ(tmux("new-session -d -s live -x 80 -y 24 \"env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "
                   "HOME='" +
                   exe_.Dir() + "' XDG_STATE_HOME='" + exe_.State().string() +
                   "' TERM=tmux-256color INPUTRC=/dev/null '" NUMORA_CLI "'; sleep 600\"")
                  .status,
              0);
    waitFor([&] { return firstLine() == ">"; }, "the prompt");
    tmux("send-keys -t live Up");
    waitFor([&] { return firstLine() == "> 6*7"; }, "the window's line in live mode");
    tmux("send-keys -t live C-u 2+2 Enter");
    waitFor([&] { return ReadBytes(exe_.History()) == "6*7\n2+2\n"; }, "live mode's line saved");
    // Live mode, hung up, ends in the background: the window reads the history after it.
    const std::vector<pid_t> panes =
        numora::test::PanePids(tmux("list-panes -a -F '#{pane_pid}'").out);
    tmux("kill-server");
    ASSERT_TRUE(numora::test::WaitForSessionsToEnd(panes)) << "live mode lives on";

    Open();
    uitest::PressUp();
    EXPECT_EQ(W().input.Text(), "2+2");
    uitest::PressUp();
    EXPECT_EQ(W().input.Text(), "6*7");
    EXPECT_EQ(W().input.ListEntries(), 2);
}

// Files the window may not write are left as they are, and it says why once
// each: a profile that links to another user's file (the window runs as root
// here; the file is nobody's) and a pipe where the history should be.
TEST_F(WindowTest, FilesItMayNotWriteAreLeftAloneAndItSaysWhyOnce) {
    if (geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
    Close();
    const fs::path theirs = fs::path(exe_.Dir()) / "theirs.ini";
    const std::string theirText = "[Abax]\nWinFont=\"10.Helv\"\n";
    std::ofstream(theirs) << theirText;
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    fs::remove(exe_.Profile());
    fs::create_symlink(theirs, exe_.Profile());
    fs::create_directories(exe_.History().parent_path());
    ASSERT_EQ(mkfifo(exe_.History().c_str(), 0600), 0);

    ::testing::internal::CaptureStderr();
    Open();
    for (const char* line : {"1+1", "2+2"}) {
        uitest::PressCtrl('a');
        uitest::TypeText(line);
        uitest::PressEnter();
    }
    WinSetPresParam(W().clientWindow, PP_FONTNAMESIZE, 8, const_cast<char*>("14.Helv"));
    uitest::Settle();
    Close();
    // Only the program's own lines: the host's platform plugin has notes of its own.
    std::string said;
    std::istringstream err(::testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(err, line);)
        if (line.starts_with("numora")) said += line + "\n";
    EXPECT_EQ(said, "numora: The history is not saved: " + exe_.History().string() +
                        " is not a regular file\n"
                        "numora: the settings are not saved: " +
                        exe_.Profile().string() + " links to a file owned by another user\n");
    EXPECT_EQ(ReadBytes(theirs), theirText);
    EXPECT_TRUE(fs::is_symlink(exe_.Profile()));
    EXPECT_EQ(fs::status(exe_.History()).type(), fs::file_type::fifo);
    fs::remove(exe_.History());
    fs::remove(exe_.Profile());
    Open();
}

// OK in the font dialog without a change leaves the profile as it was, byte
// for byte; a bold italic choice is the font after a restart.
TEST_F(WindowTest, FontDialogRoundTripKeepsTheProfile) {
    Close();
    auto profile = [&] {
        std::ifstream in(exe_.Profile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = profile();
    ASSERT_NE(before.find("WinFont=\"12.System VIO\""), std::string::npos) << before;
    auto openDialog = [] {
        WinSendMsg(W().mainFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_FONT),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        uitest::Settle();
    };
    auto expectStyle = [](bool bold, bool italic) {
        return [=](bool shownBold, bool shownItalic) {
            EXPECT_EQ(shownBold, bold);
            EXPECT_EQ(shownItalic, italic);
        };
    };

    Open();
    uitest::AnswerFontDialog(openDialog, false, expectStyle(false, false));
    Close();
    EXPECT_EQ(profile(), before);

    Open();
    uitest::AnswerFontDialog(openDialog, true, expectStyle(false, false));
    Close();
    EXPECT_NE(profile().find("WinFont=\"12.System VIO.Bold.Italic\""), std::string::npos);

    Open();
    char font[64]{};
    WinQueryPresParam(W().clientWindow, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0);
    EXPECT_STREQ(font, "12.System VIO.Bold.Italic");
    const std::string bolder = profile();
    uitest::AnswerFontDialog(openDialog, false, expectStyle(true, true));
    Close();
    EXPECT_EQ(profile(), bolder);
    Open();
}

TEST(ProfilePathTest, BesideTheExecutableOrInTheConfigurationFolder) {
    ExeFolder exe;
    EXPECT_EQ(ProfilePath(exe.Dir(), "numora"), exe.Dir() + "numora.ini");

    // An installed copy whose folder cannot be written (here: does not exist).
    const std::string installed = "/nonexistent/numora-lib/";
    const fs::path config = fs::path(exe.Dir()) / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(ProfilePath(installed, "numora"), (config / "numora" / "numora.ini").string());
    EXPECT_TRUE(fs::is_directory(config / "numora"));

    // An installed copy in a folder that can be written, as PREFIX/lib/numora
    // is for root: without the marker the settings still go to the user's folder.
    const fs::path writable = fs::path(exe.Dir()) / "lib-numora";
    fs::create_directories(writable);
    EXPECT_EQ(ProfilePath(writable.string() + "/", "numora"),
              (config / "numora" / "numora.ini").string());
    // A marker that is no file does not count either.
    fs::create_directories(writable / PortableMarker);
    EXPECT_EQ(ProfilePath(writable.string() + "/", "numora"),
              (config / "numora" / "numora.ini").string());

    // Without XDG_CONFIG_HOME (or with a relative one): ~/.config.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", exe.Dir().c_str(), 1);
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(ProfilePath(installed, "numora"), exe.Dir() + ".config/numora/numora.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ProfilePath(installed, "numora"), exe.Dir() + ".config/numora/numora.ini");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(WindowStartTest, NoLanguageFolderShowsTheBoxAndEndsWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ExeFolder exe;
    exe.RemoveLanguages();
    EXPECT_EXIT(
        {
            setenv("LANG", "de_DE", 1);
            uitest::AnswerBoxes(
                [&] { RunNumora(exe.Dir(), "numora", nullptr); },
                [&](std::string text) {
                    std::fprintf(stderr, "box: %s\n", text.c_str());
                    exe.RemoveAll(); // the box ends this process: nothing else would
                });
            std::exit(99); // not reached: the box ends the process
        },
        ::testing::ExitedWithCode(0), "box: Language directory not found");
}

TEST(WindowStartTest, NoDisplaySaysSoAndEndsWith254) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ExeFolder exe;
    EXPECT_EXIT(
        {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            const int status = RunNumora(exe.Dir(), "numora", nullptr);
            exe.RemoveAll(); // exit runs no destructor of this scope
            std::exit(status);
        },
        ::testing::ExitedWithCode(ExitNoMessageQueue),
        "numora: cannot open the display \\(is DISPLAY or WAYLAND_DISPLAY set\\?\\)");
}

} // namespace
