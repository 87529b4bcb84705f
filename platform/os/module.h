// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loadable modules. DosLoadModule("name.dll") looks for name.so, then
// libname.so, beside the executable, and then for the same two names on the
// system library path. A name without ".dll" is used as it stands in the
// same places; a name holding "/" is taken as a path.

#include "platform/os/os_types.h"

struct LoadedModule;
typedef LoadedModule* HMODULE;
typedef void (*PFN)(); // cast to the entry's real signature before calling

// On failure ERROR_MOD_NOT_FOUND, *phmod null, and when cbName > 0 the module
// name that failed is copied to pszName (zero-terminated, cut to fit).
[[nodiscard]] APIRET DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, HMODULE* phmod);

// Entries are found by name only (ordinal ignored); ERROR_PROC_NOT_FOUND and a
// null *ppfn when the module does not export it.
[[nodiscard]] APIRET DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN* ppfn);

APIRET DosFreeModule(HMODULE hmod);
