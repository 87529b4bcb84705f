// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fast paths of the correctly rounded exponential and logarithms: 128-bit
// fixed-point approximations with a proven error bound, rounded only when the
// bound decides the rounding (docs/algorithms.md). False leaves the value to
// the exact path: outside the ranges below, and for about one argument in 2^50.

#include "engine/extended.h"

#include "engine/fixed_point.h"

namespace Engine::Fast {

using Fixed::Approximation;

// The approximations themselves, for the tests of their error bounds; the
// exact cases (zeros, powers of two, 1) are answered before them.
Approximation ExpApproximation(const Extended& x);
Approximation LnApproximation(const Extended& x);
Approximation Log2Approximation(const Extended& x);

// abs(x) <= 11355: normal results only.
[[nodiscard]] bool Exp(const Extended& x, Extended& out);
// Finite x > 0.
[[nodiscard]] bool Ln(const Extended& x, Extended& out);
[[nodiscard]] bool Log2(const Extended& x, Extended& out);

} // namespace Engine::Fast
