// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in font engine: its entry appends "on" or "off" to the file named by
// NUMORA_FONT_ENGINE_LOG, so that a test can see the calls.
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) unsigned Ft2EnableFontEngine(unsigned enable) {
    if (const char* log = std::getenv("NUMORA_FONT_ENGINE_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fputs(enable ? "on\n" : "off\n", f);
            std::fclose(f);
        }
    }
    return 1;
}
