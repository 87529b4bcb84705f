// SPDX-License-Identifier: GPL-3.0-or-later
// numora: the calculator window.

#include "app/startup.h"

int main(int argc, char** argv) {
    return NumoraMain(argc, argv);
}
