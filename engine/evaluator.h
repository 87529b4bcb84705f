// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The expression engine's interface: one evaluation at a time, process-wide state.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/extended.h"
#include "engine/short_string.h"

// Message key indexes the engine reports in ErrorIndex; the message catalogue's
// first eight keys are exactly these, in this order.
enum ErrorKey : std::uint8_t {
    MissingLeftBracket = 0,
    MissingRightBracket = 1,
    WrongText = 2,
    NoOperand = 3,
    MissingOperation = 4,
    WrongComma = 5,
    MsgError = 6,
    MsgOverflow = 7,
};

// Evaluates one expression (at most 254 characters of code-page bytes).
// Success: returns the value, also kept in LastResult, and clears ErrorFlag.
// Failure: returns 0 and sets ErrorFlag, ErrorIndex and ErrorPosition.
// A longer text is refused, never cut: MsgError at position 254.
Extended Evaluate(std::string_view text);

extern bool ErrorFlag;
extern std::uint8_t ErrorIndex;
extern std::int32_t ErrorPosition; // 0-based index into the text
extern Extended LastResult;

// " name" of the operation that failed ("" when none was being applied).
ShortString OperationName();

// The national upper-case mapping the scanner and the number reader use.
// Plain ASCII until the front end installs its code page's mapping.
void SetUpperCaseMap(const unsigned char (&map)[256]);

namespace Engine {
extern std::array<unsigned char, 256> UpperCaseMap; // only SetUpperCaseMap writes it
}
// Inline: the scanner calls it for every character of every word.
inline unsigned char NationalUpCase(unsigned char c) {
    return Engine::UpperCaseMap[c];
}
