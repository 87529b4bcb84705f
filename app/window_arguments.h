// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window program's command line: "/V" as the first argument (report bad
// lines of the message file), and an expression to start with in the input
// line, "--expression=TEXT" or "--expression TEXT" anywhere (what the desktop
// search's "Open in Numora" gives). Every other argument is ignored.

#include <string>

struct WindowArguments {
    const char* firstArgument = nullptr; // argv[1], or null
    std::string expression;              // as given (the locale's UTF-8); empty: none
};

WindowArguments ParseWindowArguments(int argc, char** argv);
