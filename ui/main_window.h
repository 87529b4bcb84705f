// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculator's one window: its object, its controls and the state that the
// construction, the layout, the settings, the painting and the message handling
// share. The state belongs to the MainWindow object; the client's window
// procedure reaches the object through the client's window word (see
// shell/window_object.h), the frame's subclass procedure through the client.

#include <array>
#include <cstdint>
#include <string>

#include "engine/evaluator.h"
#include "engine/short_string.h"
#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "numfmt/result_format.h"
#include "platform/pm/pm.h"
#include "platform/prf/prf.h"
#include "shell/application.h"
#include "shell/window_object.h"
#include "ui/geometry.h"
#include "ui/history.h"
#include "ui/stored_settings.h"

// ---- Fixed vocabulary of the window.

inline constexpr ULONG MainFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER |
                                        FCF_MINBUTTON | FCF_DLGBORDER | FCF_TASKLIST |
                                        FCF_NOBYTEALIGN;
static_assert(MainFrameFlags == 0x191B);

inline constexpr USHORT IdInputLine = 110;
inline constexpr USHORT IdAbout = 120;
inline constexpr USHORT IdHelpTable = 130;   // never supplied: panels are asked for explicitly
inline constexpr USHORT IdButtonsMenu = 150; // its items are IdButtonsMenu + mode
inline constexpr ULONG IdProgramIcon = 1;
inline constexpr ULONG HelpContentsPanel = 5000;
inline constexpr PCSZ BoxTitle = "Numora";

// A result row's button and its item in the buttons submenu, derived from
// the row (numfmt/result_rows.h).
struct ModeButtonRow {
    DisplayMode mode;
    USHORT id;                               // the button's window id
    USHORT menuItemId;                       // its item in the buttons submenu
    char caption[LongestRowName() + 2] = {}; // the name, "~" before its key
    char mnemonic;                           // Alt with it presses the button
};

inline constexpr auto ModeButtonTable = [] {
    std::array<ModeButtonRow, DisplayModeCount> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ResultRow& row = ResultRows[i];
        ModeButtonRow& button = table[i];
        button.mode = row.mode;
        button.id = static_cast<USHORT>(IdInputLine + row.mode);
        button.menuItemId = static_cast<USHORT>(IdButtonsMenu + row.mode);
        button.mnemonic = row.key;
        const std::size_t key = row.name.find(row.key);
        std::size_t n = 0;
        for (std::size_t c = 0; c < row.name.size(); ++c) {
            if (c == key) button.caption[n++] = '~';
            button.caption[n++] = row.name[c];
        }
    }
    return table;
}();
// The buttons' ids stay below the next id.
static_assert(IdInputLine + DisplayModeCount < IdAbout);

inline const ModeButtonRow& ModeRow(int mode) {
    return ModeButtonTable[static_cast<std::size_t>(mode - 1)];
}

// ---- What the program's entry found out before the window is built.

struct StartupValues {
    std::string ExeDir;       // ends in "/"
    std::string ExeName;      // without extension
    std::string LanguageCode; // what the language files are looked up with
    std::string LanguageDir;
    LanguageSettings Language; // the message file of LanguageDir
    LONG ScreenWidth = 0;      // when the application connected
    LONG ScreenHeight = 0;
    std::string HistoryFile; // the history shared with numora-cli; empty: none
    // ExeDir + "lang/" as it was read once at start-up, for the help file's lookup.
    LanguageFolders Folders;
};

// ---- The mouse selection in the result rows.

struct SelectionState {
    bool Selecting = false;
    int SelectionRow = 0;
    int SelectionAnchor = 0;
    LONG AnchorX = 0;
    int SelectionFirst = 0;
    int SelectionLast = 0; // SelectionFirst - 1: switched off, nothing highlighted
    int PaintedFirst = 0;
    int PaintedLast = 0;
};

inline constexpr int BoundaryCount = 256; // boundaries 1..n + 1 of a text of up to 255 characters
// Per row 1..6, the boundaries 1..256; boundary j is the x offset of the left
// edge of character j from the start of the text, boundary n + 1 its width.
using CharPositionTable = std::array<std::array<POINTL, BoundaryCount + 1>, DisplayModeCount + 1>;

// ---- The window object.

class MainWindow : public WindowObject {
  public:
    MainWindow(PCSZ title, PCSZ className, ULONG frameFlags, StartupValues startup);
    ~MainWindow() override; // saves the settings, then the frame goes
    MRESULT HandleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void SetupWindow() override;
    // After Create: subclasses the frame, creates the controls and lays them out.
    void CreateControls();

    // ---- Construction and layout (main_window.cpp, layout.cpp).
    void CreateModeButtons();
    void CreateInputLine();
    // Measures the client's font and computes the geometry (geometry.h);
    // storedPlacement: WindowPlacement was just read from the profile;
    // keepTopEdge: the rows or the font changed, the frame's top edge stays.
    void ComputeMetrics(bool storedPlacement = false, bool keepTopEdge = false);
    GeometryInput GeometryNow(bool storedPlacement, bool keepTopEdge = false) const;
    // A stored font too large for the window to fit the screen is made
    // smaller; stored is the placement as read from the profile.
    void FitFontToScreen(const WindowPlacementState& stored);
    void PositionInputLine();
    // Places the frame at WindowPlacement.
    void PlaceFrame(ULONG flags);
    // Places the input line, the buttons and the frame as computed.
    void Layout();
    static MRESULT FrameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    // ---- Settings (settings.cpp).
    void ReadSettings();
    void SaveSettings();

    // ---- Painting and the mouse selection (results_paint.cpp).
    void PaintResults(HWND hwnd);
    void BeginSelection(LONG x, LONG y);
    void ExtendSelection(LONG x);
    void EndSelection();
    int NearestBoundary(int row, LONG offset) const;

    // ---- The history (history.cpp): a used expression enters it; Up and Down walk it.
    void AddToHistory();
    void LoadHistory();
    void ShowHistoryInList(bool relayout);
    void StepHistory(bool older);
    std::string InputLineText() const; // all 255 characters

    // ---- Clipboard, About and help (clipboard_about_help.cpp).
    void CopyToClipboard(const ShortString& text);
    void ShowHelp();

    // ---- Window handles kept for the whole run.
    HWND MainFrame = nullptr;
    HWND ClientWindow = nullptr;
    // Element 0 is the input line, 1..6 the mode buttons.
    std::array<HWND, DisplayModeCount + 1> ModeButtons{};
    HWND& InputLine = ModeButtons[0];
    HWND SystemMenu = nullptr;
    HWND ButtonsMenu = nullptr;
    HWND HelpInstance = nullptr; // null until help is first asked for, or when there is none
    HPOINTER FrameIcon = nullptr;
    PFNWP PreviousFrameProc = nullptr;

    // ---- Geometry.
    WindowPlacementState WindowPlacement;
    LayoutMetricsState LayoutMetrics;
    FontMetrics Font;
    LONG ClientWidth = 0;
    LONG DecorHeight = 0; // frame height minus client height
    std::uint8_t HiddenButtons = 0;
    int HistoryCount = 0;

    // ---- What the rows show, and the input that produced it.
    ShortString InputText;
    EvaluateResult InputResult; // of InputText
    ResultTextArray ResultTexts;
    int CurrentMode = 0;

    // ---- The selection, and the character positions it hits against.
    SelectionState Sel;
    CharPositionTable CharPositions{};

    // ---- The profile, open from ReadSettings to SaveSettings.
    std::string ProfileFile;
    HINI ProfileHandle = nullptr;
    // Serves the read at start and the query at the end: when the query finds no
    // font, the text read at start is written back.
    char FontBuffer[FontBufferSize]{};

    const StartupValues Startup;
    InputHistory History{Startup.HistoryFile};
    HPS PaintPS = nullptr; // the presentation space of the paint in progress

  private:
    // window_procedure.cpp
    void InvalidateRow(int mode);
    void EvaluateInputLine();
    void ModeButtonPressed(int mode);
    void RelayoutFrame();
    void ToggleRow(int mode);
    bool HandleKey(MPARAM mp1, MPARAM mp2);
    void DefaultFontSize();
    void SizeChanged(MPARAM mp2);
    void PresParamChanged(MPARAM mp1);
    void Command(USHORT id);
    // main_window.cpp
    void ExtendSystemMenu();
    void CreateHelp();
    // results_paint.cpp
    LONG BoundaryX(int row, int j) const;
    LONG TextLeft(int row) const;
};

// ---- Pure helpers.

// A portable copy (the build tree, or a folder the user carries about) has this
// file beside its executable; an installed copy never has it.
inline constexpr const char* PortableMarker = "numora.portable";
// Where the profile lives: beside the executable in a portable copy whose
// folder can be written, else $XDG_CONFIG_HOME/numora/numora.ini
// (~/.config/numora/...); empty when there is no home folder either.
std::string ProfilePath(const std::string& exeDir, const std::string& exeName);
void ShowAbout(const LanguageSettings& language);
