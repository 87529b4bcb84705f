// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files as the program reads them: regular files only (a pipe would stall the
// start waiting for a writer, a device such as /dev/zero never ends), and never
// more than a cap that the caller chooses for the kind of file, so that no file
// makes the program grow or stall. Text is UTF-8 when it is valid UTF-8 (a
// leading byte-order mark is dropped) and is then converted to the code page;
// otherwise it is taken as code-page bytes already.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/os/os_types.h"

// The bytes of a file's contents turned into code-page text (codePage 0: the
// process page).
std::string DecodeTextBytes(std::string_view raw, ULONG codePage = 0);

// Reads the regular file at path (host bytes), when it holds at most maxBytes,
// into bytes; nothing more than maxBytes and one block is ever read. NO_ERROR;
// ERROR_FILE_NOT_FOUND when there is no file at path; ERROR_FILE_TOO_LARGE
// when it holds more than maxBytes; ERROR_ACCESS_DENIED when something else is
// there or it cannot be read. bytes is empty after any error.
[[nodiscard]] APIRET ReadFileBytes(const std::string& path, std::size_t maxBytes,
                                   std::string& bytes);

// ReadFileBytes, then the bytes as code-page text. The errors are those of
// ReadFileBytes, except that every one but ERROR_FILE_TOO_LARGE is reported as
// ERROR_FILE_NOT_FOUND; text is then empty.
[[nodiscard]] APIRET ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& text,
                                  ULONG codePage = 0);
