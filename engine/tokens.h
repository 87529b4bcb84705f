// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Token codes of the expression language with their two priorities and the
// name an error line shows for them. A token is shifted when its incoming
// priority is greater than the stacked priority of the entry on top; on equal
// priorities the stacked entry is applied first, so binary operators are
// left-associative.

#include <cstdint>
#include <string_view>

namespace Engine {

enum TokenCode : int {
    TokNumber = 0,
    TokEnd = 1,
    TokLeftBracket = 2,
    TokRightBracket = 3,
    TokPlus = 4,
    TokMinus = 5,
    TokTimes = 6,
    TokDivide = 7,
    TokPower = 8,
    TokColon = 9,
    TokEqual = 10,
    TokLess = 11,
    TokGreater = 12,
    TokComma = 13,
    TokHash = 14,
    TokOr = 15,
    TokXor = 16,
    TokAnd = 17,
    TokMod = 18,
    TokDiv = 19,
    TokGreaterEqual = 20,
    TokLessEqual = 21,
    TokLessGreater = 22,
    TokNotEqual = 23,
    TokShl = 24,
    TokShr = 25,
    TokReserved = 26,
    TokComplement = 27,
    TokUnaryPlus = 28,
    TokUnaryMinus = 29,
    TokFirstFunction = 30,
    TokLastCode = 127,
};

// -1: the code is never compared on that side (a number is never compared,
// ")" is never stacked).
struct TokenRow {
    int code;
    std::int8_t incoming;
    std::int8_t stacked;
    std::string_view name; // shown after a failed operation
};

inline constexpr TokenRow TokenTable[] = {
    {TokNumber, -1, -1, ""},
    {TokEnd, 1, 0, ""}, // the base entry of the operator stack carries this code
    {TokLeftBracket, 9, 0, "("},
    {TokRightBracket, 2, -1, ")"},
    {TokPlus, 4, 4, "+"},
    {TokMinus, 4, 4, "-"},
    {TokTimes, 5, 5, "*"},
    {TokDivide, 5, 5, "/"},
    {TokPower, 6, 6, "^"},
    {TokColon, 7, 7, ":"},
    {TokEqual, 3, 3, "="},
    {TokLess, 3, 3, "<"},
    {TokGreater, 3, 3, ">"},
    {TokComma, 2, 2, ","},
    {TokHash, 3, 3, "#"},
    {TokOr, 4, 4, "|"},
    {TokXor, 4, 4, "\\"},
    {TokAnd, 4, 4, "&"},
    {TokMod, 5, 5, "%"},
    {TokDiv, 5, 5, "#"}, // a word without a mark: its place among the marks holds "#"
    {TokGreaterEqual, 3, 3, ">="},
    {TokLessEqual, 3, 3, "<="},
    {TokLessGreater, 3, 3, "<>"},
    {TokNotEqual, 3, 3, "!="},
    {TokShl, 5, 5, "<<"},
    {TokShr, 5, 5, ">>"},
    {TokReserved, 9, 8, ""},
    {TokComplement, 9, 8, ""},
    {TokUnaryPlus, 9, 8, ""},
    {TokUnaryMinus, 9, 8, ""},
};
inline constexpr int TokenTableSize = sizeof(TokenTable) / sizeof(TokenTable[0]);

constexpr bool TokenTableInOrder() {
    for (int i = 0; i < TokenTableSize; ++i)
        if (TokenTable[i].code != i) return false;
    return TokenTableSize == TokFirstFunction;
}
static_assert(TokenTableInOrder(), "one row per token code, in code order");

// Functions (30 and up) bind like prefix operators: they take the very next
// complete operand before any binary operator can act on it.
// Both priorities of every code up to TokLastCode, from the table, so that the
// evaluator's loop looks them up without a test.
struct Priorities {
    std::int8_t incoming[TokLastCode + 1];
    std::int8_t stacked[TokLastCode + 1];
};
constexpr Priorities BuildPriorities() {
    Priorities p{};
    for (int code = 0; code <= TokLastCode; ++code) {
        p.incoming[code] = code < TokenTableSize ? TokenTable[code].incoming : 9;
        p.stacked[code] = code < TokenTableSize ? TokenTable[code].stacked : 8;
    }
    return p;
}
inline constexpr Priorities PriorityOf = BuildPriorities();

constexpr int IncomingPriority(int code) {
    return PriorityOf.incoming[code];
}
constexpr int StackedPriority(int code) {
    return PriorityOf.stacked[code];
}

} // namespace Engine
