// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result rows as the window shows them: each row's text, painted
// right-aligned beside its button (a single asterisk when it does not fit the
// width), and the part of a row that a drag across it selects, which is
// copied when the drag ends. The character positions measured while painting
// are the ones the pointer hits against, so that a drag selects exactly the
// characters it passes over. Where the rows stand (the layout's metrics) and
// which are hidden come with each call.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/short_string.h"
#include "numfmt/result_format.h"
#include "platform/pm/pm.h"
#include "ui/geometry.h"

// The drag in progress.
struct SelectionState {
    bool selecting = false;
    int row = 0;
    int anchor = 0;
    LONG anchorX = 0;
    int first = 0;
    int last = 0; // first - 1: switched off, nothing highlighted
    int paintedFirst = 0;
    int paintedLast = 0;
};

inline constexpr int BoundaryCount = 256; // boundaries 1..n + 1 of a text of up to 255 characters
// Per row, the boundaries 1..256; boundary j is the x offset of the left edge
// of character j from the start of the text, boundary n + 1 its width.
using CharPositionTable = std::array<std::array<POINTL, BoundaryCount + 1>, DisplayModeCount + 1>;

class ResultRowsView {
  public:
    // Each row's text, indexed by DisplayMode; an empty text leaves its row blank.
    ResultTextArray texts;

    // The client's WM_PAINT: the rows the update rectangle touches.
    void Paint(HWND client, const LayoutMetricsState& m, std::uint8_t hidden);
    // The row's strip is painted again.
    void InvalidateRow(HWND client, const LayoutMetricsState& m, int mode) const;

    // WM_BUTTON1MOTIONSTART, WM_MOUSEMOVE, WM_BUTTON1MOTIONEND, in client
    // coordinates. The end answers the selected part, to be copied.
    void BeginSelection(const LayoutMetricsState& m, std::uint8_t hidden, LONG x, LONG y);
    void ExtendSelection(HWND client, const LayoutMetricsState& m, LONG x);
    std::optional<ShortString> EndSelection(HWND client, const LayoutMetricsState& m);
    const SelectionState& Selection() const { return selection_; }

  private:
    LONG BoundaryX(int row, int j) const { return charPositions_[row][j].x; }
    LONG TextLeft(const LayoutMetricsState& m, int row) const;
    int NearestBoundary(int row, LONG offset) const;

    SelectionState selection_;
    CharPositionTable charPositions_{};
};
