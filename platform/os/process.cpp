// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/process.h"

#include <climits>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

#include "engine/case_map.h"

extern char** environ;

bool QueryExecutablePath(std::string& path) {
    path.clear();
    // /proc/self/exe already names the real file; realpath makes sure of it on
    // hosts where the entry is itself a chain of links.
    char* real = realpath("/proc/self/exe", nullptr);
    if (!real) return false;
    path = real;
    std::free(real);
    return true;
}

std::string QueryExecutableDir() {
    std::string path;
    if (!QueryExecutablePath(path)) return {};
    return path.substr(0, path.rfind('/') + 1);
}

APIRET DosScanEnv(PCSZ pszName, PCSZ* ppszValue) {
    if (!pszName || !ppszValue) return ERROR_INVALID_PARAMETER;
    *ppszValue = nullptr;
    std::string_view name(pszName);
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view e(*entry);
        std::size_t eq = e.find('=');
        if (eq != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < eq && same; ++i)
            same = Engine::AsciiLowCase(e[i]) == Engine::AsciiLowCase(name[i]);
        if (same) {
            *ppszValue = *entry + eq + 1;
            return NO_ERROR;
        }
    }
    return ERROR_ENVVAR_NOT_FOUND;
}
