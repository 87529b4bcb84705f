// SPDX-License-Identifier: GPL-3.0-or-later
// The window's geometry: button stack, input line and frame height from the
// font, the visible rows, the screen and the placement.

#include "ui/geometry.h"

#include <ranges>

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

// A stored placement wholly on the screen, but for positions off its left or
// bottom edge.
WindowPlacementState OnScreen(WindowPlacementState p, ScreenSize screen) {
    if (p.FrameWidth > screen.Width) p.FrameWidth = screen.Width;
    if (p.FrameX + p.FrameWidth > screen.Width) p.FrameX = screen.Width - p.FrameWidth;
    if (p.FrameHeight > screen.Height) p.FrameHeight = screen.Height;
    if (p.FrameY + p.FrameHeight > screen.Height) p.FrameY = screen.Height - p.FrameHeight;
    return p;
}

} // namespace

WindowGeometry ComputeGeometry(const GeometryInput& in) {
    WindowGeometry g;
    WindowPlacementState& p = g.Placement;
    LayoutMetricsState& m = g.Metrics;
    p = in.StoredPlacement ? OnScreen(in.Placement, in.Screen) : in.Placement;

    m.LineHeight = in.Font.LineHeight;
    m.ButtonWidth = in.Font.CaptionWidth + ButtonExtraWidth;
    m.ButtonLeft = p.FrameWidth - m.ButtonWidth - RightMargin;
    m.ButtonHeight = m.LineHeight + ButtonExtraHeight;

    // Stack the visible buttons from the bottom: the table's last row lowest.
    LONG pos = StackBottom;
    for (const ResultRow& row : ResultRows | std::views::reverse) {
        if (!RowVisible(in.HiddenButtons, row.mode)) continue;
        m.FirstVisibleButton = row.mode;
        m.ButtonY[row.mode] = pos;
        pos += m.LineHeight + RowPitchExtra;
    }
    m.InputBase = pos + InputGap;

    // The height is the rows'; the top edge stays on the screen.
    p.FrameHeight = m.InputBase + m.LineHeight + in.DecorHeight + TopMargin;
    if (p.FrameY + p.FrameHeight > in.Screen.Height) p.FrameY = in.Screen.Height - p.FrameHeight;

    // The list grows down by a line per history entry until it would pass the
    // bottom of the client.
    LONG n = in.HistoryCount;
    if (m.LineHeight > 0 && m.InputBase - (n + 1) * m.LineHeight < 0)
        n = m.InputBase / m.LineHeight;
    g.InputLine = {InputLeft, m.InputBase - (n + 1) * m.LineHeight, in.ClientWidth - InputLeft,
                   (n + 2) * m.LineHeight};
    return g;
}
