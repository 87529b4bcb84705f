// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Assertions on Evaluate for the engine's tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "engine/evaluator.h"
#include "tests/support/extended_cast.h"

namespace EngineTest {

inline std::string Show(Extended v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.21Lg (%La)", Ld(v), Ld(v));
    return buf;
}

inline std::string ErrorText(const EvaluateResult& r) {
    return "error " + std::to_string(r.errorIndex) + " at " + std::to_string(r.errorPosition) +
           " '" + std::string(r.OperationName().view()) + "'";
}

// Evaluates text that must succeed; a failure is reported with its error fields.
inline testing::AssertionResult Evaluates(std::string_view text, Extended* value) {
    const EvaluateResult r = Evaluate(text);
    *value = r.value;
    if (r.errorFlag) return testing::AssertionFailure() << "'" << text << "': " << ErrorText(r);
    return testing::AssertionSuccess();
}

// Exact when ulps is 0, otherwise within that many units of the 64-bit
// significand relative to want.
inline testing::AssertionResult ValueIs(std::string_view text, Extended want, Extended ulps = 0) {
    Extended got;
    if (auto ok = Evaluates(text, &got); !ok) return ok;
    // The unit of the 64-bit significand is 2^-63 of its integer bit.
    const long double tolerance = Ld(ulps) * 0x1p-63L * std::fabs(Ld(want));
    if (got == want || (ulps > 0 && std::fabs(Ld(got) - Ld(want)) <= tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "'" << text << "' is " << Show(got) << ", want " << Show(want);
}

struct ErrorCase {
    std::string_view text;
    int index;
    int position;
    std::string_view name; // OperationName()
};

inline void ExpectError(const ErrorCase& c) {
    SCOPED_TRACE(c.text);
    const EvaluateResult r = Evaluate(c.text);
    EXPECT_TRUE(r.errorFlag);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.errorIndex, c.index);
    EXPECT_EQ(r.errorPosition, c.position);
    EXPECT_EQ(r.OperationName().view(), c.name);
}

} // namespace EngineTest
