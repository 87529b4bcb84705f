// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floor of the engine's benchmarks: one table-driven pass that sorts every
// character into a class and counts the places where the class changes, i.e.
// roughly the tokens. No evaluation can read a text in less.

#include <string_view>

struct CharClasses {
    unsigned char of[256] = {};
    constexpr CharClasses() {
        for (int c = '0'; c <= '9'; ++c)
            of[c] = 1;
        for (int c = 'A'; c <= 'Z'; ++c)
            of[c] = of[c + 32] = 2;
        for (char c : std::string_view("()*/+-=^<>:#,!|\\&%~"))
            of[static_cast<unsigned char>(c)] = 3;
        of[static_cast<unsigned char>(' ')] = 4;
        of[static_cast<unsigned char>('.')] = 1;
    }
};
inline constexpr CharClasses PlainPassClasses;

inline unsigned ClassifyPass(std::string_view text) {
    unsigned changes = 0;
    unsigned char previous = 0;
    for (char c : text) {
        unsigned char k = PlainPassClasses.of[static_cast<unsigned char>(c)];
        changes += (k != previous) | (k == 3);
        previous = k;
    }
    return changes;
}
