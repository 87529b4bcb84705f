// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_text.h"

#include "platform/os/codepage.h"

namespace {

// Both code pages agree with ASCII below 0x80, so the common case needs no table.
bool IsAscii(std::string_view s) {
    // The bytes are ORed together, so bit 7 of the result is set when at least one byte has it;
    // empty text counts as ASCII.
    unsigned char any = 0;
    for (char c : s)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

bool HasControls(std::string_view s, bool keepTabs) {
    for (char c : s)
        if (IsControlCode(c) && !(keepTabs && c == '\t')) return true;
    return false;
}

// Expects a code below 0x20 or 0x7F: adding 0x40 turns 0x1B into 0x5B, "[", and tab (9) into "I".
void AppendCaret(std::string& out, unsigned char c) {
    out += '^';
    out += c == 0x7F ? '?' : static_cast<char>(c + 0x40);
}

// Works byte by byte on UTF-8. Continuation bytes lie below 0xC2, so they never start a match and
// are copied unchanged with their lead byte.
std::string ShowControlsKeeping(std::string_view terminal, bool keepTabs) {
    std::string out;
    out.reserve(terminal.size() + 8);
    for (std::size_t i = 0; i < terminal.size(); ++i) {
        auto c = static_cast<unsigned char>(terminal[i]);
        if (IsControlCode(static_cast<char>(c)) && !(keepTabs && c == '\t')) {
            AppendCaret(out, c);
        } else if (std::size_t hidden = c >= 0xC2 ? HiddenControlLength(terminal, i) : 0) {
            out += HiddenControlNotation(terminal, i, hidden);
            // The loop's own ++i steps over the last byte of the sequence.
            i += hidden - 1;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

std::size_t HiddenControlLength(std::string_view text, std::size_t i) {
    // Reads past the end give 0, which matches no case, so a sequence cut off by the end of the
    // text counts as 0 long.
    auto at = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    switch (at(0)) {
    case 0xC2: // U+0080..U+009F, the C1 controls
        // The upper bound keeps printable characters out: C2 9B is U+009B, but C2 A0 is the
        // no-break space.
        return at(1) >= 0x80 && at(1) < 0xA0 ? 2 : 0;
    case 0xD8: // U+061C, the Arabic letter mark
        return at(1) == 0x9C ? 2 : 0;
    case 0xE2:
        if (at(1) == 0x80) {
            unsigned c = at(2);
            // U+200E, U+200F (marks), U+2028, U+2029 (separators), U+202A..U+202E
            // (embeddings and overrides)
            return c == 0x8E || c == 0x8F || (c >= 0xA8 && c <= 0xAE) ? 3 : 0;
        }
        // U+2066..U+2069, the isolates
        return at(1) == 0x81 && at(2) >= 0xA6 && at(2) <= 0xA9 ? 3 : 0;
    default:
        return 0;
    }
}

bool HasHiddenControls(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0xC2 && HiddenControlLength(text, i) > 0)
            return true;
    return false;
}

// The length must be the non-zero result of HiddenControlLength for the same i, as the bytes are
// read without a bounds check.
std::string HiddenControlNotation(std::string_view text, std::size_t i, std::size_t length) {
    std::string out;
    if (length == 2 && static_cast<unsigned char>(text[i]) == 0xC2) {
        // As "cat -v" writes the C1 controls.
        out = "M-";
        AppendCaret(out, static_cast<unsigned char>(text[i + 1]) - 0x80);
        return out;
    }
    unsigned code = 0;
    if (length == 2) {
        code = (static_cast<unsigned char>(text[i]) & 0x1Fu) << 6 |
               (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
    } else {
        // E2 80 AE gives 0x2000 | 0 | 0x2E = 0x202E.
        code = (static_cast<unsigned char>(text[i]) & 0x0Fu) << 12 |
               (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
               (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    }
    static constexpr char Hex[] = "0123456789ABCDEF";
    out = "<U+";
    // Always four digits, highest first, so U+061C keeps its leading zero.
    for (int shift = 12; shift >= 0; shift -= 4)
        out += Hex[(code >> shift) & 0xF];
    out += '>';
    return out;
}

std::string_view TerminalToCodePage(std::string_view terminal, std::string& storage) {
    // The result views either the argument or storage, so both must outlive it; storage is left
    // alone when nothing is converted.
    if (IsAscii(terminal) || !IsValidUtf8(terminal)) return terminal;
    storage = Utf8ToCodePage(terminal);
    return storage;
}

std::string_view WithoutCutUtf8Tail(std::string_view text) {
    // A lead byte among the last three whose sequence needs more bytes than follow.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        auto c = static_cast<unsigned char>(text[text.size() - back]);
        if (c < 0x80) break;
        if (c < 0xC0) continue; // a continuation byte
        // For text ending in E2 80, back is 2 when the lead byte is found and 3 bytes are needed,
        // so both go; a complete E2 80 AE has back 3 and stays.
        std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (need > back) text.remove_suffix(back);
        break;
    }
    return text;
}

bool IsPlainAscii(std::string_view text) {
    // A tab counts as a control here, so text with one is not plain.
    return IsAscii(text) && !HasControls(text, false);
}

void PutVisible(OutputBuffer& out, std::string_view codePage, bool keepTabs) {
    // Without controls, ASCII text goes out directly, with no string built.
    if (!HasControls(codePage, keepTabs)) {
        if (IsAscii(codePage))
            out.Put(codePage);
        else
            out.Put(CodePageToUtf8(codePage));
        return;
    }
    // Code-page text never holds C1 controls: the upper halves are all printable.
    out.Put(ShowControlsKeeping(
        IsAscii(codePage) ? std::string(codePage) : CodePageToUtf8(codePage), keepTabs));
}

std::string VisibleText(std::string_view codePage) {
    return ShowControlsKeeping(IsAscii(codePage) ? std::string(codePage) : CodePageToUtf8(codePage),
                               false);
}

// The bytes are UTF-8 already; a code-page conversion here would garble them.
std::string ShowControls(std::string_view terminal) {
    return ShowControlsKeeping(terminal, false);
}
