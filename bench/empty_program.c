// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of every start-up: a program that does nothing, linked as
// numora-cli is (a static position-independent executable), so that loading
// and starting it costs what no program of that kind can go below.
int main(void) {
    return 0;
}
