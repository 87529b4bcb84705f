// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/user_dirs.h"

#include <cstdlib>

// Picks a base folder: an unset, empty or relative variable falls back to HOME, so "/home/u" with
// ".local/state" gives "/home/u/.local/state".
std::string XdgBaseDir(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') return {};
    std::string dir = home;
    if (dir.back() != '/') dir += '/';
    return dir + fallbackBelowHome;
}
