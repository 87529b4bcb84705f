// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/binary_ops.h"

#include <cmath>
#include <cstdint>

#include "engine/primitives.h"
#include "engine/tokens.h"

#ifdef __clang__
#pragma STDC FENV_ACCESS ON
#endif

namespace Engine {

namespace {

constexpr Extended Truth(bool condition) {
    return condition ? -1 : 0;
}

// Bit operations work on the 32-bit two's complement pattern; shifting an
// unsigned value keeps them free of undefined behaviour.
std::uint32_t Bits(Extended x) {
    return static_cast<std::uint32_t>(Round(x));
}
Extended FromBits(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);
}

// The one quotient that does not fit in 32 bits, -2^31 / -1, fails like a zero
// divisor, in DIV as in MOD.
void CheckDivision(std::int32_t a, std::int32_t b) {
    if (b == 0 || (a == INT32_MIN && b == -1)) throw EMathError{};
}

} // namespace

Extended Power(Extended a, Extended b) {
    if (AbsoluteValue(b) < Extended(2147483647) && Trunc(b) == b) {
        std::int32_t n = Trunc(b);
        Extended r = 1;
        Extended x = a;
        if (n < 0) {
            x = 1 / x;
            n = -n;
        }
        while (n != 0) {
            if (n & 1) r *= x;
            n >>= 1;
            // Squaring once more after the top bit would only risk an overflow
            // the result does not have (2^10000 fits, 2^16384 does not).
            if (n != 0) x *= x;
        }
        return r;
    }
    return Primitive::Exp(b * Primitive::Ln(a));
}

Extended ApplyBinary(int code, const Extended& a, const Extended& b) {
    switch (code) {
    case TokPlus:
        return a + b;
    case TokMinus:
        return a - b;
    case TokTimes:
        return a * b;
    case TokDivide:
        return a / b;
    case TokPower:
        return Power(a, b);
    case TokColon:
        return a * 60 + b;
    case TokEqual:
        return Truth(a == b);
    case TokLess:
        return Truth(a < b);
    case TokGreater:
        return Truth(a > b);
    case TokGreaterEqual:
        return Truth(a >= b);
    case TokLessEqual:
        return Truth(a <= b);
    case TokHash:
    case TokLessGreater:
    case TokNotEqual:
        return Truth(a != b);
    case TokOr:
        return FromBits(Bits(a) | Bits(b));
    case TokXor:
        return FromBits(Bits(a) ^ Bits(b));
    case TokAnd:
        return FromBits(Bits(a) & Bits(b));
    case TokMod: {
        std::int32_t x = Round(a), y = Round(b);
        CheckDivision(x, y);
        return x % y;
    }
    case TokDiv: {
        std::int32_t x = Trunc(a), y = Trunc(b);
        CheckDivision(x, y);
        return x / y;
    }
    case TokShl:
        return FromBits(Bits(a) << (Bits(b) & 31));
    case TokShr:
        return FromBits(Bits(a) >> (Bits(b) & 31));
    }
    throw EMathError{}; // not a binary operator: the evaluator never asks
}

} // namespace Engine
