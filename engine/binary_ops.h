// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The binary operators of the expression language (codes 4 to 25 but 13).

#include "engine/extended.h"

namespace Engine {

// a op b. Failures show as floating-point status flags or as EMathError (integer
// conversions and divisions); the evaluator tests the flags after the call.
// The operands are passed by reference: copying an extended value that the x87
// unit has just stored, in two 8-byte moves, stalls until the store completes.
Extended ApplyBinary(int code, const Extended& a, const Extended& b);

// a ^ b: by repeated squaring for a whole b of magnitude below 2^31 - 1,
// otherwise exp(b * ln a).
Extended Power(Extended a, Extended b);

} // namespace Engine
