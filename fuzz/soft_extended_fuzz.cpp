// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended type against the x87 unit on any two bit patterns:
// byte 0 picks the operation, then ten bytes of each operand (significand,
// then sign and exponent, as the x87 unit stores them). Short inputs are
// padded with zeros, so that few bytes already reach zeros and denormals.

#include <cstring>

#include "fuzz/fuzz_support.h"
#include "fuzz/soft_extended_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace numora::fuzz;
    if (size < 1 || size > 21) return -1;
    std::uint8_t bytes[21] = {};
    std::memcpy(bytes, data, size);
    ExtendedPattern a, b;
    std::memcpy(&a.significand, bytes + 1, 8);
    std::memcpy(&a.signExponent, bytes + 9, 2);
    std::memcpy(&b.significand, bytes + 11, 8);
    std::memcpy(&b.signExponent, bytes + 19, 2);
    const auto op = static_cast<SoftOperation>(bytes[0] % static_cast<int>(SoftOperation::Count));
    Require(CompareSoftWithHardware(op, a, b));
    return 0;
}
