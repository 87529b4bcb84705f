#include "platform/os/textfile.h"

#include <fstream>
#include <iterator>

#include "platform/os/codepage.h"

std::string DecodeTextBytes(std::string_view raw, ULONG codePage) {
    if (!IsValidUtf8(raw)) return std::string(raw);
    // Editors on some hosts start UTF-8 files with a byte-order mark; it is no text.
    if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    return Utf8ToCodePage(raw, codePage);
}

APIRET ReadTextFile(const std::string& path, std::string& text, ULONG codePage) {
    text.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return ERROR_FILE_NOT_FOUND;
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return ERROR_FILE_NOT_FOUND;
    text = DecodeTextBytes(raw, codePage);
    return NO_ERROR;
}
