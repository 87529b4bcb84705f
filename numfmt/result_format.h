// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six result texts of a value.

#include "engine/extended.h"
#include <string_view>

#include "engine/short_string.h"

enum DisplayMode : int { Dec = 1, Hex = 2, Bin = 3, Oct = 4, Exp = 5, Time = 6 };
inline constexpr int DisplayModeCount = 6;

// Indexed 1..6 by DisplayMode; index 0 is unused.
using ResultTextArray = ShortString[DisplayModeCount + 1];

// The MsgOverflow key's own name, the overflow text when no message file gives one.
inline constexpr std::string_view DefaultOverflowText = "MsgOverflow";

// Fills all six texts from a finite value. overflowText is what the five
// integer-based rows show beyond the 32-bit range (the message file's
// MsgOverflow text).
void FormatResults(const Extended& v, ResultTextArray& texts,
                   std::string_view overflowText = DefaultOverflowText);
