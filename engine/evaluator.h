// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The expression engine's interface. Evaluate gives the value of one text or
// where and why it failed, as one result; every call keeps its state in an
// object of its own, so evaluations on several threads do not meet.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/case_map.h"
#include "engine/extended.h"
#include "engine/short_string.h"

// Message key indexes the engine reports in errorIndex; the message catalogue's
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

// The longest expression: with the end mark it fills a ShortString. The input
// line reads at most this many characters, and the terminal refuses longer lines.
inline constexpr std::size_t MaxExpressionLength = ShortString::Capacity - 1;
static_assert(MaxExpressionLength == 254);

namespace Engine {

// What the code page and the message file give the engine: the national
// upper-case mapping of words and number letters, and the translated
// multiplier suffixes. The default is plain ASCII with the built-in suffixes only.
struct Locale {
    UpperCaseMap upperCase = AsciiUpperCaseMap;
    // 13 entries of 3 characters (a blank, the suffix padded to 2), in the order
    // of the built-in ones; empty when there are none.
    ShortString localMultiplierLetters;
};
inline constexpr Locale AsciiLocale{};

} // namespace Engine

// The outcome of one evaluation.
struct EvaluateResult {
    Extended value = 0;                 // 0 after a failure; never negative zero
    bool errorFlag = false;             // the evaluation failed
    std::uint8_t errorIndex = MsgError; // an ErrorKey
    std::int32_t errorPosition = 0;     // 0-based index into the text
    std::int32_t currentOperation = 0;  // the token code being applied at the failure, or 0

    // " name" of the operation that failed ("" when none was being applied).
    ShortString OperationName() const;
};

// Evaluates one expression (at most MaxExpressionLength code-page bytes).
// A longer text is refused, never cut: MsgError at position 254.
[[nodiscard]] EvaluateResult Evaluate(std::string_view text,
                                      const Engine::Locale& locale = Engine::AsciiLocale);
