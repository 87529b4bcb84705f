// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The border between the terminal (UTF-8) and the engine (code-page bytes).

#include <string>
#include <string_view>

#include "cli/output_buffer.h"

// Terminal text to code-page bytes. Text that is not valid UTF-8 is taken as
// code-page bytes already; characters the code page lacks become "?". The
// result is terminal itself when no conversion is needed, else kept in storage.
std::string_view TerminalToCodePage(std::string_view terminal, std::string& storage);

// Code-page bytes to the terminal's UTF-8.
void PutCodePage(OutputBuffer& out, std::string_view codePage);
std::string CodePageToTerminal(std::string_view codePage);
