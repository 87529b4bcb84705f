// SPDX-License-Identifier: GPL-3.0-or-later
// A module that exports the entry the module tests ask for.
extern "C" __attribute__((visibility("default"))) int NumoraTestEntry(int x) {
    return x + 41;
}
