// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/textfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/codepage.h"

std::string DecodeTextBytes(std::string_view raw, ULONG codePage) {
    if (!IsValidUtf8(raw)) return std::string(raw);
    // Editors on some hosts start UTF-8 files with a byte-order mark; it is no text.
    if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    return Utf8ToCodePage(raw, codePage);
}

namespace {

// Reads what fd holds into bytes when that is at most maxBytes in all.
APIRET ReadAtMost(int fd, std::size_t maxBytes, std::string& bytes) {
    char chunk[64 * 1024];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ERROR_ACCESS_DENIED;
        if (n == 0) return NO_ERROR;
        // The size told at the start may be wrong (the file grows, or is one of
        // the kernel's files that tell 0): the count read decides.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) return ERROR_FILE_TOO_LARGE;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

} // namespace

APIRET ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    // O_NONBLOCK: opening a named pipe must not wait for a writer; regular files
    // ignore the flag.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    struct stat st;
    APIRET rc = NO_ERROR;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        rc = ERROR_ACCESS_DENIED;
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        rc = ERROR_FILE_TOO_LARGE;
    } else {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        rc = ReadAtMost(fd, maxBytes, bytes);
    }
    close(fd);
    if (rc != NO_ERROR) std::string().swap(bytes);
    return rc;
}

APIRET ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& text,
                    ULONG codePage) {
    text.clear();
    std::string raw;
    APIRET rc = ReadFileBytes(path, maxBytes, raw);
    if (rc == ERROR_FILE_TOO_LARGE) return rc;
    if (rc != NO_ERROR) return ERROR_FILE_NOT_FOUND;
    text = DecodeTextBytes(raw, codePage);
    return NO_ERROR;
}
