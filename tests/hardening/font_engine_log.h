// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the stand-in font engines tell the test: a line appended to the file
// named by NUMORA_FONT_ENGINE_LOG for each thing done to them, "loaded" and
// "unloaded" included, so that the test sees the library freed.

#include <cstdio>
#include <cstdlib>

inline void LogFontEngineStep(const char* step) {
    if (const char* log = std::getenv("NUMORA_FONT_ENGINE_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", step);
            std::fclose(f);
        }
    }
}

__attribute__((constructor)) inline void LogFontEngineLoaded() {
    LogFontEngineStep("loaded");
}
__attribute__((destructor)) inline void LogFontEngineUnloaded() {
    LogFontEngineStep("unloaded");
}
