// SPDX-License-Identifier: GPL-3.0-or-later
// The window's geometry: button stack, input line and frame height from the
// font, the visible rows, the screen and the placement.

#include "ui/geometry.h"

#include <algorithm>
#include <climits>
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

// Measures larger than any screen's: what the font and the frame may measure
// before the sums below could leave 32 bits.
constexpr LONG MeasureLimit = 1 << 20;

using Wide = long long;

LONG Saturate(Wide v) {
    return static_cast<LONG>(std::clamp<Wide>(v, INT_MIN, INT_MAX));
}

LONG Measure(LONG v) {
    return std::clamp<LONG>(v, 0, MeasureLimit);
}

// A stored placement brought onto the screen: inside its right and top edges
// (with sums that cannot overflow); a size that is none takes the default, a
// frame too narrow to use is widened, and one off the left edge keeps a part
// on the screen to take it by.
WindowPlacementState OnScreen(WindowPlacementState p, ScreenSize screen, LONG minWidth) {
    const WindowPlacementState defaults;
    if (p.FrameWidth <= 0) p.FrameWidth = defaults.FrameWidth;
    if (p.FrameHeight <= 0) p.FrameHeight = defaults.FrameHeight;
    p.FrameWidth = std::max(p.FrameWidth, minWidth);
    if (screen.Width > 0) {
        if (p.FrameWidth > screen.Width) p.FrameWidth = screen.Width;
        if (Wide{p.FrameX} + p.FrameWidth > screen.Width) p.FrameX = screen.Width - p.FrameWidth;
        const LONG visible = std::min(p.FrameWidth, MinVisibleWidth);
        if (Wide{p.FrameX} + p.FrameWidth < visible) p.FrameX = visible - p.FrameWidth;
    }
    if (screen.Height > 0) {
        if (p.FrameHeight > screen.Height) p.FrameHeight = screen.Height;
        if (Wide{p.FrameY} + p.FrameHeight > screen.Height)
            p.FrameY = screen.Height - p.FrameHeight;
    }
    return p;
}

} // namespace

WindowGeometry ComputeGeometry(const GeometryInput& in) {
    WindowGeometry g;
    WindowPlacementState& p = g.Placement;
    LayoutMetricsState& m = g.Metrics;

    m.LineHeight = Measure(in.Font.LineHeight);
    m.ButtonWidth = Measure(in.Font.CaptionWidth) + ButtonExtraWidth;
    const LONG minWidth = std::min(Saturate(Wide{MinWidthInButtons} * m.ButtonWidth),
                                   in.Screen.Width > 0 ? in.Screen.Width : LONG{INT_MAX});
    p = in.StoredPlacement ? OnScreen(in.Placement, in.Screen, minWidth) : in.Placement;
    const LONG oldTop = Saturate(Wide{p.FrameY} + p.FrameHeight);

    m.ButtonLeft = Saturate(Wide{p.FrameWidth} - m.ButtonWidth - RightMargin);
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

    // The height is the rows'; the top edge stays on the screen (and where it
    // was, when the height changes under the user's eyes).
    p.FrameHeight = m.InputBase + m.LineHeight + Measure(in.DecorHeight) + TopMargin;
    if (in.KeepTopEdge) p.FrameY = Saturate(Wide{oldTop} - p.FrameHeight);
    if (Wide{p.FrameY} + p.FrameHeight > in.Screen.Height)
        p.FrameY = Saturate(Wide{in.Screen.Height} - p.FrameHeight);
    // A stored frame off the bottom edge keeps its title bar on the screen.
    const LONG titleVisible = std::max(MinVisibleTop, Measure(in.DecorHeight));
    if (in.StoredPlacement && in.Screen.Height > 0 && Wide{p.FrameY} + p.FrameHeight < titleVisible)
        p.FrameY = titleVisible - p.FrameHeight;

    // The list grows down by a line per history entry until it would pass the
    // bottom of the client.
    const LONG n = std::clamp(in.HistoryCount, 0, MeasureLimit);
    LONG shown = n;
    if (m.LineHeight > 0 && Wide{m.InputBase} - (Wide{n} + 1) * m.LineHeight < 0)
        shown = m.InputBase / m.LineHeight;
    g.InputLine = {InputLeft, Saturate(Wide{m.InputBase} - (Wide{shown} + 1) * m.LineHeight),
                   Saturate(Wide{in.ClientWidth} - InputLeft),
                   Saturate((Wide{shown} + 2) * m.LineHeight)};
    return g;
}
