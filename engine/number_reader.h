// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number literals: decides whether a number token is a number and reads its value.

#include <string_view>

#include "engine/evaluator.h"
#include "engine/extended.h"

// True and the value for a number text; false otherwise. Letters are upper-cased
// with the locale's mapping, and its translated multiplier suffixes are tried
// after the built-in ones. An overflow caused by a multiplier suffix is an
// arithmetic failure (EMathError), not a false answer.
[[nodiscard]] bool ReadNumber(std::string_view text, const Engine::Locale& locale, Extended& value);
