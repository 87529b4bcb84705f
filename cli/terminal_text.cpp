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
} // namespace

std::string_view TerminalToCodePage(std::string_view terminal, std::string& storage) {
    if (IsAscii(terminal) || !IsValidUtf8(terminal)) return terminal;
    storage = Utf8ToCodePage(terminal);
    return storage;
}

void PutCodePage(OutputBuffer& out, std::string_view codePage) {
    if (IsAscii(codePage)) {
        out.Put(codePage);
    } else {
        out.Put(CodePageToUtf8(codePage));
    }
}

std::string CodePageToTerminal(std::string_view codePage) {
    return IsAscii(codePage) ? std::string(codePage) : CodePageToUtf8(codePage);
}
