// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process itself: its executable's path and its environment.

#include <string>

#include "platform/os/os_types.h"

// Absolute path of the running executable with every link resolved (host
// bytes), so that files installed beside the real executable are found through
// a link in a bin folder. False when the host cannot tell.
[[nodiscard]] bool QueryExecutablePath(std::string& path);

// The directory of that path, ending in "/"; empty when unknown.
std::string QueryExecutableDir();

// Looks name up in the process environment, comparing names without regard to
// the case of ASCII letters; the first matching entry wins and *value points
// at the text after its first "=". ERROR_ENVVAR_NOT_FOUND when there is none.
[[nodiscard]] APIRET DosScanEnv(PCSZ pszName, PCSZ* ppszValue);
