// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result rows: one table row per display mode, top row first. Everything
// that has a row for each mode is derived from this table: the window's
// buttons, their submenu, the hidden-row mask and the widest caption; the
// terminal's labels, copy keys, TSV columns and live-mode height; the
// clipboard forms. A new row is a new table row and its writer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/extended.h"
#include "numfmt/decimal_digits.h"

enum DisplayMode : int { Dec = 1, Hex = 2, Bin = 3, Oct = 4, Exp = 5, Time = 6 };

// What the writers read, worked out once per value.
struct RowSource {
    Extended value;             // finite
    DecimalDigitsResult digits; // its 18 digits
    // The value rounded to an integer, as 32 bits; set only when the value lies
    // within the 32-bit range (the rows that show the overflow text beyond it
    // are not written otherwise).
    std::uint32_t pattern = 0;
};

// Writes a row's text of source at out (room for ShortString::Capacity
// characters) and answers its end.
using RowWriter = char* (*)(const RowSource& source, char* out);

// The writers, in numfmt/result_format.cpp.
char* WriteDecRow(const RowSource& source, char* out);
char* WriteHexRow(const RowSource& source, char* out);
char* WriteBinRow(const RowSource& source, char* out);
char* WriteOctRow(const RowSource& source, char* out);
char* WriteExpRow(const RowSource& source, char* out);
char* WriteTimeRow(const RowSource& source, char* out);

struct ResultRow {
    DisplayMode mode;
    // The window's caption (with "~" before key) and the terminal's label.
    std::string_view name;
    // The mnemonic, a letter of name: Alt with it presses the window's button,
    // Ctrl+X and it (in lower case) copies the row in live mode.
    char key;
    // Beyond the 32-bit range the row shows the overflow text.
    bool overflowText;
    // The row's clipboard decoration takes a word of the message file's
    // ClipForm ("prefix*suffix"), in table order; these are the built-in ones.
    bool clipForm;
    std::string_view clipPrefix;
    std::string_view clipSuffix;
    RowWriter writer;
};

inline constexpr ResultRow ResultRows[] = {
    {Dec, "Dec", 'D', true, false, "", "", WriteDecRow},
    {Hex, "Hex", 'H', true, true, "0x", "", WriteHexRow},
    {Bin, "Bin", 'B', true, true, "", "b", WriteBinRow},
    {Oct, "Oct", 'O', true, true, "", "o", WriteOctRow},
    {Exp, "Exp", 'E', false, false, "", "", WriteExpRow},
    {Time, "Time", 'T', true, false, "", "", WriteTimeRow},
};

inline constexpr int DisplayModeCount = static_cast<int>(std::size(ResultRows));

// The longest name, which sets the widths that fit every name.
constexpr std::size_t LongestRowName() {
    std::size_t longest = 0;
    for (const ResultRow& row : ResultRows)
        if (row.name.size() > longest) longest = row.name.size();
    return longest;
}

// The row of the longest name (the first of equals).
constexpr const ResultRow& WidestRow() {
    const ResultRow* widest = &ResultRows[0];
    for (const ResultRow& row : ResultRows)
        if (row.name.size() > widest->name.size()) widest = &row;
    return *widest;
}

constexpr bool ResultRowsWellFormed() {
    for (int i = 0; i < DisplayModeCount; ++i) {
        const ResultRow& row = ResultRows[i];
        // Modes count 1, 2, ... down the table (every row's writer is called by
        // the format tests; UBSan's build cannot test it for null here); a key is an upper-case
        // letter of the name, and no two rows share one.
        if (row.mode != i + 1 || row.name.empty()) return false;
        if (row.key < 'A' || row.key > 'Z' || row.name.find(row.key) == std::string_view::npos)
            return false;
        for (int j = 0; j < i; ++j)
            if (ResultRows[j].key == row.key) return false;
        if (!row.clipForm && (!row.clipPrefix.empty() || !row.clipSuffix.empty())) return false;
    }
    return true;
}
// A byte holds the hidden rows (bits 1..n) in the settings.
static_assert(ResultRowsWellFormed() && DisplayModeCount >= 1 && DisplayModeCount <= 7);

inline const ResultRow& RowOf(int mode) {
    return ResultRows[mode - 1];
}
