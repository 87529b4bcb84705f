// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up's and shut-down's font-engine steps, as the window's entry
// takes them, on their own: load "ft2lib.dll" from beside the executable,
// switch the engine on through its entry when it has one, and at the end off
// again and free it. Prints what happened, one word a step.

#include <cstdio>

#include "platform/os/module.h"

int main() {
    using Entry = ULONG (*)(ULONG enable);
    HMODULE module = nullptr;
    char failed[64] = "";
    if (DosLoadModule(failed, sizeof failed, "ft2lib.dll", &module) != NO_ERROR) {
        std::printf("absent %s\n", failed);
        return 0;
    }
    PFN pfn = nullptr;
    Entry entry = nullptr;
    if (DosQueryProcAddr(module, 0, "Ft2EnableFontEngine", &pfn) == NO_ERROR)
        entry = reinterpret_cast<Entry>(pfn);
    std::printf(entry ? "loaded entry\n" : "loaded no-entry\n");
    if (entry) entry(1);
    // ... the program runs ...
    if (entry) entry(0);
    std::printf(DosFreeModule(module) == NO_ERROR ? "freed\n" : "not freed\n");
    return 0;
}
