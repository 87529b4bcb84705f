// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the frame and its controls where geometry.cpp says, and keeps the
// frame's height to it while the user sizes the frame.

#include "ui/main_window.h"

GeometryInput MainWindow::GeometryNow(bool storedPlacement) const {
    return {Font,
            HiddenButtons,
            {Startup.ScreenWidth, Startup.ScreenHeight},
            WindowPlacement,
            storedPlacement,
            DecorHeight,
            ClientWidth,
            HistoryCount};
}

void MainWindow::ComputeMetrics(bool storedPlacement) {
    // The widest caption, measured as many characters of it as its name has.
    const ModeButtonRow& widest = ModeRow(WidestRow().mode);
    POINTL box[TXTBOX_COUNT]{};
    HPS hps = WinGetPS(ClientWindow);
    GpiQueryTextBox(hps, static_cast<LONG>(WidestRow().name.size()), widest.caption, TXTBOX_COUNT,
                    box);
    WinReleasePS(hps);
    Font.LineHeight = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
    Font.CaptionWidth = box[TXTBOX_CONCAT].x;

    const WindowGeometry g = ComputeGeometry(GeometryNow(storedPlacement));
    WindowPlacement = g.Placement;
    LayoutMetrics = g.Metrics;
}

void MainWindow::PositionInputLine() {
    const ControlRect r = ComputeGeometry(GeometryNow(false)).InputLine;
    WinSetWindowPos(InputLine, nullptr, r.x, r.y, r.cx, r.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
}

void MainWindow::PlaceFrame(ULONG flags) {
    const WindowPlacementState& p = WindowPlacement;
    WinSetWindowPos(MainFrame, nullptr, p.FrameX, p.FrameY, p.FrameWidth, p.FrameHeight, flags);
}

void MainWindow::Layout() {
    const LayoutMetricsState& m = LayoutMetrics;
    PositionInputLine();
    for (const ModeButtonRow& row : ModeButtonTable) {
        if (RowVisible(HiddenButtons, row.mode))
            WinSetWindowPos(ModeButtons[row.mode], nullptr, m.ButtonLeft, m.ButtonY[row.mode],
                            m.ButtonWidth, m.ButtonHeight, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        else
            WinSetWindowPos(ModeButtons[row.mode], nullptr, 0, 0, 0, 0, SWP_HIDE);
    }
    PlaceFrame(SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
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
