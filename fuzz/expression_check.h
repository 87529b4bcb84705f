// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules every evaluation keeps, whatever the text: shared by the fuzz target
// and the hardening tests.
//
// Success: a value that is no NaN and never negative zero.
// An infinite value (the cotangent of 0) shows the overflow text in all six
// rows. A finite one has six texts that are whole (not cut) and read back in
// their own base: Hex + "H", Oct + "O" and Bin + "B" give the 32-bit pattern
// of Round(value), Dec and Exp give the value to within their 18 digits, Time
// evaluated again gives it to within its 8 decimals; beyond 2147483647 the
// five integer rows show the overflow text.
// Failure: the value 0, an index 0 to 6, a position from 0 to one past the end
// of the text plus one (the end mark), and an operation name that is empty or
// starts with a blank.

#include <string>
#include <string_view>

#include "engine/evaluator.h"

namespace numora::fuzz {

// Evaluates text and, on success, formats the result. Empty when every rule
// held, otherwise a description of the first one broken.
std::string CheckExpression(std::string_view text,
                            const Engine::Locale& locale = Engine::AsciiLocale);

} // namespace numora::fuzz
