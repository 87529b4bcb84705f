// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The border between the terminal (UTF-8) and the engine (code-page bytes).
//
// No text that numora-cli writes may drive the terminal: an expression, a
// message text or a file name with ESC or BEL in it would otherwise retitle
// the window or worse. Control characters (codes 0 to 31 and 127, and the C1
// controls of UTF-8) are written visibly in caret notation, as "cat -v" does:
// ESC as "^[", BEL as "^G", DEL as "^?", the C1 control U+009B as "M-^[". The
// characters that reorder or break the text around them without being seen
// (the bidirectional controls, the line and paragraph separators) are written
// as their code, "<U+202E>".

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/output_buffer.h"

// Terminal text to code-page bytes. Text that is not valid UTF-8 is taken as
// code-page bytes already; characters the code page lacks becomes "?". The
// result is terminal itself when no conversion is needed, else kept in storage.
std::string_view TerminalToCodePage(std::string_view terminal, std::string& storage);

// The text without a UTF-8 sequence cut off at its end (the first bytes of a
// character whose last bytes are missing), so that the rest still reads as UTF-8.
std::string_view WithoutCutUtf8Tail(std::string_view text);

// True for the characters written in caret notation.
constexpr bool IsControlCode(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}
// Columns a code-page character takes when written by PutVisible.
constexpr std::size_t VisibleWidth(char c) {
    return IsControlCode(c) ? 2 : 1;
}

// Code-page bytes to the terminal's UTF-8 with control characters made
// visible; keepTabs leaves tabs as they are (they cannot drive a terminal).
void PutVisible(OutputBuffer& out, std::string_view codePage, bool keepTabs = false);
std::string VisibleText(std::string_view codePage);

// The bytes that a C1 control or one of the unseen characters takes at
// text[i] (UTF-8), 0 for any other character.
std::size_t HiddenControlLength(std::string_view text, std::size_t i);
// True when text holds a character that HiddenControlLength finds.
bool HasHiddenControls(std::string_view text);
// The visible notation of the character of length bytes at text[i].
std::string HiddenControlNotation(std::string_view text, std::size_t i, std::size_t length);

// Text that is the terminal's already (a file name, an argument) with its
// control characters made visible.
std::string ShowControls(std::string_view terminal);

// True when the text needs neither conversion nor escaping.
bool IsPlainAscii(std::string_view text);
