// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's procedure (MainWindow::HandleMessage), which hands each
// message to the part it is for, and what the messages of the input line, of
// size and of font changes do. The commands and keys are in commands.cpp.

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/evaluator.h"
#include "l10n/message_file.h"
#include "l10n/upper_case.h"
#include "ui/main_window.h"

void MainWindow::EvaluateInputLine() {
    const LanguageSettings& language = startup.language;
    input.Evaluate(language);
    const EvaluateResult& result = input.Result();
    ResultTextArray before;
    for (const ResultRow& row : ResultRows) {
        before[row.mode] = rows.texts[row.mode];
        rows.texts[row.mode].clear();
    }
    if (!result.errorFlag) FormatResults(result.value, rows.texts, language.overflowText);
    // Only the rows whose text changed are painted again: one keystroke often leaves the
    // integer rows as they were.
    for (const ResultRow& row : ResultRows)
        if (RowVisible(geometry.hiddenRows, row.mode) && rows.texts[row.mode] != before[row.mode])
            rows.InvalidateRow(clientWindow, geometry.metrics, row.mode);
}

// After a change of the rows or the font: measure again, place the controls and
// give the frame the height they now need, its top edge where it was. The font
// that the settings give while the window is set up waits for the set-up's own
// measure, which brings the stored placement onto the screen.
void MainWindow::RelayoutFrame() {
    if (!input.Handle()) return;
    ComputeMetrics(false, true);
    Layout();
}

void MainWindow::SizeChanged(MPARAM mp2) {
    SWP swp{};
    WinQueryWindowPos(mainFrame, &swp);
    if (swp.fl & SWP_MINIMIZE) return;
    geometry.clientWidth = SHORT1FROMMP(mp2);
    geometry.decorHeight = swp.cy - SHORT2FROMMP(mp2);
    geometry.placement.frameWidth = swp.cx;
    geometry.placement.frameX = swp.x;
    geometry.placement.frameY = swp.y;
    // The height goes back to what the font and the rows need.
    ComputeMetrics();
    Layout();
    WinInvalidateRect(clientWindow, nullptr, TRUE);
}

void MainWindow::PresParamChanged(MPARAM mp1) {
    if (LONGFROMMP(mp1) == PP_FONTNAMESIZE) {
        RelayoutFrame();
    }
    WinInvalidateRect(clientWindow, nullptr, TRUE);
}

void MainWindow::AddToHistory() {
    if (input.Use()) PositionInputLine(); // the list is one line taller
}

MRESULT MainWindow::HandleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        clientWindow = hwnd;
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
        rows.Paint(hwnd, geometry.metrics, geometry.hiddenRows);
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
        rows.ExtendSelection(clientWindow, geometry.metrics, static_cast<SHORT>(SHORT1FROMMP(mp1)));
        break;
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
        WinSetWindowPos(mainFrame, nullptr, 0, 0, 0, 0, SWP_MINIMIZE);
        break;
    case WM_CHAR:
        if (HandleKey(mp1, mp2)) return MRFROMLONG(0);
        break;
    case WM_BUTTON1MOTIONSTART:
        rows.BeginSelection(geometry.metrics, geometry.hiddenRows,
                            static_cast<SHORT>(SHORT1FROMMP(mp1)),
                            static_cast<SHORT>(SHORT2FROMMP(mp1)));
        break;
    case WM_BUTTON1MOTIONEND:
        if (std::optional<ShortString> part = rows.EndSelection(clientWindow, geometry.metrics))
            CopyToClipboard(*part);
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
