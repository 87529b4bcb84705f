// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/textfile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/os/codepage.h"

std::string DecodeTextBytes(std::string_view raw, ULONG codePage) {
    if (!IsValidUtf8(raw)) return std::string(raw);
    // Editors on some hosts start UTF-8 files with a byte-order mark; it is no text.
    if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    return Utf8ToCodePage(raw, codePage);
}

APIRET ReadTextFile(const std::string& path, std::string& text, ULONG codePage) {
    text.clear();
    // Regular files only: reading a folder throws, and a pipe or a device such
    // as /dev/zero would never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return ERROR_FILE_NOT_FOUND;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ERROR_FILE_NOT_FOUND;
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return ERROR_FILE_NOT_FOUND;
    text = DecodeTextBytes(raw, codePage);
    return NO_ERROR;
}
