// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cuts the expression text into tokens, one per call. Never fails: a text it
// cannot place becomes a number token for the number reader to judge.

#include <string_view>

#include "engine/short_string.h"

namespace Engine {

inline constexpr char EndMark = '\x03';

// Ends a word or a number.
inline constexpr std::string_view Delimiters{"()*/+-=^<>:#,!|\\&%~ \x03", 21};

// Single delimiter characters: the code is the 1-based position of the first
// occurrence. Positions 19 to 29 only hold the places of other codes.
inline constexpr std::string_view TokenChars{"\x03()+-*/^:=<>,#|\\&%#4<<<<<<~\x01\x02", 29};

// Pairs separated by a zero character; a pair at 1-based position k has the
// code k div 3 + 20.
inline constexpr std::string_view TwoCharOperators{">=\0<=\0<>\0!=\0<<\0>>", 17};

// A word at 1-based position k is entry (k + 3) div 4 of WordOperatorCodes.
inline constexpr std::string_view WordOperators{" DIV OR  XOR AND MOD SHL SHR ", 29};
inline constexpr int WordOperatorCodes[] = {19, 15, 16, 17, 18, 24, 25};

static_assert(Delimiters.size() == 21 && TokenChars.size() == 29);
static_assert(TwoCharOperators.size() == 17 && WordOperators.size() == 29);

// Scanner state, shared with the evaluator. ScanPos is 1-based.
extern ShortString Text; // the expression followed by EndMark
extern int ScanPos;
extern int Token;
extern ShortString TokenText; // for code 0

// Puts text (at most 254 characters) and the end mark into Text and sets
// ScanPos to the first character.
void StartScan(std::string_view text);

// Reads the next token at ScanPos into Token (and TokenText for code 0) and
// leaves ScanPos on the first character after it. Not called again after the
// end mark has been returned.
void Scan();

} // namespace Engine
