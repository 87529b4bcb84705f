// SPDX-License-Identifier: GPL-3.0-or-later
// What both interfaces must answer for "0xFF*3": one row per result, with the
// result's id, its title, its description and what activating it copies. The
// answer code and the bus tests hold their results against this one table.
#pragma once

namespace search_test {

struct AcceptanceRow {
    const char *id, *title, *description, *clipboard;
};

inline constexpr AcceptanceRow FFTimes3[] = {
    {"Dec:0xFF*3", "765", "Dec", "765"},
    {"Hex:0xFF*3", "2FD", "Hex", "0x2FD"},
    {"Bin:0xFF*3", "1011111101", "Bin", "01011111101b"},
    {"Oct:0xFF*3", "1375", "Oct", "01375o"},
    {"Exp:0xFF*3", "7.65000000000000000E+0002", "Exp", "7.65000000000000000E+0002"},
    {"Time:0xFF*3", "0:12:45", "Time", "0:12:45"},
};

} // namespace search_test
