// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the executable's path as QueryExecutablePath sees it; the process
// tests run it through links.

#include <cstdio>
#include <string>

#include "platform/os/process.h"

int main() {
    std::string path;
    if (!QueryExecutablePath(path)) return 1;
    std::printf("%s\n", path.c_str());
    return 0;
}
