// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three floating-point failures of an evaluation (invalid operation,
// division by zero, overflow) as status flags of the thread: tested, cleared,
// and raised by the operations that the number type does not do itself. The
// hardware type has them in the x87 status word (and the SSE unit's, which
// library code uses); the software type keeps its own (soft_extended.h).

#include <cfenv>

#include "engine/extended.h"

namespace Engine {

#if NUMORA_EXTENDED_IS_SOFT

inline constexpr unsigned FailureFlags =
    SoftFlags::Invalid | SoftFlags::DivisionByZero | SoftFlags::Overflow;

inline bool FailureFlagsRaised() {
    return (SoftFlags::Raised() & FailureFlags) != 0;
}
inline void ClearFailureFlags() {
    SoftFlags::Clear(FailureFlags);
}
inline void RaiseInvalid() {
    SoftFlags::Raise(SoftFlags::Invalid);
}
inline void RaiseDivisionByZero() {
    SoftFlags::Raise(SoftFlags::DivisionByZero);
}
inline void RaiseOverflow() {
    SoftFlags::Raise(SoftFlags::Overflow);
}

#else

// Underflow, denormals and inexact results are never failures.
inline constexpr int FailureFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// What fetestexcept(FailureFlags) tells, without the call: the flags of the x87
// status word and of the SSE unit, whose bits for the three are the same as
// the FE_ constants.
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

#endif

} // namespace Engine
