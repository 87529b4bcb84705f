// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lang/en/numora.msg as the build found it (generated from the file itself,
// so that the English texts exist once).

#include <string_view>

extern const std::string_view EnglishMessageFileText;
