// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 80-bit extended type in software, for processors without the x87 unit:
// every operation gives the bits the x87 unit gives at 64-bit precision,
// rounding to nearest (ties to even), denormals, infinities and NaNs included,
// and raises the same three failure flags. On x86-64 it is built beside the
// hardware type, and the tests and a fuzz target hold the two together.

#include <concepts>
#include <cstdint>
#include <limits>

namespace Engine {

// The x87 unit's status flags for the three failures, in its bit positions.
namespace SoftFlags {
inline constexpr unsigned Invalid = 1;
inline constexpr unsigned DivisionByZero = 4;
inline constexpr unsigned Overflow = 8;

// The flags belong to the thread, as the x87 status word does: operations on
// other threads raise their own.
unsigned Raised();
void Clear(unsigned flags);
void Raise(unsigned flags);
} // namespace SoftFlags

class SoftExtended {
  public:
    // Uninitialised, as the hardware type is: the value stack is filled as it grows.
    SoftExtended() = default;
    // Every integer of up to 64 bits is exact.
    template <std::integral I> constexpr SoftExtended(I v) {
        if constexpr (std::is_signed_v<I>) {
            const bool negative = v < 0;
            const std::uint64_t magnitude =
                negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            *this = FromInteger(negative, magnitude);
        } else {
            *this = FromInteger(false, static_cast<std::uint64_t>(v));
        }
    }
    // The nearest value, ties to even: exact for the x87 type, one rounding
    // from a wider long double. For tests and tools; the engine writes its
    // constants by their bits.
    SoftExtended(long double v);
    explicit operator long double() const;

    static constexpr SoftExtended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
        SoftExtended x;
        x.significand_ = significand;
        x.signExponent_ = signExponent;
        return x;
    }
    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    // The sign changes, of NaNs too, and nothing is raised (fchs).
    friend constexpr SoftExtended operator-(SoftExtended a) {
        return FromBits(a.significand_, static_cast<std::uint16_t>(a.signExponent_ ^ 0x8000));
    }
    friend constexpr SoftExtended operator+(SoftExtended a) { return a; }
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // == and != raise invalid for signalling NaNs only (fucomi); the order
    // comparisons for every NaN (fcomi). A NaN is unordered: only != holds.
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend bool operator<=(SoftExtended a, SoftExtended b);
    friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

  private:
    static constexpr SoftExtended FromInteger(bool negative, std::uint64_t magnitude) {
        if (magnitude == 0) return FromBits(0, negative ? 0x8000 : 0);
        int shift = 0;
        while ((magnitude >> 63) == 0) {
            magnitude <<= 1;
            ++shift;
        }
        return FromBits(magnitude,
                        static_cast<std::uint16_t>((16383 + 63 - shift) | (negative ? 0x8000 : 0)));
    }

    std::uint64_t significand_; // the integer bit is the top bit
    std::uint16_t signExponent_;
};

// The square root as fsqrt gives it; invalid for negative x (sqrt(-0) is -0).
SoftExtended Sqrt(SoftExtended x);
// Without a change of the flags, as fabs, fxam and a look at the bits.
constexpr SoftExtended Abs(SoftExtended x) {
    return SoftExtended::FromBits(x.Significand(),
                                  static_cast<std::uint16_t>(x.SignExponent() & 0x7FFF));
}
constexpr bool IsNan(SoftExtended x) {
    return (x.SignExponent() & 0x7FFF) == 0x7FFF && x.Significand() != std::uint64_t{1} << 63;
}
constexpr bool IsInfinite(SoftExtended x) {
    return (x.SignExponent() & 0x7FFF) == 0x7FFF && x.Significand() == std::uint64_t{1} << 63;
}
constexpr bool IsFinite(SoftExtended x) {
    return (x.SignExponent() & 0x7FFF) != 0x7FFF;
}

} // namespace Engine

// The limits of the x87 type, as std::numeric_limits<long double> gives them there.
template <> class std::numeric_limits<Engine::SoftExtended> {
    using T = Engine::SoftExtended;

  public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int radix = 2;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr T min() { return T::FromBits(std::uint64_t{1} << 63, 1); }
    static constexpr T max() { return T::FromBits(~std::uint64_t{0}, 0x7FFE); }
    static constexpr T lowest() { return T::FromBits(~std::uint64_t{0}, 0xFFFE); }
    static constexpr T epsilon() { return T::FromBits(std::uint64_t{1} << 63, 16383 - 63); }
    static constexpr T denorm_min() { return T::FromBits(1, 0); }
    static constexpr T infinity() { return T::FromBits(std::uint64_t{1} << 63, 0x7FFF); }
    static constexpr T quiet_NaN() { return T::FromBits(std::uint64_t{3} << 62, 0x7FFF); }
};
