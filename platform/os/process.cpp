// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/process.h"

#include <climits>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

#include "engine/case_map.h"

// Locates the running executable and looks up environment variables; the directory query cuts down
// the path query's result, while the lookup walks environ itself.
extern char** environ;

bool QueryExecutablePath(std::string& path) {
    path.clear();
    // The kernel gives the real file's path, every link resolved, in one call
    // (realpath would look at each folder of it in turn). A path that fills the
    // buffer may be cut: try again with more room.
    for (std::size_t size = 256; size <= 65536; size *= 4) {
        path.resize(size);
        const ssize_t n = readlink("/proc/self/exe", path.data(), size);
        if (n < 0) break;
        if (static_cast<std::size_t>(n) < size) {
            path.resize(static_cast<std::size_t>(n));
            if (path.empty() || path[0] != '/') break;
            return true;
        }
    }
    path.clear();
    return false;
}

std::string QueryExecutableDir() {
    std::string path;
    if (!QueryExecutablePath(path)) return {};
    // The slash is kept so a file name can be appended directly: "/opt/app/run" gives "/opt/app/".
    return path.substr(0, path.rfind('/') + 1);
}

APIRET DosScanEnv(PCSZ pszName, PCSZ* ppszValue) {
    if (!pszName || !ppszValue) return ERROR_INVALID_PARAMETER;
    *ppszValue = nullptr;
    std::string_view name(pszName);
    if (name.find('=') != std::string_view::npos) return ERROR_ENVVAR_NOT_FOUND; // ends a name
    // Compared as they stand, without measuring each entry first: most differ
    // in their first character.
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* e = *entry;
        std::size_t i = 0;
        while (i < name.size() && e[i] != '\0' &&
               Engine::AsciiLowCase(e[i]) == Engine::AsciiLowCase(name[i]))
            ++i;
        if (i == name.size() && e[i] == '=') {
            *ppszValue = e + i + 1;
            return NO_ERROR;
        }
    }
    return ERROR_ENVVAR_NOT_FOUND;
}
