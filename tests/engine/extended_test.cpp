// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/extended.h"
#include "tests/support/extended_cast.h"

namespace {

// Round and Trunc at the edges of the 32-bit range and of the halves; nullopt
// means the conversion must fail.
struct IntegerCase {
    Extended x;
    std::optional<std::int32_t> round;
    std::optional<std::int32_t> trunc;
};

std::optional<std::int32_t> Try(std::int32_t (*convert)(Extended), Extended x) {
    try {
        return convert(x);
    } catch (const EMathError&) {
        return std::nullopt;
    }
}

TEST(Integer, RoundAndTruncAtTheEdges) {
    const Extended belowHalf = NextAfter(Engine::Half, 0);
    const Extended inf = Engine::Infinity;
    const IntegerCase cases[] = {
        {0, 0, 0},
        {0.5L, 1, 0},
        {-0.5L, -1, 0},
        {2.5L, 3, 2},
        {-2.5L, -3, -2},
        {1.4999999L, 1, 1},
        {-7.9L, -8, -7},
        // x + 0.5 in extended precision rounds up to 1 for the value just below a half.
        {belowHalf, 1, 0},
        {-belowHalf, -1, 0},
        {0x1p-16445L, 0, 0},
        {2147483647, 2147483647, 2147483647},
        {2147483647.4L, 2147483647, 2147483647},
        {2147483647.5L, std::nullopt, 2147483647},
        {2147483648.0L, std::nullopt, std::nullopt},
        {-2147483648.0L, -2147483647 - 1, -2147483647 - 1},
        {-2147483647.5L, -2147483647 - 1, -2147483647},
        {-2147483648.9L, std::nullopt, -2147483647 - 1},
        {-2147483649.0L, std::nullopt, std::nullopt},
        {1e30L, std::nullopt, std::nullopt},
        {inf, std::nullopt, std::nullopt},
        {-inf, std::nullopt, std::nullopt},
        {Ex(NAN), std::nullopt, std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(Try(Round, c.x), c.round) << std::hexfloat << Ld(c.x);
        EXPECT_EQ(Try(Trunc, c.x), c.trunc) << std::hexfloat << Ld(c.x);
    }
}

} // namespace
