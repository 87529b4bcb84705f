// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result rows as the terminal names them, derived from numfmt/result_rows.h:
// the label that row mode and live mode print before a text, and the letter
// that copies the row in live mode (the window's button mnemonic, in lower
// case).

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/case_map.h"
#include "numfmt/result_format.h"

// Every label is a name padded to one width, so that the texts line up.
inline constexpr std::size_t RowLabelWidth = LongestRowName() + 1;

struct RowLabel {
    DisplayMode mode;
    std::string_view name;
    char copyKey;
    char text[RowLabelWidth] = {};
    constexpr std::string_view label() const { return {text, RowLabelWidth}; }
};

inline constexpr auto RowLabels = [] {
    std::array<RowLabel, DisplayModeCount> labels{};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const ResultRow& row = ResultRows[i];
        labels[i].mode = row.mode;
        labels[i].name = row.name;
        labels[i].copyKey = Engine::AsciiLowCase(row.key);
        for (std::size_t c = 0; c < RowLabelWidth; ++c)
            labels[i].text[c] = c < row.name.size() ? row.name[c] : ' ';
    }
    return labels;
}();

inline const RowLabel& RowLabelOf(int mode) {
    return RowLabels[static_cast<std::size_t>(mode - 1)];
}
