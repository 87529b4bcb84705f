// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/module.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <vector>

#include "engine/case_map.h"
#include "platform/os/process.h"

namespace {

// The files to try for a module name, in order.
std::vector<std::string> Candidates(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return {std::string(name)};
    std::string base(name);
    // The length must exceed 4, so a bare ".dll" stays whole instead of leaving an empty base.
    if (base.size() > 4) {
        std::string ext = base.substr(base.size() - 4);
        for (char& c : ext)
            c = Engine::AsciiLowCase(c);
        // Only the copied extension was lowered: "Calc.DLL" gives "Calc", so the files tried are
        // "Calc.so" and "libCalc.so".
        if (ext == ".dll") base.resize(base.size() - 4);
    }
    std::vector<std::string> files;
    std::string exeDir = QueryExecutableDir();
    if (!exeDir.empty()) {
        files.push_back(exeDir + base + ".so");
        files.push_back(exeDir + "lib" + base + ".so");
    }
    // Without a "/" dlopen searches the system library path.
    files.push_back(base + ".so");
    files.push_back("lib" + base + ".so");
    return files;
}

} // namespace

APIRET DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, HMODULE* phmod) {
    if (!phmod) return ERROR_INVALID_PARAMETER;
    *phmod = nullptr;
    if (pszModname && *pszModname) {
        for (const std::string& file : Candidates(pszModname)) {
            // RTLD_NOW makes a file with unresolved symbols fail here, not at a later call, and
            // the loop goes on to the next candidate. RTLD_LOCAL keeps its symbols out of later
            // loaded modules.
            if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                *phmod = static_cast<HMODULE>(handle);
                return NO_ERROR;
            }
        }
    }
    if (pszName && cbName > 0) {
        std::string_view failed = pszModname ? pszModname : "";
        // One byte is kept for the terminator: with cbName 4, "abcdef" is cut to "abc". The test
        // for cbName > 0 keeps the unsigned subtraction from wrapping.
        std::size_t n = std::min<std::size_t>(failed.size(), cbName - 1);
        std::memcpy(pszName, failed.data(), n);
        pszName[n] = '\0';
    }
    return ERROR_MOD_NOT_FOUND;
}

APIRET DosQueryProcAddr(HMODULE hmod, ULONG /*ordinal*/, PCSZ pszName, PFN* ppfn) {
    if (!ppfn) return ERROR_INVALID_PARAMETER;
    *ppfn = nullptr;
    if (!hmod) return ERROR_INVALID_HANDLE;
    if (!pszName) return ERROR_PROC_NOT_FOUND;
    void* address = dlsym(hmod, pszName);
    if (!address) return ERROR_PROC_NOT_FOUND;
    *ppfn = reinterpret_cast<PFN>(address);
    return NO_ERROR;
}

APIRET DosFreeModule(HMODULE hmod) {
    if (!hmod) return ERROR_INVALID_HANDLE;
    // dlopen counts references, so each successful load needs its own free; pointers from
    // DosQueryProcAddr must not be used once the module is unloaded.
    return dlclose(hmod) == 0 ? NO_ERROR : ERROR_INVALID_HANDLE;
}
