// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of numora-cli.

#include <string>
#include <string_view>
#include <vector>

// Live mode: chosen by the terminal unless asked for or refused.
enum class LiveChoice { Auto, Yes, No };

struct CommandLine {
    bool tsv = false;
    LiveChoice live = LiveChoice::Auto;
    bool hint = true; // live mode's key hint
    bool help = false;
    bool version = false;
    bool functions = false; // list the functions and constants
    bool verboseMessages = false;
    bool checkMessages = false;
    std::string messageFile; // with checkMessages
    std::vector<std::string_view> expressions;
    std::string error; // not empty: a usage error, said in this text
};

// Options are the arguments that start with "--" and a letter (expressions may
// well start with "-" or "--2"), and "-h"; "--" ends them.
CommandLine ParseCommandLine(int argc, char** argv);

extern const std::string_view UsageText;
