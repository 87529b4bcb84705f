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
// "A".."Z" -> "a".."z", every other code unchanged. The whole program, the
// platform layer too, lower-cases ASCII with it (engine::case_map is a header
// library of its own, so that the lower layers use it without the engine).
constexpr char AsciiLowCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// The same for a character code of a wider type (a host key code, a keysym).
template <class Code> constexpr Code AsciiLowCaseCode(Code c) {
    return c >= Code('A') && c <= Code('Z') ? static_cast<Code>(c - 'A' + 'a') : c;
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
static_assert(AsciiLowCase('A') == 'a' && AsciiLowCase('Z') == 'z' && AsciiLowCase('@') == '@' &&
              AsciiLowCase('[') == '[' && AsciiLowCase('\x8E') == '\x8E' &&
              AsciiLowCaseCode(0x5A) == 0x7A && AsciiLowCaseCode(0x10041) == 0x10041);

} // namespace Engine
