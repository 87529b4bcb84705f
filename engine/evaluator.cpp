// SPDX-License-Identifier: GPL-3.0-or-later
// Operator-precedence evaluation in one pass with two fixed stacks: operand
// values and pending operators, each entry applied as soon as the priorities
// (or, for prefix operators and functions, its last operand) allow.

#include "engine/evaluator.h"

#include <cfenv>
#include <cmath>

#include "engine/binary_ops.h"
#include "engine/eval_state.h"
#include "engine/functions.h"
#include "engine/number_reader.h"
#include "engine/scanner.h"
#include "engine/tokens.h"

#ifdef __clang__
#pragma STDC FENV_ACCESS ON
#endif

namespace Engine {

namespace {

// Underflow, denormals and inexact results are never failures.
constexpr int FailureFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

[[noreturn]] void Fail(EvalState& s, ErrorKey key) {
    s.ErrorIndex = key;
    s.ErrorPosition = TokenEndIndex(s);
    throw EMathError{};
}

void CheckStackRoom(EvalState& s, int count) {
    if (count >= StackCapacity) Fail(s, MsgError);
}

Extended& PushValue(EvalState& s) {
    CheckStackRoom(s, s.ValueCount);
    return s.Values[s.ValueCount++];
}

void PushOperator(EvalState& s, int code, int expected) {
    CheckStackRoom(s, s.OperatorCount);
    s.Operators[s.OperatorCount++] = {code < TokComplement, code, expected, TokenEndIndex(s)};
}

PendingOp& Top(EvalState& s) {
    return s.Operators[s.OperatorCount - 1];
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
void BeginApply(EvalState& s, const PendingOp& op) {
    s.CurrentOperation = op.Code;
    s.ErrorPosition = op.Position;
}

// The result is already stored in Values, so the operation cannot be moved past
// the flag test.
template <bool CheckEach> void EndApply(EvalState& s) {
    CheckFlags<CheckEach>();
    --s.OperatorCount;
    s.CurrentOperation = 0;
}

template <bool CheckEach> void ApplyBinaryTop(EvalState& s) {
    BeginApply(s, Top(s));
    Extended* v = s.Values + s.ValueCount;
    v[-2] = ApplyBinary(Top(s).Code, v[-2], v[-1]);
    --s.ValueCount;
    EndApply<CheckEach>(s);
}

// Prefix operators and functions are applied as soon as their last operand is
// complete; their result is in turn an operand of the entry below.
template <bool CheckEach> void AfterOperand(EvalState& s) {
    for (;;) {
        PendingOp& top = Top(s);
        if (--top.Expected < 0) Fail(s, MissingOperation);
        if (top.Deferred || top.Expected != 0) return;
        BeginApply(s, top);
        Extended& x = s.Values[s.ValueCount - 1];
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
            Extended* args = &s.Values[s.ValueCount - f.ArgCount];
            args[0] = f.Operation(args);
            s.ValueCount -= f.ArgCount - 1;
        }
        }
        EndApply<CheckEach>(s);
    }
}

template <bool CheckEach> void ReadOperand(EvalState& s) {
    Extended& slot = PushValue(s);
    s.ErrorPosition = TokenEndIndex(s); // an overflow inside the reader points at the token
    if (!ReadNumber(s.TokenText, s.National, slot)) Fail(s, WrongText);
    CheckFlags<CheckEach>();
    AfterOperand<CheckEach>(s);
}

// An operand is awaited after an operator, an operator after an operand.
void CheckExpectation(EvalState& s) {
    if (Top(s).Expected > 0) {
        if (s.Token == TokPlus)
            s.Token = TokUnaryPlus;
        else if (s.Token == TokMinus)
            s.Token = TokUnaryMinus;
        else if (s.Token != TokLeftBracket && s.Token != TokComplement && !IsFunctionCode(s.Token))
            Fail(s, NoOperand);
    } else if (s.Token == TokLeftBracket || s.Token == TokComplement || IsFunctionCode(s.Token)) {
        Fail(s, MissingOperation);
    }
}

// A comma hands one operand the function still awaits over to the "(" in front
// of it: ROOT(3, 8).
void HandleComma(EvalState& s) {
    if (s.OperatorCount < 3 || Top(s).Code != TokLeftBracket ||
        s.Operators[s.OperatorCount - 2].Expected == 0)
        Fail(s, WrongComma);
    ++Top(s).Expected;
    --s.Operators[s.OperatorCount - 2].Expected;
}

Extended Finish(EvalState& s, std::string_view text) {
    if (text.empty() || text.back() != ' ') ++s.ScanPos; // moves only the error position
    if (s.OperatorCount != 1 || s.ValueCount != 1) Fail(s, MissingRightBracket);
    return s.Values[0] == 0 ? 0 : s.Values[0]; // no negative zero
}

// The value of text, or EMathError with the error fields set.
template <bool CheckEach> Extended Run(EvalState& s, std::string_view text) {
    StartScan(s, text);
    s.ValueCount = 0;
    s.OperatorCount = 0;
    s.CurrentOperation = 0;
    s.ErrorIndex = MsgError;
    PushOperator(s, TokEnd, 1);
    for (;;) {
        Scan(s);
        if (s.Token == TokNumber) {
            ReadOperand<CheckEach>(s);
            continue;
        }
        if (IsFunctionCode(s.Token) && FunctionOf(s.Token).ArgCount == 0) {
            PushValue(s) = FunctionOf(s.Token).Operation(nullptr);
            AfterOperand<CheckEach>(s);
            continue;
        }
        CheckExpectation(s);
        while (IncomingPriority(s.Token) <= StackedPriority(Top(s).Code))
            ApplyBinaryTop<CheckEach>(s);
        switch (s.Token) {
        case TokEnd:
            return Finish(s, text);
        case TokRightBracket:
            if (Top(s).Code != TokLeftBracket) Fail(s, MissingLeftBracket);
            --s.OperatorCount;
            AfterOperand<CheckEach>(s);
            break;
        case TokComma:
            HandleComma(s);
            break;
        default:
            PushOperator(s, s.Token, IsFunctionCode(s.Token) ? FunctionOf(s.Token).ArgCount : 1);
            break;
        }
    }
}

EvaluateResult Failed(const EvalState& s) {
    EvaluateResult r;
    r.ErrorFlag = true;
    r.ErrorIndex = s.ErrorIndex;
    r.ErrorPosition = s.ErrorPosition;
    r.CurrentOperation = s.CurrentOperation;
    return r;
}

} // namespace

} // namespace Engine

EvaluateResult Evaluate(std::string_view text, const Engine::Locale& locale) {
    using namespace Engine;
    // A longer text is refused rather than cut: a cut expression would give a
    // plausible but wrong value. The position is the first character that does
    // not fit.
    if (text.size() > MaxExpressionLength) {
        EvaluateResult r;
        r.ErrorFlag = true;
        r.ErrorPosition = static_cast<std::int32_t>(MaxExpressionLength);
        return r;
    }
    EvalState s(locale);
    // Flags an earlier caller left raised must not fail this evaluation. The
    // flags belong to the thread, so evaluations on other threads do not meet.
    if (FailureFlagsRaised()) std::feclearexcept(FailureFlags); // testing is cheaper
    try {
        Extended value = Run<false>(s, text);
        if (!FailureFlagsRaised()) {
            EvaluateResult r;
            r.Value = value;
            return r;
        }
    } catch (const EMathError&) {
        // With the flags still clear, no test the checked pass makes up to this
        // point could fail: it would stop here too, with the same error fields.
        if (!FailureFlagsRaised()) return Failed(s);
    }
    std::feclearexcept(FailureFlags);
    try {
        EvaluateResult r;
        r.Value = Run<true>(s, text);
        return r;
    } catch (const EMathError&) {
        return Failed(s);
    }
}

ShortString EvaluateResult::OperationName() const {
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
