// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's geometry as one pure function: the font decides the height of
// every line, the visible rows the height of the window; only its width and
// where it stands are the user's. Pixels, y upwards.

#include <array>
#include <cstdint>

#include "numfmt/result_format.h"
#include "platform/pm/pmdef.h"

// Bit n of the hidden-row byte hides the row of mode n (numfmt/result_rows.h);
// bit 0 and the bits past the last row mean nothing.
inline constexpr std::uint8_t AllRowsHidden = [] {
    std::uint8_t mask = 0;
    for (const ResultRow& row : ResultRows)
        mask |= static_cast<std::uint8_t>(1u << row.mode);
    return mask;
}();
constexpr bool RowVisible(std::uint8_t hidden, int mode) {
    return (hidden & (1u << mode)) == 0;
}

// Where the frame stands and how big it is.
struct WindowPlacementState {
    LONG frameX = 99999;
    LONG frameY = 99999;
    LONG frameWidth = 500;
    LONG frameHeight = 221;
};

// The rows and buttons inside the client.
struct LayoutMetricsState {
    LONG lineHeight = 0;
    LONG buttonWidth = 0;
    LONG buttonLeft = 0;
    LONG buttonHeight = 0;
    std::array<LONG, DisplayModeCount + 1> buttonY{}; // 0 for a hidden button
    LONG inputBase = 0;
    int firstVisibleButton = 0; // the top visible row; 0: none is visible
};

// What the client's font measures.
struct FontMetrics {
    LONG lineHeight = 0;   // from the bottom to the top of a line of text
    LONG captionWidth = 0; // the widest caption, as many characters as its name has
};

struct ScreenSize {
    LONG width = 0;
    LONG height = 0;
};

// A control's rectangle in its parent.
struct ControlRect {
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
};

struct GeometryInput {
    FontMetrics font;
    std::uint8_t hiddenButtons = 0; // as RowVisible reads it
    ScreenSize screen;
    WindowPlacementState placement; // where the frame stands, or stood when it was saved
    // Placement comes from the profile: it is first brought onto the screen
    // with a usable size (positions off its left or bottom edge stay, as long
    // as enough of the frame is left on the screen to take it back). A
    // placement the user gave by moving the frame is kept as it is, but for
    // the top edge.
    bool storedPlacement = false;
    LONG decorHeight = 0; // frame height minus client height
    LONG clientWidth = 0;
    int historyCount = 0; // entries in the input line's list
    // The height changes under the user's eyes (rows hidden or shown, another
    // font): the top edge stays where it is, as Placement.frameHeight had it.
    bool keepTopEdge = false;
};

struct WindowGeometry {
    WindowPlacementState placement; // its height is what the rows need
    LayoutMetricsState metrics;
    // The combination box's rectangle, which includes its list.
    ControlRect inputLine;
};

// Defined for every input: sizes and positions that no screen has saturate
// instead of overflowing.
WindowGeometry ComputeGeometry(const GeometryInput& in);

// How much of a stored frame is always left on the screen: this much of its
// width (or all of a narrower frame), and its top edge at least this high
// above the screen's bottom, so that its title bar can be taken.
inline constexpr LONG MinVisibleWidth = 64;
inline constexpr LONG MinVisibleTop = 32;
// The narrowest stored frame, in button widths: the rows keep room for a
// result beside the buttons.
inline constexpr LONG MinWidthInButtons = 4;
