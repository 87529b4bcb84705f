// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_arguments.h"

#include <string_view>

// Scans the arguments left to right, so the last expression given wins; argv[1] is also kept, even
// when it is the option.
WindowArguments ParseWindowArguments(int argc, char** argv) {
    constexpr std::string_view Option = "--expression";
    WindowArguments args;
    if (argc > 1) args.firstArgument = argv[1];
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // As the last argument, a bare option matches neither branch and is ignored.
        if (arg == Option && i + 1 < argc)
            args.expression = argv[++i];
        else if (arg.starts_with(Option) && arg.size() > Option.size() && arg[Option.size()] == '=')
            args.expression = arg.substr(Option.size() + 1);
    }
    return args;
}
