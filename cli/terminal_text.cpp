// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_text.h"

#include "platform/os/codepage.h"

namespace {

// Both code pages agree with ASCII below 0x80, so the common case needs no table.
bool IsAscii(std::string_view s) {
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

void AppendCaret(std::string& out, unsigned char c) {
    out += '^';
    out += c == 0x7F ? '?' : static_cast<char>(c + 0x40);
}

std::string ShowControlsKeeping(std::string_view terminal, bool keepTabs) {
    std::string out;
    out.reserve(terminal.size() + 8);
    for (std::size_t i = 0; i < terminal.size(); ++i) {
        auto c = static_cast<unsigned char>(terminal[i]);
        if (IsControlCode(static_cast<char>(c)) && !(keepTabs && c == '\t')) {
            AppendCaret(out, c);
        } else if (c == 0xC2 && i + 1 < terminal.size() &&
                   static_cast<unsigned char>(terminal[i + 1]) < 0xA0 &&
                   static_cast<unsigned char>(terminal[i + 1]) >= 0x80) {
            // U+0080..U+009F: the C1 controls, written as "cat -v" writes them.
            out += "M-";
            AppendCaret(out, static_cast<unsigned char>(terminal[++i]) - 0x80);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

std::string_view TerminalToCodePage(std::string_view terminal, std::string& storage) {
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
        std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (need > back) text.remove_suffix(back);
        break;
    }
    return text;
}

bool IsPlainAscii(std::string_view text) {
    return IsAscii(text) && !HasControls(text, false);
}

void PutVisible(OutputBuffer& out, std::string_view codePage, bool keepTabs) {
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

std::string ShowControls(std::string_view terminal) {
    return ShowControlsKeeping(terminal, false);
}
