// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry: the font decides the height of every line, the visible rows the
// height of the window; only its width is the user's.

#include "ui/main_window.h"

namespace {

// Button stack spacing, all in pixels.
constexpr LONG StackBottom = 4;       // below the lowest button
constexpr LONG RowPitchExtra = 8;     // a row is LineHeight + 8 high
constexpr LONG ButtonExtraHeight = 7; // a button is LineHeight + 7 high
constexpr LONG ButtonExtraWidth = 15; // beside the caption's width
constexpr LONG RightMargin = 8;       // between the buttons and the frame's right edge
constexpr LONG InputGap = 6;          // between the top button and the input line
constexpr LONG TopMargin = 6;         // above the input line
constexpr LONG InputLeft = 5;

} // namespace

void MainWindow::ComputeMetrics() {
    LayoutMetricsState& m = LayoutMetrics;
    WindowPlacementState& p = WindowPlacement;

    // The widest caption, "~Time", measured as its first four characters.
    POINTL box[TXTBOX_COUNT]{};
    HPS hps = WinGetPS(ClientWindow);
    GpiQueryTextBox(hps, 4, ModeRow(Time).caption, TXTBOX_COUNT, box);
    WinReleasePS(hps);

    m.ButtonWidth = box[TXTBOX_CONCAT].x + ButtonExtraWidth;
    m.ButtonLeft = p.FrameWidth - m.ButtonWidth - RightMargin;
    m.LineHeight = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;

    // Stack the visible buttons from the bottom: Time lowest, Dec highest.
    LONG pos = StackBottom;
    for (int i = DisplayModeCount; i >= 1; --i) {
        if (!RowVisible(HiddenButtons, i)) continue;
        m.FirstVisibleButton = i;
        m.ButtonY[i] = pos;
        pos += m.LineHeight + RowPitchExtra;
    }
    m.ButtonHeight = m.LineHeight + ButtonExtraHeight;
    m.InputBase = pos + InputGap;

    p.FrameHeight = m.InputBase + m.LineHeight + DecorHeight + TopMargin;
    LONG screenHeight = ScreenHeight;
    if (p.FrameY + p.FrameHeight > screenHeight) p.FrameY = screenHeight - p.FrameHeight;
}

void MainWindow::PositionInputLine() {
    const LayoutMetricsState& m = LayoutMetrics;
    // The combination box's rectangle includes its list, which grows down by a
    // line per history entry until it would pass the bottom of the client.
    LONG n = HistoryCount;
    if (m.LineHeight > 0 && m.InputBase - (n + 1) * m.LineHeight < 0)
        n = m.InputBase / m.LineHeight;
    WinSetWindowPos(InputLine, nullptr, InputLeft, m.InputBase - (n + 1) * m.LineHeight,
                    ClientWidth - InputLeft, (n + 2) * m.LineHeight,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW);
}

void MainWindow::Layout() {
    const LayoutMetricsState& m = LayoutMetrics;
    const WindowPlacementState& p = WindowPlacement;
    PositionInputLine();
    for (const ModeButtonRow& row : ModeButtonTable) {
        if (RowVisible(HiddenButtons, row.mode))
            WinSetWindowPos(ModeButtons[row.mode], nullptr, m.ButtonLeft, m.ButtonY[row.mode],
                            m.ButtonWidth, m.ButtonHeight, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        else
            WinSetWindowPos(ModeButtons[row.mode], nullptr, 0, 0, 0, 0, SWP_HIDE);
    }
    WinSetWindowPos(MainFrame, nullptr, p.FrameX, p.FrameY, p.FrameWidth, p.FrameHeight,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
}

MRESULT MainWindow::FrameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The object is the client's: its window word holds it while it lives, and
    // the subclassing ends with it.
    auto& w = *static_cast<MainWindow*>(WinQueryWindowPtr(WinWindowFromID(hwnd, FID_CLIENT), 0));
    switch (msg) {
    case WM_QUERYTRACKINFO: {
        w.PreviousFrameProc(hwnd, msg, mp1, mp2);
        // The width is the user's; the height snaps back to what the rows need.
        auto* track = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
        track->ptlMinTrackSize.y = w.WindowPlacement.FrameHeight;
        track->ptlMaxTrackSize.y = w.WindowPlacement.FrameHeight;
        return MRFROMLONG(TRUE);
    }
    case WM_MOVE: {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        w.WindowPlacement.FrameX = swp.x;
        w.WindowPlacement.FrameY = swp.y;
        return w.PreviousFrameProc(hwnd, msg, mp1, mp2);
    }
    default:
        return w.PreviousFrameProc(hwnd, msg, mp1, mp2);
    }
}
