// SPDX-License-Identifier: GPL-3.0-or-later
// The result rows' painting and selection (ui/result_rows_view.h).

#include "ui/result_rows_view.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr LONG RowsLeft = 5;     // where a row's strip begins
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

void ResultRowsView::InvalidateRow(HWND client, const LayoutMetricsState& m, int mode) const {
    RECTL row{RowsLeft, m.buttonY[mode], m.buttonLeft - TextRightGap,
              m.buttonY[mode] + m.buttonHeight};
    WinInvalidateRect(client, &row, FALSE);
}

LONG ResultRowsView::TextLeft(const LayoutMetricsState& m, int row) const {
    std::size_t n = texts[row].size();
    return m.buttonLeft - TextRightGap - BoundaryX(row, static_cast<int>(n) + 1);
}

int ResultRowsView::NearestBoundary(int row, LONG offset) const {
    int n = static_cast<int>(texts[row].size());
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

void ResultRowsView::Paint(HWND client, const LayoutMetricsState& m, std::uint8_t hidden) {
    RECTL update{};
    WinQueryUpdateRect(client, &update);
    HPS hps = WinBeginPaint(client, nullptr, nullptr);

    // During a drag only the changed strip is drawn, without clearing it first.
    if (!selection_.selecting)
        FillBox(hps, BackgroundColor, update.xLeft, update.yBottom, update.xRight, update.yTop);

    for (const ResultRow& resultRow : ResultRows) {
        const int row = resultRow.mode;
        const ShortString& s = texts[row];
        if (s.empty() || !RowVisible(hidden, row)) continue;
        // A row outside what this paint may change keeps what it shows, and its measured
        // positions still belong to its text: a changed text is always painted again.
        const RECTL band{0, m.buttonY[row], m.buttonLeft, m.buttonY[row] + m.buttonHeight};
        if (GpiRectVisible(hps, &band) == RVIS_INVISIBLE) continue;
        const LONG n = static_cast<LONG>(s.size());

        auto& positions = charPositions_[row];
        positions.fill(POINTL{0, 0});
        POINTL origin{0, 0};
        GpiQueryCharStringPosAt(hps, &origin, 0, n, s.c_str(), nullptr, &positions[1]);

        const LONG x = m.buttonLeft - TextRightGap - positions[n + 1].x;
        const LONG y = m.buttonY[row];
        const LONG top = y + m.buttonHeight;

        if (selection_.selecting && row == selection_.row) {
            if (selection_.last >= selection_.first) {
                FillBox(hps, HighlightColor, x + BoundaryX(row, selection_.first), y,
                        x + BoundaryX(row, selection_.last), top);
                // At most one side shrank since the last paint: erase it.
                if (selection_.paintedFirst < selection_.first)
                    FillBox(hps, BackgroundColor, x + BoundaryX(row, selection_.paintedFirst), y,
                            x + BoundaryX(row, selection_.first), top);
                else if (selection_.paintedLast > selection_.last)
                    FillBox(hps, BackgroundColor, x + BoundaryX(row, selection_.last), y,
                            x + BoundaryX(row, selection_.paintedLast), top);
                selection_.paintedFirst = selection_.first;
                selection_.paintedLast = selection_.last;
            }
        } else {
            FillBox(hps, BackgroundColor, x, y, m.buttonLeft, top);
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

    WinEndPaint(hps);
}

void ResultRowsView::BeginSelection(const LayoutMetricsState& m, std::uint8_t hidden, LONG x,
                                    LONG y) {
    int first = m.firstVisibleButton;
    if (first == 0) return;
    int row = first;
    if (y < m.buttonY[first]) {
        // The pointer's own row; the line between two rows belongs to the upper
        // one, and anything below the lowest row to the lowest.
        for (auto it = std::rbegin(ResultRows); it != std::rend(ResultRows); ++it) {
            if (!RowVisible(hidden, it->mode)) continue;
            row = it->mode;
            if (m.buttonY[row] + m.buttonHeight > y) break;
        }
    }
    const LONG left = TextLeft(m, row);
    if (left < LeftMargin) return; // the row shows the asterisk

    selection_.row = row;
    selection_.selecting = true;
    selection_.anchor = NearestBoundary(row, x - left);
    selection_.first = selection_.last = selection_.anchor;
    selection_.paintedFirst = selection_.paintedLast = selection_.anchor;
    selection_.anchorX = left + BoundaryX(row, selection_.anchor);
}

void ResultRowsView::ExtendSelection(HWND client, const LayoutMetricsState& m, LONG x) {
    if (!selection_.selecting) return;
    const int row = selection_.row;
    const LONG left = TextLeft(m, row);
    if (std::labs(x - selection_.anchorX) < DragDeadZone) {
        selection_.last = selection_.first - 1;
    } else {
        int c = NearestBoundary(row, x - left);
        selection_.first = std::min(selection_.anchor, c);
        selection_.last = std::max(selection_.anchor, c);
    }
    // The union of what is highlighted and what is to be.
    RECTL strip{left + BoundaryX(row, std::min(selection_.paintedFirst, selection_.first)),
                m.buttonY[row],
                left + BoundaryX(row, std::max(selection_.paintedLast, selection_.last)) + 1,
                m.buttonY[row] + m.buttonHeight};
    WinInvalidateRect(client, &strip, FALSE);
}

std::optional<ShortString> ResultRowsView::EndSelection(HWND client, const LayoutMetricsState& m) {
    if (!selection_.selecting) return std::nullopt;
    selection_.selecting = false;
    const int row = selection_.row;
    const ShortString& text = texts[row];
    std::optional<ShortString> part;
    if (selection_.last > selection_.first &&
        static_cast<std::size_t>(selection_.last - 1) <= text.size()) {
        part.emplace(text.view().substr(selection_.first - 1, selection_.last - selection_.first));
    }
    RECTL band{0, m.buttonY[row], m.buttonLeft, m.buttonY[row] + m.buttonHeight};
    WinInvalidateRect(client, &band, FALSE);
    return part;
}
