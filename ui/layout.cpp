// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the frame and its controls where geometry.cpp says, and keeps the
// frame's height to it while the user sizes the frame.

#include "ui/main_window.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

// Turns the client's font, the hidden rows and the placement into positions through
// ComputeGeometry, then applies them to the windows. Measure leaves its results in the
// WindowLayout that the window's methods share, so it has to run before Layout or PlaceFrame,
// which only read them. PositionInputLine computes afresh from the font last measured. The frame
// procedure feeds the user's moves back into the placement and holds sizing to its height.
GeometryInput WindowLayout::Now(ScreenSize screen, int listEntries, bool storedPlacement,
                                bool keepTopEdge) const {
    return {font,        hiddenRows,  screen,      placement,  storedPlacement,
            decorHeight, clientWidth, listEntries, keepTopEdge};
}

void WindowLayout::Measure(HWND client, ScreenSize screen, int listEntries, bool storedPlacement,
                           bool keepTopEdge) {
    // The widest caption, measured as many characters of it as its name has.
    const ModeButtonRow& widest = ModeRow(WidestRow().mode);
    POINTL box[TXTBOX_COUNT]{};
    HPS hps = WinGetPS(client);
    GpiQueryTextBox(hps, static_cast<LONG>(WidestRow().name.size()), widest.caption, TXTBOX_COUNT,
                    box);
    WinReleasePS(hps);
    font.lineHeight = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
    // The concatenation point is where a following character would start, so this is the caption's
    // full advance, not just its inked width.
    font.captionWidth = box[TXTBOX_CONCAT].x;

    const WindowGeometry g =
        ComputeGeometry(Now(screen, listEntries, storedPlacement, keepTopEdge));
    // The result replaces the placement it was computed from, so the next call with keepTopEdge
    // knows the old height: y 100 and height 221 put the top at 321, and a new height of 191 moves
    // y to 130.
    placement = g.placement;
    metrics = g.metrics;
}

void WindowLayout::FitFontToScreen(HWND client, ScreenSize screen, int listEntries,
                                   const WindowPlacementState& stored) {
    // A few steps at most: each asks for the size that the last one's height says fits.
    constexpr int Steps = 6;
    constexpr long long SmallestPoints = 4;
    const long long room = screen.height - MinVisibleTop;
    for (int step = 0; step < Steps && room > 0 && placement.frameHeight > room; ++step) {
        char buffer[FontBufferSize]{};
        const ULONG n =
            WinQueryPresParam(client, PP_FONTNAMESIZE, 0, nullptr, FontBufferSize - 1, buffer, 0);
        const std::string_view value(buffer, strnlen(buffer, n));
        const std::size_t dot = value.find('.');
        long long points = 0;
        // Only digits may stand before the dot. With none, or a number too large, points stays 0
        // and the last test gives up.
        if (dot == std::string_view::npos ||
            std::from_chars(value.data(), value.data() + dot, points).ptr != value.data() + dot ||
            points <= SmallestPoints)
            return;
        // 12 points at height 900 with room for 736 give 9. The height exceeds the room, so the
        // quotient is below points and every step shrinks the font; points above 4 keeps the
        // clamp's bounds in order.
        const long long fits =
            std::clamp(points * room / placement.frameHeight, SmallestPoints, points - 1);
        std::string smaller = std::to_string(fits) + std::string(value.substr(dot));
        WinSetPresParam(client, PP_FONTNAMESIZE, static_cast<ULONG>(smaller.size() + 1),
                        smaller.data());
        // Measure has already shifted or widened the placement for the larger font, so each try
        // starts again from the stored one.
        placement = stored;
        Measure(client, screen, listEntries, true);
    }
}

void MainWindow::ComputeMetrics(bool storedPlacement, bool keepTopEdge) {
    geometry.Measure(clientWindow, Screen(), input.ListEntries(), storedPlacement, keepTopEdge);
}

void MainWindow::PositionInputLine() {
    // Only the input line's rectangle is taken; the stored placement and metrics stay as they are.
    const ControlRect r =
        ComputeGeometry(geometry.Now(Screen(), input.ListEntries(), false)).inputLine;
    WinSetWindowPos(input.Handle(), nullptr, r.x, r.y, r.cx, r.cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
}

void MainWindow::PlaceFrame(ULONG flags) {
    const WindowPlacementState& p = geometry.placement;
    WinSetWindowPos(mainFrame, nullptr, p.frameX, p.frameY, p.frameWidth, p.frameHeight, flags);
}

void MainWindow::Layout() {
    const LayoutMetricsState& m = geometry.metrics;
    PositionInputLine();
    for (const ModeButtonRow& row : ModeButtonTable) {
        // A hidden row has no place in the stack (its buttonY is 0), so its button is only hidden,
        // neither moved nor sized.
        if (RowVisible(geometry.hiddenRows, row.mode))
            WinSetWindowPos(modeButtons[row.mode], nullptr, m.buttonLeft, m.buttonY[row.mode],
                            m.buttonWidth, m.buttonHeight, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        else
            WinSetWindowPos(modeButtons[row.mode], nullptr, 0, 0, 0, 0, SWP_HIDE);
    }
    PlaceFrame(SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
}

MRESULT MainWindow::FrameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The object is the client's: its window word holds it while it lives, and
    // the subclassing ends with it.
    auto& w = *static_cast<MainWindow*>(WinQueryWindowPtr(WinWindowFromID(hwnd, FID_CLIENT), 0));
    switch (msg) {
    case WM_QUERYTRACKINFO: {
        // The previous procedure fills in the tracking data first; called later, it could
        // overwrite the heights set here.
        w.previousFrameProc(hwnd, msg, mp1, mp2);
        // The width is the user's; the height snaps back to what the rows need.
        auto* track = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2));
        // Equal minimum and maximum leave the height no range to move in.
        track->ptlMinTrackSize.y = w.geometry.placement.frameHeight;
        track->ptlMaxTrackSize.y = w.geometry.placement.frameHeight;
        return MRFROMLONG(TRUE);
    }
    // Recorded so that the next Measure starts from where the frame now stands; width and height
    // are not taken here.
    case WM_MOVE: {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        w.geometry.placement.frameX = swp.x;
        w.geometry.placement.frameY = swp.y;
        return w.previousFrameProc(hwnd, msg, mp1, mp2);
    }
    default:
        return w.previousFrameProc(hwnd, msg, mp1, mp2);
    }
}
