// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fast_sin_cos.h"

#include <array>

namespace Engine::Fast {

namespace {

using namespace Engine::Fixed;

// (-1)^k / (2k + 1)! and (-1)^k / (2k)! for k = 0..17 in units of 2^-126, by
// repeated exact integer division, each rounded: coefficient k is within
// k / 2 units of its value.
struct SeriesCoefficients {
    std::array<i128, 18> sine, cosine;
};
constexpr SeriesCoefficients BuildSeries() {
    SeriesCoefficients c{};
    u128 s = u128{1} << 126, k0 = u128{1} << 126;
    for (int k = 0; k < 18; ++k) {
        if (k > 0) {
            const u128 ds = static_cast<u128>(2 * k) * (2 * k + 1);
            const u128 dc = static_cast<u128>(2 * k - 1) * (2 * k);
            s = (s + ds / 2) / ds;
            k0 = (k0 + dc / 2) / dc;
        }
        c.sine[k] = (k % 2 == 0 ? 1 : -1) * static_cast<i128>(s);
        c.cosine[k] = (k % 2 == 0 ? 1 : -1) * static_cast<i128>(k0);
    }
    return c;
}
constexpr SeriesCoefficients Series = BuildSeries();

// Bits [from, from + 128) of the 320-bit w (word 0 the lowest), zeros above.
u128 BitsAt(const std::array<u64, 5>& w, int from) {
    u128 r = 0;
    for (int b = 0; b < 128; b += 64) {
        const int at = from + b, word = at >> 6, shift = at & 63;
        u64 v = 0;
        if (word < 5) v = w[word] >> shift;
        if (shift != 0 && word + 1 < 5) v |= w[word + 1] << (64 - shift);
        r |= static_cast<u128>(v) << b;
    }
    return r;
}

// The quadrant q (mod 4) and theta = x - q pi/2 in units of 2^-126, within 1.5
// units, abs(theta) <= pi/4, for abs(x) = m * 2^(e - 63) with -20 <= e < 20.
void Reduce(u64 m, int e, int& quadrant, i128& theta) {
    // m * (2/pi * 2^256): the binary point of x * 2/pi lies at bit 319 - e.
    std::array<u64, 5> p{};
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        carry += static_cast<u128>(m) * TwoOverPi[3 - i];
        p[i] = static_cast<u64>(carry);
        carry >>= 64;
    }
    p[4] = static_cast<u64>(carry);
    const int point = 319 - e;
    // The two bits above the point give the quadrant, the 128 below it the
    // fraction f (within one unit: the bits below and the constant's rounding);
    // f >= 1/2 counts as f - 1 in the next quadrant.
    const u128 fraction = BitsAt(p, point - 128);
    const unsigned integer = static_cast<unsigned>(BitsAt(p, point) & 3);
    quadrant = static_cast<int>((integer + static_cast<unsigned>(fraction >> 127)) & 3);
    const i128 f = static_cast<i128>(fraction); // units 2^-128, two's complement
    const u128 halfPi = (static_cast<u128>(HalfPi126[0]) << 64) | HalfPi126[1];
    theta = MultiplyShiftSigned(f, static_cast<i128>(halfPi), 128);
}

// sin theta and cos theta for abs(theta) <= pi/4, units 2^-126: u = theta^2 is
// at most 0.617, the series to k = 17 leave less than 2^-139; with the
// coefficients' roundings and theta's error each is within 10 units.
i128 SinOf(i128 theta) {
    const i128 u = MultiplyShiftSigned(theta, theta, 126);
    i128 s = Series.sine[17];
    for (int k = 16; k >= 0; --k)
        s = Series.sine[k] + MultiplyShiftSigned(s, u, 126);
    return MultiplyShiftSigned(theta, s, 126);
}
i128 CosOf(i128 theta) {
    const i128 u = MultiplyShiftSigned(theta, theta, 126);
    i128 c = Series.cosine[17];
    for (int k = 16; k >= 0; --k)
        c = Series.cosine[k] + MultiplyShiftSigned(c, u, 126);
    return c;
}

// sin (shift 0) or cos (shift 1) of x: the function of theta the quadrant
// q + shift picks, with its sign.
Approximation Approximate(const Extended& x, int shift) {
    bool negative;
    u64 m;
    int e;
    if (!Decompose(x, negative, m, e) || e < -20 || e >= 20) return {};
    int q;
    i128 theta;
    Reduce(m, e, q, theta);
    q = (q + shift) & 3;
    i128 v = (q & 1) != 0 ? CosOf(theta) : SinOf(theta);
    bool below = v < 0;
    if (q >= 2) below = !below;
    if (negative && shift == 0) below = !below; // the sine is odd
    const u128 magnitude = v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v);
    return {true, below, magnitude, -126, 16};
}

} // namespace

Approximation SinApproximation(const Extended& x) {
    return Approximate(x, 0);
}
Approximation CosApproximation(const Extended& x) {
    return Approximate(x, 1);
}

bool Sin(const Extended& x, Extended& out) {
    return RoundApproximation(SinApproximation(x), out);
}
bool Cos(const Extended& x, Extended& out) {
    return RoundApproximation(CosApproximation(x), out);
}

} // namespace Engine::Fast
