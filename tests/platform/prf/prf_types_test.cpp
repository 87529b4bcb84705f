// SPDX-License-Identifier: GPL-3.0-or-later
// The profile header and the window layer's and process services' base types
// can be included together: they declare the shared names identically.
#include "platform/os/os_types.h"
#include "platform/pm/pmdef.h"
#include "platform/prf/prf.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

TEST(ProfileTypes, AgreeWithTheWindowLayer) {
    static_assert(std::is_same_v<decltype(&PrfOpenProfile), HINI (*)(HAB, PCSZ)>);
    static_assert(sizeof(ULONG) == 4 && sizeof(BOOL) == 4);
    EXPECT_EQ(PrfOpenProfile(HAB{}, nullptr), nullptr);
}

} // namespace
