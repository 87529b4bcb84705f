// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculator's one window: its object, its controls, and its fixed
// vocabulary (ids, the buttons derived from the result rows). The client's
// window procedure reaches the object through the client's window word (see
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
#include "ui/input_line.h"
#include "ui/result_rows_view.h"
#include "ui/stored_settings.h"
#include "ui/window_layout.h"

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
    std::string exeDir;       // ends in "/"
    std::string exeName;      // without extension
    std::string languageCode; // what the language files are looked up with
    std::string languageDir;
    LanguageSettings language; // the message file of languageDir
    LONG screenWidth = 0;      // when the application connected
    LONG screenHeight = 0;
    std::string historyFile; // the history shared with numora-cli; empty: none
    // exeDir + "lang/" as it was read once at start-up, for the help file's lookup.
    LanguageFolders folders;
};

// ---- The window object.
//
// Its state is in its parts, each with its own file: the result rows with
// their painting and selection (ResultRowsView, ui/result_rows_view.h), the
// input line with its expression and history (InputLine, ui/input_line.h),
// where the window stands with its metrics, hidden rows and settings
// (WindowLayout, ui/window_layout.h). The object keeps the window handles and
// the mode that Enter presses; the window procedure (window_procedure.cpp)
// hands each message to the part it is for, the commands and keys are in
// commands.cpp, the controls' creation in main_window.cpp, their placing in
// layout.cpp.

class MainWindow : public WindowObject {
  public:
    MainWindow(PCSZ title, PCSZ className, ULONG frameFlags, StartupValues values);
    ~MainWindow() override; // saves the settings, then the frame goes
    MRESULT HandleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void SetupWindow() override;
    // After Create: subclasses the frame, creates the controls and lays them out.
    void CreateControls();

    // The expression shown is used: it enters the history (window_procedure.cpp).
    void AddToHistory();

    const StartupValues startup;

    // ---- The parts.
    WindowLayout geometry;
    ResultRowsView rows;
    InputLine input{startup.historyFile};

    // ---- Window handles kept for the whole run.
    HWND mainFrame = nullptr;
    HWND clientWindow = nullptr;
    // Indexed by DisplayMode (element 0 unused).
    std::array<HWND, DisplayModeCount + 1> modeButtons{};
    HWND systemMenu = nullptr;
    HWND buttonsMenu = nullptr;
    HWND helpInstance = nullptr; // null until help is first asked for, or when there is none
    HPOINTER frameIcon = nullptr;
    PFNWP previousFrameProc = nullptr;

    // The mode that Enter presses: the button pressed last, at first the top row's.
    int currentMode = 0;

  private:
    // main_window.cpp: creation and the end.
    ScreenSize Screen() const; // when the application connected
    void CreateModeButtons();
    void CreateInputLine();
    void ExtendSystemMenu();
    void CreateHelp();
    // The settings saved (WindowLayout::SaveSettings) and the icon let go.
    void SaveSettings();

    // layout.cpp: measuring (WindowLayout::Measure) and placing.
    void ComputeMetrics(bool storedPlacement = false, bool keepTopEdge = false);
    void PositionInputLine();
    // Places the frame at geometry.placement.
    void PlaceFrame(ULONG flags);
    // Places the input line, the buttons and the frame as computed.
    void Layout();
    static MRESULT FrameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    // window_procedure.cpp: what the messages do.
    void EvaluateInputLine();
    void RelayoutFrame();
    void SizeChanged(MPARAM mp2);
    void PresParamChanged(MPARAM mp1);

    // commands.cpp
    void ModeButtonPressed(int mode);
    void ToggleRow(int mode);
    bool HandleKey(MPARAM mp1, MPARAM mp2);
    void DefaultFontSize();
    void Command(USHORT id);

    // clipboard_about_help.cpp
    void CopyToClipboard(const ShortString& text);
    void ShowHelp();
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
