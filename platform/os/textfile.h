// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files as the program reads them: the bytes are UTF-8 when they are valid
// UTF-8 (a leading byte-order mark is dropped) and are then converted to the
// code page; otherwise they are taken as code-page bytes already.

#include <string>
#include <string_view>

#include "platform/os/os_types.h"

// The bytes of a file's contents turned into code-page text (codePage 0: the
// process page).
std::string DecodeTextBytes(std::string_view raw, ULONG codePage = 0);

// Reads the whole file at path (host bytes) into text. NO_ERROR, or
// ERROR_FILE_NOT_FOUND when it cannot be opened or read; text is then empty.
[[nodiscard]] APIRET ReadTextFile(const std::string& path, std::string& text, ULONG codePage = 0);
