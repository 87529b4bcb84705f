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

// Files are read only up to a cap, far above what the fuzzer's inputs reach on
// their own. An input that begins with 0xFF is grown to the cap, give or take
// what its second byte says (-128 to +127 bytes), by repeating the rest of it,
// so that the readers meet files just under, at and just over their cap.
inline std::string Inflated(std::string_view input, std::size_t cap) {
    if (input.size() < 2 || static_cast<unsigned char>(input[0]) != 0xFF) return std::string(input);
    std::size_t size = cap + static_cast<unsigned char>(input[1]) - 128;
    std::string_view piece = input.substr(2);
    if (piece.empty()) piece = "\n";
    std::string out;
    out.reserve(size);
    while (out.size() < size)
        out.append(piece.substr(0, size - out.size()));
    return out;
}

// problem is empty when every rule held.
inline void Require(const std::string& problem) {
    if (problem.empty()) return;
    std::fprintf(stderr, "numora fuzz: rule broken: %s\n", problem.c_str());
    std::fflush(stderr);
    __builtin_trap();
}

} // namespace numora::fuzz
