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
    return "error " + std::to_string(r.ErrorIndex) + " at " + std::to_string(r.ErrorPosition) +
           " '" + std::string(r.OperationName().view()) + "'";
}

// Evaluates text that must succeed; a failure is reported with its error fields.
inline testing::AssertionResult Evaluates(std::string_view text, Extended* value) {
    const EvaluateResult r = Evaluate(text);
    *value = r.Value;
    if (r.ErrorFlag) return testing::AssertionFailure() << "'" << text << "': " << ErrorText(r);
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
    std::string_view Text;
    int Index;
    int Position;
    std::string_view Name; // OperationName()
};

inline void ExpectError(const ErrorCase& c) {
    SCOPED_TRACE(c.Text);
    const EvaluateResult r = Evaluate(c.Text);
    EXPECT_TRUE(r.ErrorFlag);
    EXPECT_EQ(r.Value, 0);
    EXPECT_EQ(r.ErrorIndex, c.Index);
    EXPECT_EQ(r.ErrorPosition, c.Position);
    EXPECT_EQ(r.OperationName().view(), c.Name);
}

} // namespace EngineTest
