// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests reason about results in long double, the C library's type: on
// x86-64 the number type itself, elsewhere a wider type that holds every
// extended value exactly. These convert (exactly, or for a wider long double
// with one rounding back) and let GoogleTest print a software value.

#include <cmath>
#include <cstdint>
#include <ostream>

#include "engine/extended.h"

inline long double Ld(const Extended& x) {
    return static_cast<long double>(x);
}
inline Extended Ex(long double x) {
    return static_cast<Extended>(x);
}

#if NUMORA_EXTENDED_IS_SOFT
namespace Engine {
inline void PrintTo(const SoftExtended& x, std::ostream* os) {
    *os << static_cast<long double>(x);
}
} // namespace Engine
#endif

#include "engine/x87_layout.h"

// The largest finite extended value.
inline Extended MaxExtended() {
    return Engine::ExtendedFromBits({~std::uint64_t{0}, 0x7FFE});
}

// The neighbour of finite x toward toward, by its bits: the next pattern
// away from zero or toward it (std::nextafter in the x87 type).
inline Extended NextAfter(Extended x, Extended toward) {
    if (x == toward) return toward;
    Engine::ExtendedBits b = Engine::BitsOf(x);
    if (b.significand == 0) // a zero: the least denormal of the direction's sign
        return Engine::ExtendedFromBits({1, static_cast<std::uint16_t>(toward < x ? 0x8000 : 0)});
    const bool away = (toward > x) != b.Negative();
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    const int biased = b.BiasedExponent();
    if (away) {
        if (b.significand == ~std::uint64_t{0} || (biased == 0 && b.significand == top - 1)) {
            b.significand = top;
            ++b.signExponent;
        } else {
            ++b.significand;
        }
    } else if (biased != 0 && b.significand == top) {
        --b.signExponent;
        b.significand = biased == 1 ? top - 1 : ~std::uint64_t{0};
    } else {
        --b.significand;
    }
    return Engine::ExtendedFromBits(b);
}

// x * 2^e, rounded as the x87 unit's ldexp rounds into the denormals.
inline Extended Ldexp(Extended x, int e) {
    return Ex(std::ldexp(Ld(x), e));
}

inline Extended Floor(Extended x) {
    return Ex(std::floor(Ld(x)));
}
