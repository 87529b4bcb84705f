// SPDX-License-Identifier: GPL-3.0-or-later
// Operator-precedence evaluation in one pass with two fixed stacks: operand
// values and pending operators, each entry applied as soon as the priorities
// (or, for prefix operators and functions, its last operand) allow.
//
// The language it accepts, loosest binding first ({ } repeats, "x" is a token
// of the scanner, words in any letter case, blanks between tokens ignored):
//
//   expression = sum { compare sum }
//   compare    = "=" | "<" | ">" | ">=" | "<=" | "<>" | "!=" | "#"
//   sum        = term { ("+" | "-" | "OR" | "|" | "XOR" | "\" | "AND" | "&") term }
//   term       = power { ("*" | "/" | "MOD" | "%" | "DIV" | "SHL" | "<<" | "SHR" | ">>") power }
//   power      = time { "^" time }
//   time       = operand { ":" operand }                  a:b is a * 60 + b
//   operand    = number | constant
//              | "(" expression ")"
//              | ("+" | "-" | "~") operand
//              | function operand ... operand            as many as the function takes
//              | function "(" expression { "," expression } ")"
//
// Every binary operator is left-associative, "^" and ":" too ('2^3^2' is 64).
// A prefix operator or function takes the very next complete operand before
// any binary operator acts: '-2^2' is 4, 'SIN 2^2' is (SIN 2)^2. A comma hands
// the next argument of the function in front of the bracket over to the
// bracket, so 'ROOT(3, 8)' and 'ROOT 3 8' are the same. Numbers are the
// number reader's (engine/number_reader.h: decimal, hexadecimal "0x" and "$",
// binary "b", octal "o", multiplier suffixes); constants (PI) are functions
// without arguments (engine/functions.h). The priorities are the token table's
// (engine/tokens.h); the errors of the text are the ErrorKey values.

#include "engine/evaluator.h"

#include <cfenv>
#include <cmath>

#include "engine/binary_ops.h"
#include "engine/eval_state.h"
#include "engine/float_status.h"
#include "engine/functions.h"
#include "engine/number_reader.h"
#include "engine/scanner.h"
#include "engine/tokens.h"

#ifdef __clang__
#pragma STDC FENV_ACCESS ON
#endif

namespace Engine {

namespace {

// The evaluation keeps its place in the text, and the counts of its two stacks,
// in locals; they go back into the state where a failure needs them.
struct Cursor {
    const char* p;
    int valueCount;
    int operatorCount;
};

// By value, so that the cursor itself never needs an address and stays in registers.
[[noreturn]] void Fail(EvalState& s, Cursor c, ErrorKey key) {
    s.scanPos = static_cast<int>(c.p - s.text) + 1;
    s.valueCount = c.valueCount;
    s.operatorCount = c.operatorCount;
    s.errorIndex = key;
    s.errorPosition = TokenEndIndex(s);
    throw EMathError{};
}

// Testing the flags costs more than most operations (it waits for the x87 unit),
// so an evaluation first runs with CheckEach false and tests them once at the
// end. Only if one is raised then does it run again with CheckEach true, testing
// after every operation and number to find the one that raised it: both runs do
// the same operations in the same order. The flags are cleared before each run;
// every test that passes leaves them clear, and nothing but operations and the
// number reader touches them, so a raised flag belongs to the last operation.
template <bool CheckEach> void CheckFlags() {
    if constexpr (CheckEach) {
        // The result is stored in the value stack before the test: nothing may
        // move the operation past it.
        asm volatile("" ::: "memory");
        if (FailureFlagsRaised()) throw EMathError{};
    }
}

// Names the entry while it is applied, so that a failure inside points at it.
void BeginApply(EvalState& s, const PendingOp& op) {
    s.currentOperation = op.code;
    s.errorPosition = op.position;
}

// a op b into a. The four commonest are done here, the rest by ApplyBinary.
[[gnu::always_inline]] inline void ApplyBinaryTo(int code, Extended& a, const Extended& b) {
    switch (code) {
    case TokPlus:
        a = a + b;
        return;
    case TokMinus:
        a = a - b;
        return;
    case TokTimes:
        a = a * b;
        return;
    case TokDivide:
        a = a / b;
        return;
    default:
        a = ApplyBinary(code, a, b);
    }
}

// The value of text, or EMathError with the error fields set.
template <bool CheckEach> Extended Run(EvalState& s, std::string_view text) {
    StartScan(s, text);
    Extended* const values = s.values;
    PendingOp* const ops = s.operators;
    Cursor c{s.text, 0, 0};
    const char* const end = ScanEnd(s);
    s.currentOperation = 0;
    s.errorIndex = MsgError;
    // The position of the entry the token just read becomes: its last character.
    auto tokenEnd = [&] { return static_cast<std::int32_t>(c.p - s.text) - 1; };

    auto pushValue = [&]() -> Extended& {
        if (c.valueCount >= StackCapacity) Fail(s, c, MsgError);
        return values[c.valueCount++];
    };
    auto pushOperator = [&](int code, int expected) {
        if (c.operatorCount >= StackCapacity) Fail(s, c, MsgError);
        ops[c.operatorCount++] = {code < TokComplement, code, expected, tokenEnd()};
    };
    auto endApply = [&] {
        CheckFlags<CheckEach>();
        --c.operatorCount;
        s.currentOperation = 0;
    };

    // Prefix operators and functions are applied as soon as their last operand
    // is complete; their result is in turn an operand of the entry below.
    auto afterOperand = [&] {
        for (;;) {
            PendingOp& top = ops[c.operatorCount - 1];
            if (--top.expected < 0) Fail(s, c, MissingOperation);
            if (top.deferred || top.expected != 0) return;
            BeginApply(s, top);
            Extended& x = values[c.valueCount - 1];
            switch (top.code) {
            case TokComplement:
                x = ~Round(x);
                break;
            case TokUnaryPlus:
                break;
            case TokUnaryMinus:
                x = -x;
                break;
            default: {
                const FunctionRow& f = FunctionOf(top.code);
                Extended* args = &values[c.valueCount - f.argCount];
                args[0] = f.operation(args);
                c.valueCount -= f.argCount - 1;
            }
            }
            endApply();
        }
    };

    pushOperator(TokEnd, 1);
    for (;;) {
        // A plain literal's value goes straight into the next slot (there is one
        // more than the stack holds): an extended value copied right after the
        // x87 unit stored it would wait for the store.
        int token = ScanAt<false>(s, c.p, end, values + c.valueCount);
        if (token == TokNumber) {
            Extended& slot = pushValue();
            if (!s.tokenValueReady) {
                s.errorPosition = tokenEnd(); // an overflow inside the reader points at the token
                if (!ReadNumber(s.tokenText, s.national, slot)) Fail(s, c, WrongText);
                CheckFlags<CheckEach>();
            }
            // Most numbers are the right operand of a binary operator, or the
            // first of a bracket: nothing is applied yet.
            if (PendingOp& top = ops[c.operatorCount - 1]; top.deferred && top.expected == 1)
                top.expected = 0;
            else
                afterOperand();
            continue;
        }
        if (IsFunctionCode(token) && FunctionOf(token).argCount == 0) {
            pushValue() = FunctionOf(token).operation(nullptr);
            afterOperand();
            continue;
        }

        // An operand is awaited after an operator, an operator after an operand.
        if (ops[c.operatorCount - 1].expected > 0) {
            if (token == TokPlus)
                token = TokUnaryPlus;
            else if (token == TokMinus)
                token = TokUnaryMinus;
            else if (token != TokLeftBracket && token != TokComplement && !IsFunctionCode(token))
                Fail(s, c, NoOperand);
        } else if (token == TokLeftBracket || token == TokComplement || IsFunctionCode(token)) {
            Fail(s, c, MissingOperation);
        }

        while (IncomingPriority(token) <= StackedPriority(ops[c.operatorCount - 1].code)) {
            const PendingOp& top = ops[c.operatorCount - 1];
            BeginApply(s, top);
            Extended* v = values + c.valueCount;
            ApplyBinaryTo(top.code, v[-2], v[-1]);
            --c.valueCount;
            endApply();
        }

        switch (token) {
        case TokEnd:
            // The end mark's position; one more unless the text ends in a blank.
            if (text.empty() || text.back() != ' ') ++c.p;
            if (c.operatorCount != 1 || c.valueCount != 1) Fail(s, c, MissingRightBracket);
            return values[0] == 0 ? 0 : values[0]; // no negative zero
        case TokRightBracket:
            if (ops[c.operatorCount - 1].code != TokLeftBracket) Fail(s, c, MissingLeftBracket);
            --c.operatorCount;
            afterOperand();
            break;
        case TokComma:
            // A comma hands one operand the function still awaits over to the
            // "(" in front of it: ROOT(3, 8).
            if (c.operatorCount < 3 || ops[c.operatorCount - 1].code != TokLeftBracket ||
                ops[c.operatorCount - 2].expected == 0)
                Fail(s, c, WrongComma);
            ++ops[c.operatorCount - 1].expected;
            --ops[c.operatorCount - 2].expected;
            break;
        default:
            pushOperator(token, IsFunctionCode(token) ? FunctionOf(token).argCount : 1);
            break;
        }
    }
}

EvaluateResult Failed(const EvalState& s) {
    EvaluateResult r;
    r.errorFlag = true;
    r.errorIndex = s.errorIndex;
    r.errorPosition = s.errorPosition;
    r.currentOperation = s.currentOperation;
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
        r.errorFlag = true;
        r.errorPosition = static_cast<std::int32_t>(MaxExpressionLength);
        return r;
    }
    EvalState s(locale);
    // Flags an earlier caller left raised must not fail this evaluation. The
    // flags belong to the thread, so evaluations on other threads do not meet.
    if (FailureFlagsRaised()) ClearFailureFlags(); // testing is cheaper
    try {
        Extended value = Run<false>(s, text);
        if (!FailureFlagsRaised()) {
            EvaluateResult r;
            r.value = value;
            return r;
        }
    } catch (const EMathError&) {
        // With the flags still clear, no test the checked pass makes up to this
        // point could fail: it would stop here too, with the same error fields.
        if (!FailureFlagsRaised()) return Failed(s);
    }
    ClearFailureFlags();
    try {
        EvaluateResult r;
        r.value = Run<true>(s, text);
        return r;
    } catch (const EMathError&) {
        return Failed(s);
    }
}

ShortString EvaluateResult::OperationName() const {
    using namespace Engine;
    ShortString name;
    if (currentOperation == 0) return name;
    name.push_back(' ');
    if (IsFunctionCode(currentOperation))
        name.append(FunctionOf(currentOperation).name);
    else if (currentOperation < TokenTableSize)
        name.append(TokenTable[currentOperation].name);
    return name;
}
