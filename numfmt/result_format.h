// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result texts of a value, one per row of numfmt/result_rows.h.

#include <string_view>

#include "engine/extended.h"
#include "engine/short_string.h"
#include "numfmt/result_rows.h"

// Indexed 1..DisplayModeCount by DisplayMode; index 0 is unused.
using ResultTextArray = ShortString[DisplayModeCount + 1];

// The MsgOverflow key's own name, the overflow text when no message file gives one.
inline constexpr std::string_view DefaultOverflowText = "MsgOverflow";

// Fills every row's text from a value. overflowText is what the rows marked
// overflowText show beyond the 32-bit range (the message file's MsgOverflow
// text), and every row for a value that is not finite.
void FormatResults(const Extended& v, ResultTextArray& texts,
                   std::string_view overflowText = DefaultOverflowText);
