// SPDX-License-Identifier: GPL-3.0-or-later
// A library by the font engine's name that lacks its entry point.
#include "tests/hardening/font_engine_log.h"

extern "C" __attribute__((visibility("default"))) int SomethingElse() {
    return 0;
}
