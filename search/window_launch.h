// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Open in Numora": the window program started on its own, with an expression
// in its input line, as a program of the desktop session and not as a child
// of the search provider (which leaves when idle).

#include <string>
#include <string_view>
#include <vector>

// The command line the window is started with: the program, and the
// expression (UTF-8) as one argument of its own when there is one. No shell
// ever reads it.
std::vector<std::string> WindowCommandLine(const std::string& program, std::string_view expression);

// Starts program with the expression; 0 once it runs, else the errno of the
// failure (the program missing, not executable, no process to be had).
[[nodiscard]] int StartWindow(const std::string& program, std::string_view expression);
