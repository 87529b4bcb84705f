// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's national upper-case mapping of single characters: ASCII
// letters, and the codes 0x80 to 0xA5 through a table taken from the process
// code page's case mapping. Message-file keys and mnemonic letters go through
// it, and so do the engine's words and number letters once it is installed.

#include <string_view>

#include "engine/short_string.h"

inline constexpr unsigned char UpperCaseFirst = 0x80;
inline constexpr unsigned char UpperCaseLast = 0xA5;

// Upper-case images of UpperCaseFirst..UpperCaseLast.
extern unsigned char UpperCaseTable[UpperCaseLast - UpperCaseFirst + 1];

// Fills UpperCaseTable from DosMapCase for the current page (each code maps to
// itself when that fails) and installs the whole mapping into the engine with
// SetUpperCaseMap. Call it once at start, and again after a change of page.
void InitUpperCaseTable();

// "a".."z" -> "A".."Z"; 0x80..0xA5 -> UpperCaseTable; anything else unchanged.
char UpCaseChar(char c);

// UpCaseChar of every character; the length does not change.
ShortString UpperCaseText(std::string_view s);
