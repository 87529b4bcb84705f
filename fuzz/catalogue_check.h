// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules a loaded message catalogue keeps, whatever the file held: shared by
// the fuzz target and the hardening tests.
//
// 18 texts, none empty, none longer than 255 characters, none holding a line
// end, a Ctrl-Z or a comment, none with blanks or control codes at either end
// (the About text ends in the version line after a carriage return); clipboard
// decorations of at most 7 characters and none for Dec; local multiplier
// letters empty or 13 entries of 3; overflowText the MsgOverflow text; and the
// built-in suffix "k" and the error key of "1/0" still work.

#include <string>

#include "l10n/message_file.h"

namespace numora::fuzz {

// Empty when every rule holds for the loaded catalogue, otherwise the first
// one broken.
std::string CheckCatalogue(const LanguageSettings& language);

} // namespace numora::fuzz
