// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixture with a scratch folder (tests/support) for each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/scratch_tree.h"

// A fresh folder at each SetUp (a test may call TearDown and SetUp to start over).
class TempTree : public ::testing::Test {
  protected:
    void SetUp() override { scratch_.emplace(); }
    void TearDown() override { scratch_.reset(); }

    // The root as the lookup wants it: ending in "/".
    std::string Root() const { return scratch_->Dir(); }

    void MakeDir(std::string_view relative) const {
        std::filesystem::create_directories(*scratch_ / relative);
    }
    void WriteFile(std::string_view relative, std::string_view contents) const {
        scratch_->Write(relative, contents);
    }

  private:
    std::optional<ScratchTree> scratch_;
};
