// SPDX-License-Identifier: GPL-3.0-or-later
// The window's geometry from font, rows, screen and placement, without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "ui/geometry.h"

namespace {

// The default font on the offscreen platform: 19 pixels a line, "Time" 39 wide.
constexpr FontMetrics DefaultFont{19, 39};
constexpr ScreenSize Screen{800, 800};
constexpr LONG Decor = 28;
using Wide = long long;

GeometryInput Input(WindowPlacementState placement, std::uint8_t hidden = 0, bool stored = false,
                    FontMetrics font = DefaultFont, int history = 0) {
    return {font,
            hidden,
            Screen,
            placement,
            stored,
            Decor,
            std::max<LONG>(placement.frameWidth, 8) - 8,
            history};
}

TEST(GeometryTest, PlacementAndHeight) {
    struct Case {
        const char* what;
        GeometryInput in;
        WindowPlacementState expected;
    };
    const Case cases[] = {
        {"six rows, where the user put it", Input({100, 100, 500, 0}), {100, 100, 500, 225}},
        {"the height is never the stored one",
         Input({100, 100, 500, 400}, 0, true),
         {100, 100, 500, 225}},
        {"two rows fewer, two pitches lower",
         Input({100, 100, 500, 0}, 0x06),
         {100, 100, 500, 171}},
        {"one row left", Input({100, 100, 500, 0}, 0x3E), {100, 100, 500, 90}},
        {"a larger font", Input({100, 100, 500, 0}, 0, false, {30, 60}), {100, 100, 500, 302}},
        {"the top edge comes back onto the screen",
         Input({100, 700, 500, 0}),
         {100, 575, 500, 225}},
        {"off the left and bottom edges it stays", Input({-70, -50, 300, 0}), {-70, -50, 300, 225}},
        {"moved off the right edge it stays", Input({700, 100, 500, 0}), {700, 100, 500, 225}},
        {"stored off the right edge comes back",
         Input({700, 100, 500, 221}, 0, true),
         {300, 100, 500, 225}},
        {"stored wider than the screen", Input({100, 100, 5000, 221}, 0, true), {0, 100, 800, 225}},
        // The stored height first keeps the top on the screen, then the rows'
        // height replaces it: the frame stands lower than it had to.
        {"stored taller than the screen",
         Input({100, 500, 500, 5000}, 0, true),
         {100, 0, 500, 225}},
        {"first start: the defaults", Input(WindowPlacementState{}, 0, true), {300, 575, 500, 225}},
        {"stored off the left and bottom edges stays",
         Input({-70, -50, 300, 117}, 0, true),
         {-70, -50, 300, 225}},
    };
    for (const Case& c : cases) {
        const WindowPlacementState p = ComputeGeometry(c.in).placement;
        EXPECT_EQ(p.frameX, c.expected.frameX) << c.what;
        EXPECT_EQ(p.frameY, c.expected.frameY) << c.what;
        EXPECT_EQ(p.frameWidth, c.expected.frameWidth) << c.what;
        EXPECT_EQ(p.frameHeight, c.expected.frameHeight) << c.what;
    }
}

TEST(GeometryTest, ButtonsStackFromTheBottomBesideTheRightEdge) {
    const LayoutMetricsState m = ComputeGeometry(Input({100, 100, 500, 0}, 0x24)).metrics;
    EXPECT_EQ(m.lineHeight, 19);
    EXPECT_EQ(m.buttonWidth, 54);
    EXPECT_EQ(m.buttonLeft, 500 - 54 - 8);
    EXPECT_EQ(m.buttonHeight, 26);
    // Hex and Exp hidden: Time, Oct, Bin, Dec from the bottom, 27 apart.
    const LONG expectedY[] = {0, 85, 0, 58, 31, 0, 4};
    for (int mode = Dec; mode <= Time; ++mode)
        EXPECT_EQ(m.buttonY[mode], expectedY[mode]) << mode;
    EXPECT_EQ(m.firstVisibleButton, Dec);
    EXPECT_EQ(m.inputBase, 85 + 27 + 6);

    EXPECT_EQ(ComputeGeometry(Input({0, 0, 500, 0}, 0x0E)).metrics.firstVisibleButton, Oct);
}

TEST(GeometryTest, TheInputLineListGrowsWithTheHistoryUntilTheClientBottom) {
    struct Case {
        std::uint8_t hidden;
        int history;
        ControlRect expected;
    };
    const Case cases[] = {
        {0, 0, {5, 153, 487, 38}}, // the line and one line of list
        {0, 3, {5, 96, 487, 95}},  // a line more per entry
        {0, 8, {5, 1, 487, 190}},  // the last that fits above the client's bottom
        // Past it the list keeps as many lines as the space below the line holds.
        {0, 9, {5, -18, 487, 209}},
        {0, 12, {5, -18, 487, 209}},
        {0x3E, 1, {5, -1, 487, 57}},
        {0x3E, 12, {5, -1, 487, 57}},
    };
    for (const Case& c : cases) {
        const ControlRect r =
            ComputeGeometry(Input({0, 0, 500, 0}, c.hidden, false, DefaultFont, c.history))
                .inputLine;
        EXPECT_EQ(r.x, c.expected.x) << c.history;
        EXPECT_EQ(r.y, c.expected.y) << c.history;
        EXPECT_EQ(r.cx, c.expected.cx) << c.history;
        EXPECT_EQ(r.cy, c.expected.cy) << c.history;
    }
}

// A damaged "WinPos" (another program wrote it, a disk error, a hand edit)
// still gives a window on the screen with a usable size.
TEST(GeometryTest, ADamagedStoredPlacementComesBackOntoTheScreen) {
    constexpr LONG Min = INT_MIN, Max = INT_MAX;
    struct Case {
        const char* what;
        WindowPlacementState stored;
        WindowPlacementState expected;
    };
    const Case cases[] = {
        {"no width: the default one", {100, 100, 0, 221}, {100, 100, 500, 225}},
        {"a negative width", {100, 100, -5, 221}, {100, 100, 500, 225}},
        {"too narrow for a result beside the buttons", {100, 100, 10, 221}, {100, 100, 216, 225}},
        {"no height: the default one", {100, 100, 500, 0}, {100, 100, 500, 225}},
        {"the largest values", {Max, Max, Max, Max}, {0, 0, 800, 225}},
        {"the smallest values", {Min, Min, Min, Min}, {-436, -193, 500, 225}},
        {"x past the right edge with room to add", {Max, 100, 500, 221}, {300, 100, 500, 225}},
        {"a huge y", {100, 1 << 30, 500, 221}, {100, 575, 500, 225}},
        {"far below the bottom: the title bar stays",
         {100, -100000, 500, 221},
         {100, -193, 500, 225}},
        {"far off the left edge: a part stays", {-100000, 100, 500, 221}, {-436, 100, 500, 225}},
        {"a negative height and the largest y", {100, Max, 500, Min}, {100, 575, 500, 225}},
    };
    for (const Case& c : cases) {
        const WindowPlacementState p = ComputeGeometry(Input(c.stored, 0, true)).placement;
        EXPECT_EQ(p.frameX, c.expected.frameX) << c.what;
        EXPECT_EQ(p.frameY, c.expected.frameY) << c.what;
        EXPECT_EQ(p.frameWidth, c.expected.frameWidth) << c.what;
        EXPECT_EQ(p.frameHeight, c.expected.frameHeight) << c.what;
    }
}

// Hiding rows or changing the font keeps the top edge where it was, as windows
// on a Linux desktop do; the bottom edge moves.
TEST(GeometryTest, AHeightChangeKeepsTheTopEdge) {
    struct Case {
        const char* what;
        GeometryInput in;
        WindowPlacementState expected;
    };
    auto keepTop = [](GeometryInput in) {
        in.keepTopEdge = true;
        return in;
    };
    const Case cases[] = {
        {"two rows hidden", keepTop(Input({100, 100, 500, 225}, 0x06)), {100, 154, 500, 171}},
        {"one row left", keepTop(Input({100, 100, 500, 225}, 0x3E)), {100, 235, 500, 90}},
        {"shown again", keepTop(Input({100, 235, 500, 90})), {100, 100, 500, 225}},
        {"a larger font",
         keepTop(Input({100, 500, 500, 225}, 0, false, {30, 60})),
         {100, 423, 500, 302}},
        {"a smaller font", keepTop(Input({100, 423, 500, 302})), {100, 500, 500, 225}},
        {"at the top of the screen",
         keepTop(Input({100, 575, 500, 225}, 0x06)),
         {100, 629, 500, 171}},
        // Not when the frame was moved or sized: then the layer reports where it is.
        {"moved, not changed", Input({100, 100, 500, 300}), {100, 100, 500, 225}},
    };
    for (const Case& c : cases) {
        const WindowPlacementState p = ComputeGeometry(c.in).placement;
        EXPECT_EQ(p.frameX, c.expected.frameX) << c.what;
        EXPECT_EQ(p.frameY, c.expected.frameY) << c.what;
        EXPECT_EQ(p.frameWidth, c.expected.frameWidth) << c.what;
        EXPECT_EQ(p.frameHeight, c.expected.frameHeight) << c.what;
    }
}

// Inputs no screen has: the sanitizer build stops at any overflow, and the
// answer keeps its sizes sound.
TEST(GeometryTest, ExtremeInputsGiveAnAnswer) {
    constexpr LONG Min = INT_MIN, Max = INT_MAX;
    const FontMetrics fonts[] = {{0, 0}, {Max, Max}, {Min, Min}, {1 << 20, 1 << 20}};
    const WindowPlacementState places[] = {
        {Max, Max, Max, Max}, {Min, Min, Min, Min}, {0, 0, 0, 0}};
    const ScreenSize screens[] = {{800, 800}, {0, 0}, {Max, Max}, {Min, Min}, {1, 1}};
    for (const FontMetrics& font : fonts)
        for (const WindowPlacementState& place : places)
            for (const ScreenSize& screen : screens)
                for (bool stored : {false, true}) {
                    GeometryInput in{font, 0, screen, place, stored, Max, Min, Max, !stored};
                    const WindowGeometry g = ComputeGeometry(in);
                    EXPECT_GT(g.placement.frameHeight, 0);
                    EXPECT_GE(g.inputLine.cy, 0);
                    if (stored && screen.width > 0) {
                        EXPECT_LE(g.placement.frameWidth, screen.width);
                        EXPECT_LE(Wide(g.placement.frameX) + g.placement.frameWidth, screen.width);
                    }
                }
}

} // namespace
