// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Live mode on the terminal of standard input and output: the loop that
// waits for keys and signals and hands them to a LiveSession.

#include <optional>

#include "cli/live_session.h"

// Runs live mode until Ctrl+D, Ctrl+C or a hang-up; the exit status, or none
// when the terminal cannot show it (TERM unset, "dumb" or without the
// capabilities): the caller answers line by line instead.
std::optional<int> RunLiveMode(LiveSettings settings);
