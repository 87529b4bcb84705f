// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both programs' --version prints after their name and version, as GNU
// programs do.

#include <string_view>

inline constexpr std::string_view LicenceText =
    "Copyright (C) The Numora developers.\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
