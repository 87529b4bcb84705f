// SPDX-License-Identifier: GPL-3.0-or-later
// The result rows: painting, and copying part of a row by dragging across it.
// The character positions measured while painting are the ones the mouse hits
// against, so that a drag selects exactly the characters it passes over.

#include <array>
#include <cstdlib>
#include <ranges>

#include "ui/main_window.h"

namespace {

constexpr LONG TextRightGap = 5; // between a row's text and its button
constexpr LONG BaselineLift = 5; // from the row's bottom to the text's baseline
constexpr LONG LeftMargin = 5;   // a text starting left of this shows the asterisk
constexpr LONG AsteriskX = 10;
constexpr LONG DragDeadZone = 4; // pixels around the anchor that select nothing

constexpr LONG BackgroundColor = SYSCLR_APPWORKSPACE;
constexpr LONG HighlightColor = SYSCLR_HILITEBACKGROUND;
constexpr LONG TextColor = CLR_BLACK;

void FillBox(HPS hps, LONG color, LONG x1, LONG y1, LONG x2, LONG y2) {
    // GpiBox includes both corners; the rectangles here exclude their top and right edges.
    POINTL from{x1, y1};
    POINTL to{x2 - 1, y2 - 1};
    if (to.x < from.x || to.y < from.y) return;
    GpiSetColor(hps, color);
    GpiMove(hps, &from);
    GpiBox(hps, DRO_FILL, &to, 0, 0);
}

} // namespace

LONG MainWindow::BoundaryX(int row, int j) const {
    return CharPositions[row][j].x;
}

LONG MainWindow::TextLeft(int row) const {
    std::size_t n = ResultTexts[row].size();
    return LayoutMetrics.ButtonLeft - TextRightGap - BoundaryX(row, static_cast<int>(n) + 1);
}

int MainWindow::NearestBoundary(int row, LONG offset) const {
    int n = static_cast<int>(ResultTexts[row].size());
    int best = 1;
    LONG bestDistance = std::labs(BoundaryX(row, 1) - offset);
    for (int j = 2; j <= n + 1; ++j) {
        LONG distance = std::labs(BoundaryX(row, j) - offset);
        if (distance >= bestDistance) break; // boundaries grow left to right
        best = j;
        bestDistance = distance;
    }
    return best;
}

void MainWindow::PaintResults(HWND hwnd) {
    const LayoutMetricsState& m = LayoutMetrics;
    RECTL update{};
    WinQueryUpdateRect(hwnd, &update);
    HPS hps = WinBeginPaint(hwnd, nullptr, nullptr);
    PaintPS = hps;

    // During a drag only the changed strip is drawn, without clearing it first.
    if (!Sel.Selecting)
        FillBox(hps, BackgroundColor, update.xLeft, update.yBottom, update.xRight, update.yTop);

    for (const ResultRow& resultRow : ResultRows) {
        const int row = resultRow.mode;
        const ShortString& s = ResultTexts[row];
        if (s.empty() || !RowVisible(HiddenButtons, row)) continue;
        // A row outside what this paint may change keeps what it shows, and its measured
        // positions still belong to its text: a changed text is always painted again.
        const RECTL band{0, m.ButtonY[row], m.ButtonLeft, m.ButtonY[row] + m.ButtonHeight};
        if (GpiRectVisible(hps, &band) == RVIS_INVISIBLE) continue;
        const LONG n = static_cast<LONG>(s.size());

        auto& positions = CharPositions[row];
        positions.fill(POINTL{0, 0});
        POINTL origin{0, 0};
        GpiQueryCharStringPosAt(hps, &origin, 0, n, s.c_str(), nullptr, &positions[1]);

        const LONG x = m.ButtonLeft - TextRightGap - positions[n + 1].x;
        const LONG y = m.ButtonY[row];
        const LONG top = y + m.ButtonHeight;

        if (Sel.Selecting && row == Sel.SelectionRow) {
            if (Sel.SelectionLast >= Sel.SelectionFirst) {
                FillBox(hps, HighlightColor, x + BoundaryX(row, Sel.SelectionFirst), y,
                        x + BoundaryX(row, Sel.SelectionLast), top);
                // At most one side shrank since the last paint: erase it.
                if (Sel.PaintedFirst < Sel.SelectionFirst)
                    FillBox(hps, BackgroundColor, x + BoundaryX(row, Sel.PaintedFirst), y,
                            x + BoundaryX(row, Sel.SelectionFirst), top);
                else if (Sel.PaintedLast > Sel.SelectionLast)
                    FillBox(hps, BackgroundColor, x + BoundaryX(row, Sel.SelectionLast), y,
                            x + BoundaryX(row, Sel.PaintedLast), top);
                Sel.PaintedFirst = Sel.SelectionFirst;
                Sel.PaintedLast = Sel.SelectionLast;
            }
        } else {
            FillBox(hps, BackgroundColor, x, y, m.ButtonLeft, top);
        }

        GpiSetColor(hps, TextColor);
        if (x < LeftMargin) {
            POINTL at{AsteriskX, y + BaselineLift};
            GpiCharStringAt(hps, &at, 1, "*");
        } else {
            POINTL at{x, y + BaselineLift};
            GpiCharStringAt(hps, &at, n, s.c_str());
        }
    }

    PaintPS = nullptr;
    WinEndPaint(hps);
}

void MainWindow::BeginSelection(LONG x, LONG y) {
    const LayoutMetricsState& m = LayoutMetrics;
    int first = m.FirstVisibleButton;
    if (first == 0) return;
    int row = first;
    if (y < m.ButtonY[first]) {
        // The pointer's own row; the line between two rows belongs to the upper
        // one, and anything below the lowest row to the lowest.
        for (const ResultRow& r : ResultRows | std::views::reverse) {
            if (!RowVisible(HiddenButtons, r.mode)) continue;
            row = r.mode;
            if (m.ButtonY[row] + m.ButtonHeight > y) break;
        }
    }
    const LONG left = TextLeft(row);
    if (left < LeftMargin) return; // the row shows the asterisk

    Sel.SelectionRow = row;
    Sel.Selecting = true;
    Sel.SelectionAnchor = NearestBoundary(row, x - left);
    Sel.SelectionFirst = Sel.SelectionLast = Sel.SelectionAnchor;
    Sel.PaintedFirst = Sel.PaintedLast = Sel.SelectionAnchor;
    Sel.AnchorX = left + BoundaryX(row, Sel.SelectionAnchor);
}

void MainWindow::ExtendSelection(LONG x) {
    if (!Sel.Selecting) return;
    const LayoutMetricsState& m = LayoutMetrics;
    const int row = Sel.SelectionRow;
    const LONG left = TextLeft(row);
    if (std::labs(x - Sel.AnchorX) < DragDeadZone) {
        Sel.SelectionLast = Sel.SelectionFirst - 1;
    } else {
        int c = NearestBoundary(row, x - left);
        Sel.SelectionFirst = std::min(Sel.SelectionAnchor, c);
        Sel.SelectionLast = std::max(Sel.SelectionAnchor, c);
    }
    // The union of what is highlighted and what is to be.
    RECTL strip{left + BoundaryX(row, std::min(Sel.PaintedFirst, Sel.SelectionFirst)),
                m.ButtonY[row],
                left + BoundaryX(row, std::max(Sel.PaintedLast, Sel.SelectionLast)) + 1,
                m.ButtonY[row] + m.ButtonHeight};
    WinInvalidateRect(ClientWindow, &strip, FALSE);
}

void MainWindow::EndSelection() {
    if (!Sel.Selecting) return;
    Sel.Selecting = false;
    const int row = Sel.SelectionRow;
    const ShortString& text = ResultTexts[row];
    if (Sel.SelectionLast > Sel.SelectionFirst &&
        static_cast<std::size_t>(Sel.SelectionLast - 1) <= text.size()) {
        ShortString part(
            text.view().substr(Sel.SelectionFirst - 1, Sel.SelectionLast - Sel.SelectionFirst));
        CopyToClipboard(part);
    }
    const LayoutMetricsState& m = LayoutMetrics;
    RECTL band{0, m.ButtonY[row], m.ButtonLeft, m.ButtonY[row] + m.ButtonHeight};
    WinInvalidateRect(ClientWindow, &band, FALSE);
}
