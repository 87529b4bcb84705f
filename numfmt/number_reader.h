// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number literals: decides whether a number token is a number and reads its value.

#include "engine/extended.h"
#include "engine/short_string.h"

// True and the value for a number text; false otherwise. An overflow caused by
// a multiplier suffix is an arithmetic failure (EMathError), not a false answer.
bool ReadNumber(const ShortString& text, Extended& value);

// Translated multiplier suffixes: 13 entries of 3 characters (a blank, the suffix
// padded to 2), same order as the built-in ones; empty when there are none.
extern ShortString LocalMultiplierLetters;
