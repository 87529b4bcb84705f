#include "engine/evaluator.h"

#include <array>

namespace {

constexpr std::array<unsigned char, 256> AsciiUpperCase() {
    std::array<unsigned char, 256> map{};
    for (int c = 0; c < 256; ++c)
        map[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return map;
}

std::array<unsigned char, 256> UpperCaseMap = AsciiUpperCase();

} // namespace

void SetUpperCaseMap(const unsigned char (&map)[256]) {
    for (int c = 0; c < 256; ++c) UpperCaseMap[c] = map[c];
}

unsigned char NationalUpCase(unsigned char c) { return UpperCaseMap[c]; }
