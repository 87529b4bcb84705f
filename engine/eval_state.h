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
    bool Deferred; // applied by the precedence loop, not by its last operand
    std::int32_t Code;
    std::int32_t Expected; // operands still awaited
    std::int32_t Position; // 0-based index of the token's last character
};

struct EvalState {
    explicit EvalState(const Locale& national) : National(national) {}
    EvalState(const EvalState&) = delete;
    EvalState& operator=(const EvalState&) = delete;

    const Locale& National;

    // Scanner. Text is the expression followed by the end mark; ScanPos is the
    // 1-based index of the next character the scanner looks at.
    // Eight zero bytes follow the end mark, so that a run of digits is read
    // eight characters at a time up to the end.
    char Text[ShortString::Capacity + 1 + 8];
    int TextLength = 0; // end mark included
    int ScanPos = 1;
    int Token = TokEnd;
    // For code 0: the token as typed (a view into Text), or the upper-cased word
    // (a view into Word).
    std::string_view TokenText;
    // A plain decimal literal is read while it is scanned (into the next value
    // slot during an evaluation, into TokenValue for Scan).
    bool TokenValueReady = false;
    Extended TokenValue;
    char Word[ShortString::Capacity];

    // Evaluator. The arrays are filled as they grow, never cleared; the value
    // stack has one slot more, which the scanner may write a literal into
    // before the push finds the stack full.
    Extended Values[StackCapacity + 1];
    int ValueCount = 0;
    PendingOp Operators[StackCapacity];
    int OperatorCount = 0;
    int CurrentOperation = 0;
    std::uint8_t ErrorIndex = MsgError;
    std::int32_t ErrorPosition = 0;
};

} // namespace Engine
