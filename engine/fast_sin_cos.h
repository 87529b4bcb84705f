// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fast paths of the correctly rounded sine and cosine, as those of exp and ln
// (fast_exp_log.h): a 128-bit fixed-point approximation with a proven error
// bound, rounded only when the bound decides (docs/algorithms.md). False
// leaves the value to the exact path: for abs(x) outside [2^-20, 2^20), results
// below 2^-26 (arguments next to a multiple of pi/2), and about one argument
// in 2^50.

#include "engine/extended.h"
#include "engine/fixed_point.h"

namespace Engine::Fast {

// 2/pi * 2^256 and pi/2 * 2^126, rounded to nearest; the tests hold them to MPFR.
inline constexpr std::uint64_t TwoOverPi[4] = {0xA2F9836E4E441529u, 0xFC2757D1F534DDC0u,
                                               0xDB6295993C439041u, 0xFE5163ABDEBBC562u};
inline constexpr std::uint64_t HalfPi126[2] = {0x6487ED5110B4611Au, 0x62633145C06E0E69u};

using Fixed::Approximation;

Approximation SinApproximation(const Extended& x);
Approximation CosApproximation(const Extended& x);

[[nodiscard]] bool Sin(const Extended& x, Extended& out);
[[nodiscard]] bool Cos(const Extended& x, Extended& out);

} // namespace Engine::Fast
