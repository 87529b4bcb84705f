// SPDX-License-Identifier: GPL-3.0-or-later
// A library by the font engine's name that lacks its entry point.
extern "C" __attribute__((visibility("default"))) int SomethingElse() {
    return 0;
}
