// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's national upper-case mapping of single characters: ASCII
// letters, and the codes 0x80 to 0xA5 through the process code page's case
// mapping. Message-file keys and mnemonic letters go through it, and the engine
// upper-cases words and number letters with the same map.

#include <string_view>

#include "engine/case_map.h"
#include "engine/short_string.h"

inline constexpr unsigned char UpperCaseFirst = 0x80;
inline constexpr unsigned char UpperCaseLast = 0xA5;

// The mapping for the current code page: the ASCII rule, and for
// UpperCaseFirst..UpperCaseLast the images DosMapCase gives (each code maps to
// itself when that fails). Build it again after a change of page.
[[nodiscard]] Engine::UpperCaseMap NationalUpperCaseMap();

// The image of c under map.
inline char UpCaseChar(const Engine::UpperCaseMap& map, char c) {
    return static_cast<char>(map[static_cast<unsigned char>(c)]);
}

// UpCaseChar of every character; the length does not change.
ShortString UpperCaseText(const Engine::UpperCaseMap& map, std::string_view s);
