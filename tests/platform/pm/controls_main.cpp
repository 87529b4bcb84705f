// SPDX-License-Identifier: GPL-3.0-or-later
// The window layer's controls run in one anchor block and queue for all tests.
#include "tests/platform/pm/controls_fixture.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new numora::pm::testing::LayerEnvironment);
    return RUN_ALL_TESTS();
}
