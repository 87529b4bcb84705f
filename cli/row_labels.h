// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six result rows as the terminal names them: the label that row mode and
// live mode print before a text, and the letter that copies the row in live
// mode (the window's button mnemonic, in lower case).

#include <string_view>

#include "numfmt/result_format.h"

struct RowLabel {
    DisplayMode mode;
    std::string_view label; // padded so that the texts line up
    char copyKey;
};

inline constexpr RowLabel RowLabels[DisplayModeCount] = {
    {Dec, "Dec  ", 'd'}, {Hex, "Hex  ", 'h'}, {Bin, "Bin  ", 'b'},
    {Oct, "Oct  ", 'o'}, {Exp, "Exp  ", 'e'}, {Time, "Time ", 't'},
};

inline constexpr std::size_t RowLabelWidth = 5;

constexpr bool RowLabelsInOrder() {
    for (int i = 0; i < DisplayModeCount; ++i)
        if (RowLabels[i].mode != i + 1 || RowLabels[i].label.size() != RowLabelWidth) return false;
    return true;
}
static_assert(RowLabelsInOrder());

inline const RowLabel& RowLabelOf(int mode) {
    return RowLabels[mode - 1];
}
