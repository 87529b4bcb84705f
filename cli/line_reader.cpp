// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/line_reader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
std::string_view WithoutCR(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}
} // namespace

bool LineReader::Fill() {
    start_ = end_ = 0;
    while (!atEnd_) {
        ssize_t n = ::read(fd_, block_, BlockSize);
        if (n > 0) {
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        atEnd_ = true;
    }
    return false;
}

bool LineReader::Next(std::string_view& line) {
    carry_.clear();
    bool carrying = false;
    for (;;) {
        if (start_ == end_ && !Fill()) {
            if (!carrying) return false;
            line = WithoutCR(carry_);
            return true;
        }
        const char* base = block_ + start_;
        std::size_t left = end_ - start_;
        const void* nl = std::memchr(base, '\n', left);
        if (nl == nullptr) {
            carry_.append(base, left);
            carrying = true;
            start_ = end_;
            continue;
        }
        std::size_t len = static_cast<const char*>(nl) - base;
        start_ += len + 1;
        if (!carrying) {
            line = WithoutCR({base, len});
        } else {
            carry_.append(base, len);
            line = WithoutCR(carry_);
        }
        return true;
    }
}
