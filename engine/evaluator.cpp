// SPDX-License-Identifier: GPL-3.0-or-later
// Operator-precedence evaluation in one pass with two fixed stacks: operand
// values and pending operators, each entry applied as soon as the priorities
// (or, for prefix operators and functions, its last operand) allow.

#include "engine/evaluator.h"

#include <cfenv>
#include <cmath>

#include "engine/binary_ops.h"
#include "engine/functions.h"
#include "engine/scanner.h"
#include "engine/tokens.h"
#include "numfmt/number_reader.h"

#ifdef __clang__
#pragma STDC FENV_ACCESS ON
#endif

bool ErrorFlag = false;
std::uint8_t ErrorIndex = MsgError;
std::int32_t ErrorPosition = 0;
Extended LastResult = 0;

namespace Engine {

namespace {

constexpr int StackCapacity = 20;
constexpr std::size_t MaxTextLength = ShortString::Capacity - 1; // room for the end mark

// Underflow, denormals and inexact results are never failures.
constexpr int FailureFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

struct PendingOp {
    bool Deferred; // applied by the precedence loop, not by its last operand
    std::int32_t Code;
    std::int32_t Expected; // operands still awaited
    std::int32_t Position; // 0-based index of the token's last character
};

Extended Values[StackCapacity];
int ValueCount = 0;
PendingOp Operators[StackCapacity];
int OperatorCount = 0;
int CurrentOperation = 0;

[[noreturn]] void Fail(ErrorKey key) {
    ErrorIndex = key;
    ErrorPosition = ScanPos - 2;
    throw EMathError{};
}

// The one limit of the engine: an expression that needs more than 20 values or
// 20 operator entries at the same time.
void CheckStackRoom(int count) {
    if (count >= StackCapacity) Fail(MsgError);
}

Extended& PushValue() {
    CheckStackRoom(ValueCount);
    return Values[ValueCount++];
}

void PushOperator(int code, int expected) {
    CheckStackRoom(OperatorCount);
    Operators[OperatorCount++] = {code < TokComplement, code, expected, ScanPos - 2};
}

PendingOp& Top() {
    return Operators[OperatorCount - 1];
}

bool FailureFlagsRaised() {
    return std::fetestexcept(FailureFlags) != 0;
}

// Testing the flags costs more than most operations (it waits for the x87 unit),
// so an evaluation first runs with CheckEach false and tests them once at the
// end. Only if one is raised then does it run again with CheckEach true, testing
// after every operation and number to find the one that raised it: both runs do
// the same operations in the same order. The flags are cleared before each run;
// every test that passes leaves them clear, and nothing but operations and the
// number reader touches them, so a raised flag belongs to the last operation.
template <bool CheckEach> void CheckFlags() {
    if (CheckEach && FailureFlagsRaised()) throw EMathError{};
}

// Names the entry while it is applied, so that a failure inside points at it.
void BeginApply(const PendingOp& op) {
    CurrentOperation = op.Code;
    ErrorPosition = op.Position;
}

// The result is already stored in Values, so the operation cannot be moved past
// the flag test.
template <bool CheckEach> void EndApply() {
    CheckFlags<CheckEach>();
    --OperatorCount;
    CurrentOperation = 0;
}

template <bool CheckEach> void ApplyBinaryTop() {
    BeginApply(Top());
    Values[ValueCount - 2] =
        ApplyBinary(Top().Code, Values[ValueCount - 2], Values[ValueCount - 1]);
    --ValueCount;
    EndApply<CheckEach>();
}

// Prefix operators and functions are applied as soon as their last operand is
// complete; their result is in turn an operand of the entry below.
template <bool CheckEach> void AfterOperand() {
    for (;;) {
        PendingOp& top = Top();
        if (--top.Expected < 0) Fail(MissingOperation);
        if (top.Deferred || top.Expected != 0) return;
        BeginApply(top);
        Extended& x = Values[ValueCount - 1];
        switch (top.Code) {
        case TokComplement:
            x = ~Round(x);
            break;
        case TokUnaryPlus:
            break;
        case TokUnaryMinus:
            x = -x;
            break;
        default: {
            const FunctionRow& f = FunctionOf(top.Code);
            Extended* args = &Values[ValueCount - f.ArgCount];
            args[0] = f.Operation(args);
            ValueCount -= f.ArgCount - 1;
        }
        }
        EndApply<CheckEach>();
    }
}

template <bool CheckEach> void ReadOperand() {
    Extended& slot = PushValue();
    ErrorPosition = ScanPos - 2; // an overflow inside the reader points at the token
    if (!ReadNumber(TokenText, slot)) Fail(WrongText);
    CheckFlags<CheckEach>();
    AfterOperand<CheckEach>();
}

// An operand is awaited after an operator, an operator after an operand.
void CheckExpectation() {
    if (Top().Expected > 0) {
        if (Token == TokPlus)
            Token = TokUnaryPlus;
        else if (Token == TokMinus)
            Token = TokUnaryMinus;
        else if (Token != TokLeftBracket && Token != TokComplement && !IsFunctionCode(Token))
            Fail(NoOperand);
    } else if (Token == TokLeftBracket || Token == TokComplement || IsFunctionCode(Token)) {
        Fail(MissingOperation);
    }
}

// A comma hands one operand the function still awaits over to the "(" in front
// of it: ROOT(3, 8).
void HandleComma() {
    if (OperatorCount < 3 || Top().Code != TokLeftBracket ||
        Operators[OperatorCount - 2].Expected == 0)
        Fail(WrongComma);
    ++Top().Expected;
    --Operators[OperatorCount - 2].Expected;
}

Extended Finish(std::string_view text) {
    if (text.empty() || text.back() != ' ') ++ScanPos; // moves only the error position
    if (OperatorCount != 1 || ValueCount != 1) Fail(MissingRightBracket);
    return Values[0] == 0 ? 0 : Values[0]; // no negative zero
}

// The value of text, or EMathError with the error fields set.
template <bool CheckEach> Extended Run(std::string_view text) {
    StartScan(text);
    ValueCount = 0;
    OperatorCount = 0;
    PushOperator(TokEnd, 1);
    for (;;) {
        Scan();
        if (Token == TokNumber) {
            ReadOperand<CheckEach>();
            continue;
        }
        if (IsFunctionCode(Token) && FunctionOf(Token).ArgCount == 0) {
            PushValue() = FunctionOf(Token).Operation(nullptr);
            AfterOperand<CheckEach>();
            continue;
        }
        CheckExpectation();
        while (IncomingPriority(Token) <= StackedPriority(Top().Code))
            ApplyBinaryTop<CheckEach>();
        switch (Token) {
        case TokEnd:
            return Finish(text);
        case TokRightBracket:
            if (Top().Code != TokLeftBracket) Fail(MissingLeftBracket);
            --OperatorCount;
            AfterOperand<CheckEach>();
            break;
        case TokComma:
            HandleComma();
            break;
        default:
            PushOperator(Token, IsFunctionCode(Token) ? FunctionOf(Token).ArgCount : 1);
            break;
        }
    }
}

} // namespace

} // namespace Engine

Extended Evaluate(std::string_view text) {
    using namespace Engine;
    ErrorFlag = false;
    CurrentOperation = 0;
    ErrorIndex = MsgError;
    // A longer text is refused rather than cut: a cut expression would give a
    // plausible but wrong value. The position is the first character that does
    // not fit.
    if (text.size() > MaxTextLength) {
        ErrorPosition = static_cast<std::int32_t>(MaxTextLength);
        ErrorFlag = true;
        return 0;
    }
    // Flags an earlier caller left raised must not fail this evaluation.
    if (FailureFlagsRaised()) std::feclearexcept(FailureFlags); // testing is cheaper
    try {
        Extended value = Run<false>(text);
        if (!FailureFlagsRaised()) return LastResult = value;
    } catch (const EMathError&) {
        // With the flags still clear, no test the checked pass makes up to this
        // point could fail: it would stop here too, with the same error fields.
        if (!FailureFlagsRaised()) {
            ErrorFlag = true;
            return 0;
        }
    }
    std::feclearexcept(FailureFlags);
    CurrentOperation = 0; // the first pass may have stopped inside an operation
    ErrorIndex = MsgError;
    try {
        LastResult = Run<true>(text);
    } catch (const EMathError&) {
        ErrorFlag = true;
        return 0;
    }
    return LastResult;
}

ShortString OperationName() {
    using namespace Engine;
    ShortString name;
    if (CurrentOperation == 0) return name;
    name.push_back(' ');
    if (IsFunctionCode(CurrentOperation))
        name.append(FunctionOf(CurrentOperation).Name);
    else if (CurrentOperation < TokenTableSize)
        name.append(TokenTable[CurrentOperation].Name);
    return name;
}
