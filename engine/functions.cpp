// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in functions. Where a function is defined by a formula, that
// formula is computed as written (its rounding is part of the result users
// know), from the correctly rounded primitives; the rest are those primitives.
// No function tests the floating-point flags itself: the evaluator does, after
// the call.

#include "engine/functions.h"

#include <cmath>

#include "engine/primitives.h"

#ifdef __clang__
#pragma STDC FENV_ACCESS ON
#endif

namespace Engine::Op {

namespace {

namespace P = Engine::Primitive;

Extended ArcSinOf(Extended x) {
    return P::ArcTan2(x, P::Sqrt(1 - x * x));
}
Extended ArcCosOf(Extended x) {
    return P::ArcTan2(P::Sqrt(1 - x * x), x);
}

Extended TanhOf(Extended x) {
    if (AbsoluteValue(x) >= 23) return x > 0 ? 1 : -1;
    return P::Tanh(x);
}

Extended ArcSinhOf(Extended x) {
    return P::Ln(x + P::Sqrt(x * x + 1));
}

} // namespace

Extended Sin(const Extended* x) {
    return P::Sin(x[0]);
}
Extended Cos(const Extended* x) {
    return P::Cos(x[0]);
}
Extended Tan(const Extended* x) {
    return P::Tan(x[0]);
}

// The cotangent of exactly zero is positive infinity, not a division by zero.
Extended Cotan(const Extended* x) {
    if (x[0] == 0) return Infinity;
    return 1 / P::Tan(x[0]);
}

Extended Sec(const Extended* x) {
    return 1 / P::Cos(x[0]);
}
Extended Cosec(const Extended* x) {
    return 1 / P::Sin(x[0]);
}
Extended ArcSin(const Extended* x) {
    return ArcSinOf(x[0]);
}
Extended ArcCos(const Extended* x) {
    return ArcCosOf(x[0]);
}
Extended ArcSec(const Extended* x) {
    return ArcCosOf(1 / x[0]);
}
Extended ArcCosec(const Extended* x) {
    return ArcSinOf(1 / x[0]);
}
Extended ArcTan(const Extended* x) {
    return P::ArcTan(x[0]);
}
Extended ArcCotan(const Extended* x) {
    return HalfPi - P::ArcTan(x[0]);
}
Extended Ln(const Extended* x) {
    return P::Ln(x[0]);
}
// ln 10, correctly rounded like every logarithm, made once instead of on
// every LG.
Extended Lg(const Extended* x) {
    static const Extended ln10 = P::Ln(10);
    return P::Ln(x[0]) / ln10;
}
Extended Exp(const Extended* x) {
    return P::Exp(x[0]);
}
Extended Sqr(const Extended* x) {
    return x[0] * x[0];
}
Extended Sqrt(const Extended* x) {
    return P::Sqrt(x[0]);
}
Extended Sinh(const Extended* x) {
    return P::Sinh(x[0]);
}

Extended Cosh(const Extended* x) {
    Extended e = P::Exp(x[0]);
    return (e + 1 / e) * Half;
}

Extended Tanh(const Extended* x) {
    return TanhOf(x[0]);
}
Extended Cotanh(const Extended* x) {
    return 1 / TanhOf(x[0]);
}

// The formula cancels for negative x (x + sqrt(x^2 + 1) tends to 0, and is 0
// from about -4.3e9 on, which would fail as ln 0); the function is odd, so
// negative arguments take the mirrored value.
Extended ArcSinh(const Extended* x) {
    return x[0] < 0 ? -ArcSinhOf(-x[0]) : ArcSinhOf(x[0]);
}

Extended ArcCosh(const Extended* x) {
    return P::Ln(x[0] + P::Sqrt((x[0] - 1) * (x[0] + 1)));
}

Extended ArcTanh(const Extended* x) {
    return P::Ln((x[0] + 1) / (1 - x[0])) / 2;
}

// Stops at the first overflow (from 1755!), whose flag then fails the call,
// instead of multiplying infinity up to a large n.
Extended Fact(const Extended* x) {
    std::int32_t n = Trunc(x[0]);
    Extended r = 1;
    for (std::int32_t i = 2; i <= n && !IsInfiniteValue(r); ++i)
        r *= i;
    return r;
}

Extended Sign(const Extended* x) {
    if (x[0] < 0) return -1;
    if (x[0] > 0) return 1;
    return x[0];
}

Extended Not(const Extended* x) {
    return ~Round(x[0]);
}
Extended Abs(const Extended* x) {
    return AbsoluteValue(x[0]);
}
Extended Rad(const Extended* x) {
    return (x[0] * Pi) / 180;
}
Extended Radg(const Extended* x) {
    return (x[0] * Pi) / 200;
}
Extended Deg(const Extended* x) {
    return (x[0] * 180) / Pi;
}
Extended Grad(const Extended* x) {
    return (x[0] * 200) / Pi;
}
Extended RoundOp(const Extended* x) {
    return Round(x[0]);
}
Extended PiOp(const Extended*) {
    return Pi;
}
Extended Log(const Extended* ab) {
    return P::Log2(ab[1]) / P::Log2(ab[0]);
}
Extended Root(const Extended* ab) {
    return P::Exp(P::Ln(ab[1]) / ab[0]);
}

// All three arguments are already evaluated: a failing branch fails either way.
Extended If(const Extended* abc) {
    return abc[0] != 0 ? abc[1] : abc[2];
}

} // namespace Engine::Op
