// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: a broken rule stops the run on the spot, with
// a line that says which rule, so that libFuzzer keeps the input as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace numora::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// problem is empty when every rule held.
inline void Require(const std::string& problem) {
    if (problem.empty()) return;
    std::fprintf(stderr, "numora fuzz: rule broken: %s\n", problem.c_str());
    std::fflush(stderr);
    __builtin_trap();
}

} // namespace numora::fuzz
