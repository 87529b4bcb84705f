// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's procedure (MainWindow::HandleMessage) and what its messages
// do: live evaluation of the input line, the mode buttons and the error they
// show, the history, hiding rows, the keys, size and font changes.

#include <cstring>
#include <string>
#include <string_view>

#include "engine/evaluator.h"
#include "l10n/message_file.h"
#include "l10n/upper_case.h"
#include "ui/main_window.h"

namespace {

constexpr ULONG InputReadSize = MaxExpressionLength + 1; // with the zero that ends it
constexpr LONG RowsLeft = 5;
constexpr LONG RowsRightGap = 5;
constexpr USHORT SelectAllEnd = 999;

} // namespace

void MainWindow::InvalidateRow(int mode) {
    const LayoutMetricsState& m = LayoutMetrics;
    RECTL row{RowsLeft, m.ButtonY[mode], m.ButtonLeft - RowsRightGap,
              m.ButtonY[mode] + m.ButtonHeight};
    WinInvalidateRect(ClientWindow, &row, FALSE);
}

void MainWindow::EvaluateInputLine() {
    char buffer[InputReadSize];
    LONG length = WinQueryWindowText(InputLine, InputReadSize, buffer);
    InputText.assign(std::string_view(buffer, length > 0 ? static_cast<std::size_t>(length) : 0));
    const LanguageSettings& language = Startup.Language;
    InputResult = Evaluate(InputText, language.national);
    History.TextChanged(InputLineText());
    ResultTextArray before;
    for (const ResultRow& row : ResultRows) {
        before[row.mode] = ResultTexts[row.mode];
        ResultTexts[row.mode].clear();
    }
    if (!InputResult.errorFlag)
        FormatResults(InputResult.value, ResultTexts, language.overflowText);
    // Only the rows whose text changed are painted again: one keystroke often leaves the
    // integer rows as they were.
    for (const ResultRow& row : ResultRows)
        if (RowVisible(HiddenButtons, row.mode) && ResultTexts[row.mode] != before[row.mode])
            InvalidateRow(row.mode);
}

void MainWindow::ModeButtonPressed(int mode) {
    if (!InputResult.errorFlag) {
        CurrentMode = mode;
        if (!ResultTexts[mode].empty()) {
            CopyToClipboard(ClipboardForm(Startup.Language, mode, ResultTexts[mode]));
            AddToHistory(); // a copied expression was used
        }
        WinSetFocus(HWND_DESKTOP, InputLine);
        return;
    }
    // The expression has no value: say why in the top row, and put the cursor
    // just after the character where the engine found the problem.
    WinSetFocus(HWND_DESKTOP, InputLine);
    if (InputText.empty()) return;
    const int top = LayoutMetrics.FirstVisibleButton;
    ShortString message = Startup.Language.messageCatalogue[InputResult.errorIndex];
    message.append(InputResult.OperationName());
    ResultTexts[top] = message;
    InvalidateRow(top);
    auto cursor = static_cast<USHORT>(InputResult.errorPosition + 1);
    WinPostMsg(InputLine, EM_SETSEL, MPFROM2SHORT(cursor, cursor), MPVOID);
}

// After a change of the rows or the font: measure again, place the controls and
// give the frame the height they now need, its top edge where it was. The font
// that the settings give while the window is set up waits for the set-up's own
// measure, which brings the stored placement onto the screen.
void MainWindow::RelayoutFrame() {
    if (!InputLine) return;
    ComputeMetrics(false, true);
    Layout();
}

void MainWindow::ToggleRow(int mode) {
    HiddenButtons ^= static_cast<std::uint8_t>(1u << mode);
    if ((HiddenButtons & AllRowsHidden) == AllRowsHidden) {
        HiddenButtons ^= static_cast<std::uint8_t>(1u << mode); // the last row stays
        return;
    }
    const bool visible = RowVisible(HiddenButtons, mode);
    WinSendMsg(ButtonsMenu, MM_SETITEMATTR, MPFROM2SHORT(ModeRow(mode).menuItemId, TRUE),
               MPFROM2SHORT(MIA_CHECKED, visible ? MIA_CHECKED : 0));
    RelayoutFrame();
    WinInvalidateRect(ClientWindow, nullptr, TRUE);
}

// The keys the window takes for itself; false leaves the key to the
// default processing.
bool MainWindow::HandleKey(MPARAM mp1, MPARAM mp2) {
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT ch = SHORT1FROMMP(mp2);
    const USHORT vk = SHORT2FROMMP(mp2);
    if ((fs & KC_CTRL) && !(fs & KC_VIRTUALKEY)) {
        if (ch == 'a' || ch == 'A' || ch == '/') {
            WinSendMsg(InputLine, EM_SETSEL, MPFROM2SHORT(0, SelectAllEnd), MPVOID);
            return true;
        }
        if (ch == '0') {
            if (!(fs & KC_KEYUP)) DefaultFontSize();
            return true;
        }
        return false;
    }
    if ((fs & KC_ALT) && !(fs & KC_VIRTUALKEY)) {
        if ((ch >> 8) != 0) return false;
        const char letter =
            UpCaseChar(Startup.Language.national.upperCase, static_cast<char>(ch & 0xFF));
        for (const ModeButtonRow& row : ModeButtonTable) {
            if (letter == row.mnemonic) {
                WinSendMsg(ModeButtons[row.mode], BM_CLICK, MPFROMLONG(TRUE), MPVOID);
                return true;
            }
        }
        return false;
    }
    if ((fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP)) {
        if ((vk == VK_NEWLINE || vk == VK_ENTER) && CurrentMode != 0) {
            // Entered, the expression is used even when it has no value: the
            // history brings it back to be mended.
            AddToHistory();
            WinSendMsg(ModeButtons[CurrentMode], BM_CLICK, MPFROMLONG(TRUE), MPVOID);
            return true;
        }
        // Up and Down alone, with the list closed (the input line uses them while it is open).
        if ((vk == VK_UP || vk == VK_DOWN) && !(fs & (KC_SHIFT | KC_CTRL | KC_ALT))) {
            StepHistory(vk == VK_UP);
            return true;
        }
    }
    return false;
}

// Ctrl+0, as browsers and editors have it: the default size, in the face and style chosen.
void MainWindow::DefaultFontSize() {
    char buffer[FontBufferSize]{};
    const ULONG n =
        WinQueryPresParam(ClientWindow, PP_FONTNAMESIZE, 0, nullptr, FontBufferSize - 1, buffer, 0);
    const std::string_view current(buffer, strnlen(buffer, n));
    const std::string_view standard(DefaultFont);
    const std::size_t dot = current.find('.');
    std::string wanted(standard.substr(0, standard.find('.')));
    wanted +=
        dot == std::string_view::npos ? standard.substr(standard.find('.')) : current.substr(dot);
    if (wanted == current) return;
    WinSetPresParam(ClientWindow, PP_FONTNAMESIZE, static_cast<ULONG>(wanted.size() + 1),
                    wanted.data());
}

void MainWindow::SizeChanged(MPARAM mp2) {
    SWP swp{};
    WinQueryWindowPos(MainFrame, &swp);
    if (swp.fl & SWP_MINIMIZE) return;
    ClientWidth = SHORT1FROMMP(mp2);
    DecorHeight = swp.cy - SHORT2FROMMP(mp2);
    WindowPlacement.FrameWidth = swp.cx;
    WindowPlacement.FrameX = swp.x;
    WindowPlacement.FrameY = swp.y;
    // The height goes back to what the font and the rows need.
    ComputeMetrics();
    Layout();
    WinInvalidateRect(ClientWindow, nullptr, TRUE);
}

void MainWindow::PresParamChanged(MPARAM mp1) {
    if (LONGFROMMP(mp1) == PP_FONTNAMESIZE) {
        RelayoutFrame();
    }
    WinInvalidateRect(ClientWindow, nullptr, TRUE);
}

void MainWindow::Command(USHORT id) {
    if (id > IdInputLine && id <= IdInputLine + DisplayModeCount)
        ModeButtonPressed(id - IdInputLine);
    else if (id == IdAbout)
        ShowAbout(Startup.Language);
    else if (id > IdButtonsMenu && id <= IdButtonsMenu + DisplayModeCount)
        ToggleRow(id - IdButtonsMenu);
}

MRESULT MainWindow::HandleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        ClientWindow = hwnd;
        break;
    case WM_SIZE:
        SizeChanged(mp2);
        break;
    case WM_COMMAND:
        Command(SHORT1FROMMP(mp1));
        break;
    case WM_HELP:
        ShowHelp();
        break;
    case WM_SAVEAPPLICATION:
        // The display has gone and the process ends right after: no destructor will save.
        SaveSettings();
        break;
    case WM_PAINT:
        // The paint leaves nothing invalid, so the default processing that follows draws nothing.
        PaintResults(hwnd);
        break;
    case WM_PRESPARAMCHANGED:
        PresParamChanged(mp1);
        break;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == IdInputLine) {
            if (SHORT2FROMMP(mp1) == CBN_EFCHANGE)
                EvaluateInputLine();
            else if (SHORT2FROMMP(mp1) == CBN_SHOWLIST)
                AddToHistory();
        }
        break;
    case WM_MOUSEMOVE:
        ExtendSelection(static_cast<SHORT>(SHORT1FROMMP(mp1)));
        break;
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
        WinSetWindowPos(MainFrame, nullptr, 0, 0, 0, 0, SWP_MINIMIZE);
        break;
    case WM_CHAR:
        if (HandleKey(mp1, mp2)) return MRFROMLONG(0);
        break;
    case WM_BUTTON1MOTIONSTART:
        BeginSelection(static_cast<SHORT>(SHORT1FROMMP(mp1)),
                       static_cast<SHORT>(SHORT2FROMMP(mp1)));
        break;
    case WM_BUTTON1MOTIONEND:
        EndSelection();
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
