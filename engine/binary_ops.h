#pragma once
// The binary operators of the expression language (codes 4 to 25 but 13).

#include "engine/extended.h"

namespace Engine {

// a op b. Failures show as floating-point status flags or as EMathError (integer
// conversions and divisions); the evaluator tests the flags after the call.
Extended ApplyBinary(int code, Extended a, Extended b);

// a ^ b: by repeated squaring for a whole b of magnitude below 2^31 - 1,
// otherwise exp(b * ln a).
Extended Power(Extended a, Extended b);

} // namespace Engine
