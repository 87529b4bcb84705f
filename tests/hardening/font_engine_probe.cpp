// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's font engine (app/font_engine.h) for the length of a
// run, on its own. The stand-in libraries log what is done to them; the probe
// adds "ended" to the same log once the engine is gone, so that the library's
// "unloaded" before it shows that the run freed it.

#include <cstdio>
#include <cstdlib>

#include "app/font_engine.h"

int main() {
    {
        FontEngine engine;
        std::printf("running\n"); // ... the program runs ...
    }
    if (const char* log = std::getenv("NUMORA_FONT_ENGINE_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fputs("ended\n", f);
            std::fclose(f);
        }
    }
    return 0;
}
