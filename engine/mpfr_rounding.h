// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact path of the correctly rounded functions: MPFR at the extended
// format's 64-bit significand and exponent range, its result rounded once,
// denormals as the x87 unit rounds them, and MPFR's exceptions raised as the
// evaluation's failure flags.

#include <mpfr.h>

#include "engine/extended.h"

namespace Engine::Mpfr {

using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) rounded to the nearest extended value, ties to even.
Extended Rounded(Unary f, Extended x);
Extended Rounded(Binary f, Extended a, Extended b);

// The exact value of x into m, of any precision of at least 64 bits.
void SetExact(mpfr_ptr m, Extended x);

} // namespace Engine::Mpfr
