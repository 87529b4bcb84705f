// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mpfr_rounding.h"

#include <climits>
#include <cstdint>

#include "engine/float_status.h"
#include "engine/x87_layout.h"

namespace Engine::Mpfr {

namespace {

static_assert(sizeof(unsigned long) == 8, "a 64-bit significand in one unsigned long");

constexpr mpfr_prec_t Precision = 64;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
// MPFR writes a value as 0.1xxx * 2^e. The largest finite extended value is
// just below 2^16384; the least denormal is 2^-16445 = 0.1 * 2^-16444, and with
// that minimum mpfr_subnormalize rounds to the denormals' fewer bits.
constexpr mpfr_exp_t MinExponent = -16444;
constexpr mpfr_exp_t MaxExponent = 16384;
constexpr int LeastNormalExponent = 1 - ExponentBias;      // of the integer bit
constexpr int DenormalScale = -(LeastNormalExponent - 63); // 16445

// MPFR caches constants such as pi and ln 2 per thread and frees them only when
// asked: a thread that called the exact path releases them as it ends.
struct ThreadCacheRelease {
    ~ThreadCacheRelease() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

// MPFR keeps its exponent range and its exception flags per thread. The
// rounding sets the extended format's range for its own call only and gives
// the caller's back, together with the caller's flags.
class ExtendedRange {
  public:
    ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()), flags_(mpfr_flags_save()) {
        thread_local ThreadCacheRelease release;
        (void)release;
        mpfr_set_emin(MinExponent);
        mpfr_set_emax(MaxExponent);
        mpfr_clear_flags();
    }
    ~ExtendedRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
        mpfr_flags_restore(flags_, MPFR_FLAGS_ALL);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

  private:
    mpfr_exp_t emin_, emax_;
    mpfr_flags_t flags_;
};

// The rounded value (ternary: the sign of rounded - exact) as an extended value,
// after the denormal rounding; the exceptions become failure flags.
Extended Finish(mpfr_ptr y, int ternary) {
    ternary = mpfr_subnormalize(y, ternary, MPFR_RNDN);
    (void)ternary;
    if (mpfr_nanflag_p()) RaiseInvalid();
    if (mpfr_divby0_p()) RaiseDivisionByZero();
    if (mpfr_overflow_p()) RaiseOverflow();
    ExtendedBits b{0, 0};
    const bool negative = mpfr_signbit(y) != 0;
    if (mpfr_nan_p(y)) {
        // The x87 unit's default NaN, negative.
        return ExtendedFromBits({0xC000000000000000u, 0xFFFF});
    }
    if (mpfr_inf_p(y)) {
        b = {IntegerBit, static_cast<std::uint16_t>(MaxBiasedExponent)};
    } else if (!mpfr_zero_p(y)) {
        const mpfr_exp_t e = mpfr_get_exp(y); // y = 0.1xxx * 2^e
        const long integerBit = static_cast<long>(e) - 1;
        MPFR_DECL_INIT(s, Precision);
        mpfr_abs(s, y, MPFR_RNDN);
        if (integerBit >= LeastNormalExponent) {
            mpfr_set_exp(s, Precision); // exact: the significand as an integer
            b.significand = mpfr_get_ui(s, MPFR_RNDN);
            b.signExponent = static_cast<std::uint16_t>(integerBit + ExponentBias);
        } else {
            mpfr_mul_2si(s, s, DenormalScale, MPFR_RNDN); // exact, below 2^63
            b.significand = mpfr_get_ui(s, MPFR_RNDN);
        }
    }
    if (negative) b.signExponent |= 0x8000;
    return ExtendedFromBits(b);
}

} // namespace

void SetExact(mpfr_ptr m, Extended x) {
    const ExtendedBits b = BitsOf(x);
    const int biased = b.BiasedExponent();
    const int sign = b.Negative() ? -1 : 1;
    if (biased == MaxBiasedExponent) {
        if (b.significand == IntegerBit)
            mpfr_set_inf(m, sign);
        else
            mpfr_set_nan(m);
        return;
    }
    if (biased != 0 && (b.significand >> 63) == 0) { // an unnormal: no operand for the x87 unit
        mpfr_set_nan(m);
        return;
    }
    if (b.significand == 0) {
        mpfr_set_zero(m, sign);
        return;
    }
    const long scale = (biased == 0 ? LeastNormalExponent : biased - ExponentBias) - 63;
    mpfr_set_ui_2exp(m, b.significand, scale, MPFR_RNDN);
    if (sign < 0) mpfr_neg(m, m, MPFR_RNDN);
}

Extended Rounded(Unary f, Extended x) {
    ExtendedRange range;
    MPFR_DECL_INIT(a, Precision);
    MPFR_DECL_INIT(y, Precision);
    SetExact(a, x);
    return Finish(y, f(y, a, MPFR_RNDN));
}

Extended Rounded(Binary f, Extended a, Extended b) {
    ExtendedRange range;
    MPFR_DECL_INIT(ma, Precision);
    MPFR_DECL_INIT(mb, Precision);
    MPFR_DECL_INIT(y, Precision);
    SetExact(ma, a);
    SetExact(mb, b);
    return Finish(y, f(y, ma, mb, MPFR_RNDN));
}

} // namespace Engine::Mpfr
