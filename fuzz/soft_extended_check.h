// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The software extended type against the x87 unit, bit for bit: the result
// (or the comparison's answer) and the three failure flags. Only where the
// processor has the unit.

#include <cstdint>
#include <string>

namespace numora::fuzz {

enum class SoftOperation : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    SquareRoot,
    Less,
    Equal,
    LessEqual,
    FromInteger,
    Count
};

struct ExtendedPattern {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

// Empty when both give the same; otherwise what differs. FromInteger reads
// the two patterns' significands as a signed 64-bit integer.
std::string CompareSoftWithHardware(SoftOperation op, ExtendedPattern a, ExtendedPattern b);

} // namespace numora::fuzz
