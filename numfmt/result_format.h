// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six result texts of a value.

#include "engine/extended.h"
#include "engine/short_string.h"

enum DisplayMode : int { Dec = 1, Hex = 2, Bin = 3, Oct = 4, Exp = 5, Time = 6 };
inline constexpr int DisplayModeCount = 6;

// Indexed 1..6 by DisplayMode; index 0 is unused.
using ResultTextArray = ShortString[DisplayModeCount + 1];

// Fills all six texts from a finite value.
void FormatResults(Extended v, ResultTextArray& texts);

// Text shown by the five integer-based rows beyond the 32-bit range; the message
// catalogue replaces it ("MsgOverflow" until a message file sets it).
extern ShortString OverflowText;
