// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of one evaluation, handed to the scanner and the evaluator alike.
// It lives on the stack of the call to Evaluate; nothing of it outlives the call.

#include <cstdint>
#include <string_view>

#include "engine/evaluator.h"
#include "engine/extended.h"
#include "engine/short_string.h"
#include "engine/tokens.h"

namespace Engine {

// The one limit of the engine: more than 20 values or 20 operator entries at
// the same time fail with MsgError.
inline constexpr int StackCapacity = 20;

struct PendingOp {
    bool deferred; // applied by the precedence loop, not by its last operand
    std::int32_t code;
    std::int32_t expected; // operands still awaited
    std::int32_t position; // 0-based index of the token's last character
};

struct EvalState {
    explicit EvalState(const Locale& national) : national(national) {}
    EvalState(const EvalState&) = delete;
    EvalState& operator=(const EvalState&) = delete;

    const Locale& national;

    // Scanner. text is the expression followed by the end mark; scanPos is the
    // 1-based index of the next character the scanner looks at.
    // Eight zero bytes follow the end mark, so that a run of digits is read
    // eight characters at a time up to the end.
    char text[ShortString::Capacity + 1 + 8];
    int textLength = 0; // end mark included
    int scanPos = 1;
    int token = TokEnd;
    // For code 0: the token as typed (a view into text), or the upper-cased word
    // (a view into word).
    std::string_view tokenText;
    // A plain decimal literal is read while it is scanned (into the next value
    // slot during an evaluation, into tokenValue for Scan).
    bool tokenValueReady = false;
    Extended tokenValue;
    char word[ShortString::Capacity];

    // Evaluator. The arrays are filled as they grow, never cleared; the value
    // stack has one slot more, which the scanner may write a literal into
    // before the push finds the stack full.
    Extended values[StackCapacity + 1];
    int valueCount = 0;
    PendingOp operators[StackCapacity];
    int operatorCount = 0;
    int currentOperation = 0;
    std::uint8_t errorIndex = MsgError;
    std::int32_t errorPosition = 0;
};

} // namespace Engine
