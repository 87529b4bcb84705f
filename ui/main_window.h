#pragma once
// The calculator's one window: its object, its controls and the state that the
// construction, the layout, the settings, the painting and the message handling
// share. Everything runs on the message-loop thread, so the state is plain
// process-wide data.

#include <array>
#include <cstdint>
#include <string>

#include "engine/short_string.h"
#include "numfmt/result_format.h"
#include "platform/pm/pm.h"
#include "shell/application.h"
#include "shell/window_object.h"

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
inline constexpr PCSZ HelpWindowTitle = "Numora Help";
inline constexpr PCSZ BoxTitle = "Numora";
inline constexpr PCSZ MakerLine = "Numora developers";

struct ModeButtonRow {
    DisplayMode mode;
    USHORT id;         // the button's window id
    USHORT menuItemId; // its item in the buttons submenu
    char caption[6];   // "~" marks the mnemonic letter
};

// One row per display mode, in mode order (Dec is the top row, Time the lowest).
inline constexpr ModeButtonRow ModeButtonTable[] = {
    {Dec, 111, 151, "~Dec"}, {Hex, 112, 152, "~Hex"}, {Bin, 113, 153, "~Bin"},
    {Oct, 114, 154, "~Oct"}, {Exp, 115, 155, "~Exp"}, {Time, 116, 156, "~Time"},
};

constexpr bool ModeButtonTableInOrder() {
    for (int i = 0; i < DisplayModeCount; ++i) {
        const ModeButtonRow& row = ModeButtonTable[i];
        if (row.mode != i + 1 || row.id != 110 + row.mode ||
            row.menuItemId != IdButtonsMenu + row.mode || row.caption[0] != '~')
            return false;
    }
    return true;
}
static_assert(std::size(ModeButtonTable) == DisplayModeCount && ModeButtonTableInOrder());

inline const ModeButtonRow& ModeRow(int mode) {
    return ModeButtonTable[mode - 1];
}
// The letter after the "~": Alt with it presses the button.
constexpr char Mnemonic(const ModeButtonRow& row) {
    return row.caption[1];
}

// Bits 1..6 of HiddenButtons name the hidden rows; bits 0 and 7 mean nothing.
inline constexpr std::uint8_t AllRowsHidden = 0x7E;
constexpr bool RowVisible(std::uint8_t hidden, int mode) {
    return (hidden & (1u << mode)) == 0;
}

// ---- The window object.

class MainWindow : public WindowObject {
  public:
    MainWindow(PCSZ title, PCSZ className, ULONG frameFlags);
    ~MainWindow() override; // saves the settings, then the frame goes
    MRESULT HandleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void SetupWindow() override;

    HPS PaintPS = nullptr; // the presentation space of the paint in progress
};

// The one main window while it exists (the application owns it).
extern MainWindow* TheMainWindow;

// ---- Window handles kept for the whole run.

extern HWND MainFrame;
extern HWND ClientWindow;
// Element 0 is the input line, 1..6 the mode buttons.
extern std::array<HWND, DisplayModeCount + 1> ModeButtons;
inline HWND& InputLine = ModeButtons[0];
extern HWND SystemMenu;
extern HWND ButtonsMenu;
extern HWND HelpInstance; // null when there is no help
extern HPOINTER FrameIcon;
extern PFNWP PreviousFrameProc;

// ---- Geometry (pixels, y upwards).

struct WindowPlacementState {
    LONG FrameX = 99999;
    LONG FrameY = 99999;
    LONG FrameWidth = 500;
    LONG FrameHeight = 221;
};
extern WindowPlacementState WindowPlacement;

struct LayoutMetricsState {
    LONG LineHeight = 0;
    LONG ButtonWidth = 0;
    LONG ButtonLeft = 0;
    LONG ButtonHeight = 0;
    std::array<LONG, DisplayModeCount + 1> ButtonY{}; // stale for a hidden button
    LONG InputBase = 0;
    int FirstVisibleButton = 0; // 0: none was ever visible
};
extern LayoutMetricsState LayoutMetrics;

extern LONG ClientWidth;
extern LONG DecorHeight; // frame height minus client height
extern std::uint8_t HiddenButtons;
extern ULONG PositionFlags; // SWP flags for placing the frame outside Layout
extern int HistoryCount;

// ---- What the rows show, and the input that produced it.

extern ShortString InputText;
extern ResultTextArray ResultTexts;
extern int CurrentMode;
inline constexpr int HistoryLimit = 12;
extern std::array<ShortString, HistoryLimit + 1> HistoryRing; // 1..12
extern int HistoryIndex;

// ---- Start-up values the window reads (set by the program's entry).

extern std::string ExeDir;  // ends in "/"
extern std::string ExeName; // without extension
extern std::string LangEnv;
extern std::string LanguageDir;

// Back to the state of a fresh process, so that one process can build the
// window more than once (the tests do).
void ResetMainWindowState();

// ---- Construction and layout (layout.cpp, main_window.cpp).

void CreateModeButtons();
void CreateInputLine();
void ComputeMetrics();
void PositionInputLine();
void Layout();
MRESULT FrameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Settings (settings.cpp).

// A portable copy (the build tree, or a folder the user carries about) has this
// file beside its executable; an installed copy never has it.
inline constexpr const char* PortableMarker = "numora.portable";
// Where the profile lives: beside the executable in a portable copy whose
// folder can be written, else $XDG_CONFIG_HOME/numora/numora.ini
// (~/.config/numora/...); empty when there is no home folder either.
std::string ProfilePath(const std::string& exeDir, const std::string& exeName);
void ReadSettings();
void SaveSettings();
// A stored "Buttons" byte as the window can use it.
std::uint8_t MendHiddenButtons(std::uint8_t stored);

// ---- Painting and the mouse selection (results_paint.cpp).

void PaintResults(HWND hwnd);
void BeginSelection(LONG x, LONG y);
void ExtendSelection(LONG x);
void EndSelection();
int NearestBoundary(int row, LONG offset);
void ResetSelectionState();

// ---- Message handling (input.cpp).

void AddToHistory();

// ---- Clipboard, About and help (clipboard_about_help.cpp).

ShortString ClipboardForm(int mode, const ShortString& text);
void CopyToClipboard(const ShortString& text);
void ShowAbout();
void ShowHelp();
