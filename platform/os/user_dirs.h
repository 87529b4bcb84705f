// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's base folders as the XDG base-directory rules name them.

#include <string>

// The folder that the environment variable (for example "XDG_STATE_HOME")
// names when it holds an absolute path; otherwise $HOME/fallbackBelowHome
// (for example ".local/state"). Relative values are ignored, as the rules ask.
// Empty when neither is known.
std::string XdgBaseDir(const char* variable, const char* fallbackBelowHome);
