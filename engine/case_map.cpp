// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluator.h"

namespace {

constexpr std::array<unsigned char, 256> AsciiUpperCase() {
    std::array<unsigned char, 256> map{};
    for (int c = 0; c < 256; ++c)
        map[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return map;
}

} // namespace

// Constant-initialised, so it holds the ASCII mapping before any code runs.
constinit std::array<unsigned char, 256> Engine::UpperCaseMap = AsciiUpperCase();

void SetUpperCaseMap(const unsigned char (&map)[256]) {
    for (int c = 0; c < 256; ++c)
        Engine::UpperCaseMap[c] = map[c];
}
