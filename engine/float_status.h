// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three floating-point failures of an evaluation (invalid operation,
// division by zero, overflow) as the status flags of the thread: tested,
// cleared, and raised by the operations that are not done by the processor.

#include <cfenv>

namespace Engine {

// Underflow, denormals and inexact results are never failures.
inline constexpr int FailureFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// What fetestexcept(FailureFlags) tells, without the call: the flags of the x87
// status word and of the SSE unit (which library functions use inside), whose
// bits for the three are the same as the FE_ constants.
inline bool FailureFlagsRaised() {
#if defined(__x86_64__) && defined(__GNUC__)
    static_assert(FE_INVALID == 1 && FE_DIVBYZERO == 4 && FE_OVERFLOW == 8);
    unsigned short status;
    unsigned int mxcsr;
    asm volatile("fnstsw %0" : "=am"(status));
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    return ((status | mxcsr) & FailureFlags) != 0;
#else
    return std::fetestexcept(FailureFlags) != 0;
#endif
}

inline void ClearFailureFlags() {
    std::feclearexcept(FailureFlags);
}

// For results computed in integer or multiple-precision arithmetic.
inline void RaiseInvalid() {
    std::feraiseexcept(FE_INVALID);
}
inline void RaiseDivisionByZero() {
    std::feraiseexcept(FE_DIVBYZERO);
}
inline void RaiseOverflow() {
    std::feraiseexcept(FE_OVERFLOW);
}

} // namespace Engine
