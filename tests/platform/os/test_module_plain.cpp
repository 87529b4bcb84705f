// SPDX-License-Identifier: GPL-3.0-or-later
// A module without the entry the module tests ask for.
extern "C" __attribute__((visibility("default"))) int SomethingElse() {
    return 7;
}
