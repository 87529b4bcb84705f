// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Upper-casing of single code-page characters: the plain ASCII rule, and a whole
// 256-entry mapping that a code page's national rule fills in.

#include <array>

namespace Engine {

// "a".."z" -> "A".."Z", every other code unchanged: the one ASCII rule of the
// program, whatever the code page.
constexpr char AsciiUpCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The upper-case image of every code.
using UpperCaseMap = std::array<unsigned char, 256>;

constexpr UpperCaseMap BuildAsciiUpperCaseMap() {
    UpperCaseMap map{};
    for (int c = 0; c < 256; ++c)
        map[c] = static_cast<unsigned char>(AsciiUpCase(static_cast<char>(c)));
    return map;
}
inline constexpr UpperCaseMap AsciiUpperCaseMap = BuildAsciiUpperCaseMap();
static_assert(AsciiUpperCaseMap['a'] == 'A' && AsciiUpperCaseMap['z'] == 'Z' &&
              AsciiUpperCaseMap['A'] == 'A' && AsciiUpperCaseMap[0x84] == 0x84);

} // namespace Engine
