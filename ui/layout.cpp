// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the frame and its controls where geometry.cpp says, and keeps the
// frame's height to it while the user sizes the frame.

#include "ui/main_window.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

GeometryInput MainWindow::GeometryNow(bool storedPlacement, bool keepTopEdge) const {
    return {Font,
            HiddenButtons,
            {Startup.ScreenWidth, Startup.ScreenHeight},
            WindowPlacement,
            storedPlacement,
            DecorHeight,
            ClientWidth,
            HistoryCount,
            keepTopEdge};
}

void MainWindow::ComputeMetrics(bool storedPlacement, bool keepTopEdge) {
    // The widest caption, measured as many characters of it as its name has.
    const ModeButtonRow& widest = ModeRow(WidestRow().mode);
    POINTL box[TXTBOX_COUNT]{};
    HPS hps = WinGetPS(ClientWindow);
    GpiQueryTextBox(hps, static_cast<LONG>(WidestRow().name.size()), widest.caption, TXTBOX_COUNT,
                    box);
    WinReleasePS(hps);
    Font.LineHeight = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
    Font.CaptionWidth = box[TXTBOX_CONCAT].x;

    const WindowGeometry g = ComputeGeometry(GeometryNow(storedPlacement, keepTopEdge));
    WindowPlacement = g.Placement;
    LayoutMetrics = g.Metrics;
}

void MainWindow::FitFontToScreen(const WindowPlacementState& stored) {
    // A few steps at most: each asks for the size that the last one's height says fits.
    constexpr int Steps = 6;
    constexpr long long SmallestPoints = 4;
    const long long room = Startup.ScreenHeight - MinVisibleTop;
    for (int step = 0; step < Steps && room > 0 && WindowPlacement.FrameHeight > room; ++step) {
        char buffer[FontBufferSize]{};
        const ULONG n = WinQueryPresParam(ClientWindow, PP_FONTNAMESIZE, 0, nullptr,
                                          FontBufferSize - 1, buffer, 0);
        const std::string_view value(buffer, strnlen(buffer, n));
        const std::size_t dot = value.find('.');
        long long points = 0;
        if (dot == std::string_view::npos ||
            std::from_chars(value.data(), value.data() + dot, points).ptr != value.data() + dot ||
            points <= SmallestPoints)
            return;
        const long long fits =
            std::clamp(points * room / WindowPlacement.FrameHeight, SmallestPoints, points - 1);
        std::string smaller = std::to_string(fits) + std::string(value.substr(dot));
        WinSetPresParam(ClientWindow, PP_FONTNAMESIZE, static_cast<ULONG>(smaller.size() + 1),
                        smaller.data());
        WindowPlacement = stored;
        ComputeMetrics(true);
    }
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
