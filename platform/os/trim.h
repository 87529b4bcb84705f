// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting characters off both ends of a text. Each file format says which
// characters it trims; this is the one way it is done.

#include <string_view>

// s without the characters at its front for which dropFront holds and those
// at its back for which dropBack holds.
template <class Front, class Back>
constexpr std::string_view TrimEnds(std::string_view s, Front dropFront, Back dropBack) {
    while (!s.empty() && dropFront(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && dropBack(s.back()))
        s.remove_suffix(1);
    return s;
}

// The same characters at both ends.
template <class Drop> constexpr std::string_view Trim(std::string_view s, Drop drop) {
    return TrimEnds(s, drop, drop);
}
