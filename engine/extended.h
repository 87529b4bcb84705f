// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's number type and its two conversions to 32-bit integers.

#include <cstdint>
#include <limits>

// Every value, literal and result is 80-bit extended precision.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Numora needs long double to be the 80-bit extended type (64-bit significand)");

// The one failure of the engine. It carries no text: the evaluator's error
// fields say what went wrong and where.
struct EMathError {};

// Halves away from zero (x + 0.5 for x > 0, else x - 0.5, then toward zero).
// Out of the 32-bit range, infinite or NaN: an invalid operation, thrown as EMathError.
std::int32_t Round(Extended x);
// Toward zero; same range rule as Round.
std::int32_t Trunc(Extended x);
