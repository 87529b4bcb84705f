// SPDX-License-Identifier: GPL-3.0-or-later
// Each primitive tries its proven fast path where it has one and otherwise
// asks MPFR (docs/algorithms.md).

#include "engine/primitives.h"

#include <cmath>

#include "engine/fast_exp_log.h"
#include "engine/fast_sin_cos.h"
#include "engine/mpfr_rounding.h"

namespace Engine::Primitive {

Extended Sin(Extended x) {
    Extended y;
    if (Fast::Sin(x, y)) return y;
    return Mpfr::Rounded(mpfr_sin, x);
}
Extended Cos(Extended x) {
    Extended y;
    if (Fast::Cos(x, y)) return y;
    return Mpfr::Rounded(mpfr_cos, x);
}
Extended Tan(Extended x) {
    return Mpfr::Rounded(mpfr_tan, x);
}
Extended ArcTan(Extended x) {
    return Mpfr::Rounded(mpfr_atan, x);
}
Extended ArcTan2(Extended y, Extended x) {
    return Mpfr::Rounded(mpfr_atan2, y, x);
}

// The number type's square root is correctly rounded (and fails as invalid
// for negative x), as IEEE 754 requires of every square root.
Extended Sqrt(Extended x) {
    return SquareRoot(x);
}

Extended Exp(Extended x) {
    Extended y;
    if (Fast::Exp(x, y)) return y;
    return Mpfr::Rounded(mpfr_exp, x);
}
Extended Ln(Extended x) {
    Extended y;
    if (Fast::Ln(x, y)) return y;
    return Mpfr::Rounded(mpfr_log, x);
}
Extended Log2(Extended x) {
    Extended y;
    if (Fast::Log2(x, y)) return y;
    return Mpfr::Rounded(mpfr_log2, x);
}
Extended Sinh(Extended x) {
    return Mpfr::Rounded(mpfr_sinh, x);
}
Extended Tanh(Extended x) {
    return Mpfr::Rounded(mpfr_tanh, x);
}

} // namespace Engine::Primitive
