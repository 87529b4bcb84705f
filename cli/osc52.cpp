// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/osc52.h"

#include <cstdint>

// Encodes bytes as padded Base64, three bytes to four digits, and wraps the result in the escape
// sequence that sets the terminal's clipboard.
std::string Base64(std::string_view bytes) {
    static constexpr char Digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static_assert(sizeof Digits == 65);
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n input bytes fill n + 1 digits and '=' pads the rest: the single byte "M" (0x4D) gives
        // 19, 16, so "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? Digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::string ClipboardRequest(std::string_view text) {
    // "c": the clipboard selection; the string terminator ends the request.
    return "\033]52;c;" + Base64(text) + "\033\\";
}
