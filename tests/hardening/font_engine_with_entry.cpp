// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in font engine: its entry logs "on" or "off" (font_engine_log.h), so
// that a test can see the calls.
#include "tests/hardening/font_engine_log.h"

extern "C" __attribute__((visibility("default"))) unsigned Ft2EnableFontEngine(unsigned enable) {
    LogFontEngineStep(enable ? "on" : "off");
    return 1;
}
