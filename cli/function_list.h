// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of the built-in functions and constants that --functions prints and
// live mode shows on its key: one line each, the name as users type it, the
// number of arguments and what it does.

#include <string>

#include "l10n/function_texts.h"

// The whole list in the terminal's encoding, every line ended by "\n";
// control characters of the texts in caret notation.
std::string FunctionListText(const FunctionTextSet& texts);
