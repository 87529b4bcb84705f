// SPDX-License-Identifier: GPL-3.0-or-later
// The window's geometry: button stack, input line and frame height from the
// font, the visible rows, the screen and the placement.

#include "ui/geometry.h"

#include <algorithm>
#include <climits>
#include <iterator>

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
    if (p.frameWidth <= 0) p.frameWidth = defaults.frameWidth;
    if (p.frameHeight <= 0) p.frameHeight = defaults.frameHeight;
    p.frameWidth = std::max(p.frameWidth, minWidth);
    if (screen.width > 0) {
        if (p.frameWidth > screen.width) p.frameWidth = screen.width;
        if (Wide{p.frameX} + p.frameWidth > screen.width) p.frameX = screen.width - p.frameWidth;
        const LONG visible = std::min(p.frameWidth, MinVisibleWidth);
        if (Wide{p.frameX} + p.frameWidth < visible) p.frameX = visible - p.frameWidth;
    }
    if (screen.height > 0) {
        if (p.frameHeight > screen.height) p.frameHeight = screen.height;
        if (Wide{p.frameY} + p.frameHeight > screen.height)
            p.frameY = screen.height - p.frameHeight;
    }
    return p;
}

} // namespace

WindowGeometry ComputeGeometry(const GeometryInput& in) {
    WindowGeometry g;
    WindowPlacementState& p = g.placement;
    LayoutMetricsState& m = g.metrics;

    m.lineHeight = Measure(in.font.lineHeight);
    m.buttonWidth = Measure(in.font.captionWidth) + ButtonExtraWidth;
    const LONG minWidth = std::min(Saturate(Wide{MinWidthInButtons} * m.buttonWidth),
                                   in.screen.width > 0 ? in.screen.width : LONG{INT_MAX});
    p = in.storedPlacement ? OnScreen(in.placement, in.screen, minWidth) : in.placement;
    const LONG oldTop = Saturate(Wide{p.frameY} + p.frameHeight);

    m.buttonLeft = Saturate(Wide{p.frameWidth} - m.buttonWidth - RightMargin);
    m.buttonHeight = m.lineHeight + ButtonExtraHeight;

    // Stack the visible buttons from the bottom: the table's last row lowest.
    LONG pos = StackBottom;
    // (Reverse iterators: clang's ranges do not take libstdc++'s views of an array.)
    for (auto it = std::rbegin(ResultRows); it != std::rend(ResultRows); ++it) {
        const ResultRow& row = *it;
        if (!RowVisible(in.hiddenButtons, row.mode)) continue;
        m.firstVisibleButton = row.mode;
        m.buttonY[row.mode] = pos;
        pos += m.lineHeight + RowPitchExtra;
    }
    m.inputBase = pos + InputGap;

    // The height is the rows'; the top edge stays on the screen (and where it
    // was, when the height changes under the user's eyes).
    p.frameHeight = m.inputBase + m.lineHeight + Measure(in.decorHeight) + TopMargin;
    if (in.keepTopEdge) p.frameY = Saturate(Wide{oldTop} - p.frameHeight);
    if (Wide{p.frameY} + p.frameHeight > in.screen.height)
        p.frameY = Saturate(Wide{in.screen.height} - p.frameHeight);
    // A stored frame off the bottom edge keeps its title bar on the screen.
    const LONG titleVisible = std::max(MinVisibleTop, Measure(in.decorHeight));
    if (in.storedPlacement && in.screen.height > 0 && Wide{p.frameY} + p.frameHeight < titleVisible)
        p.frameY = titleVisible - p.frameHeight;

    // The list grows down by a line per history entry until it would pass the
    // bottom of the client.
    const LONG n = std::clamp(in.historyCount, 0, MeasureLimit);
    LONG shown = n;
    if (m.lineHeight > 0 && Wide{m.inputBase} - (Wide{n} + 1) * m.lineHeight < 0)
        shown = m.inputBase / m.lineHeight;
    g.inputLine = {InputLeft, Saturate(Wide{m.inputBase} - (Wide{shown} + 1) * m.lineHeight),
                   Saturate(Wide{in.clientWidth} - InputLeft),
                   Saturate((Wide{shown} + 2) * m.lineHeight)};
    return g;
}
