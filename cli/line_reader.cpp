// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// Splits a descriptor's bytes into lines, keeping at most maxLine_ + 1 bytes of a line that
// crosses blocks. Next returns a line that lies within one block as a view into it and gathers the
// others in carry_, so either view lasts only until the next call. Finish strips a CR and marks a
// line that was too long.
LineReader::LineReader(int fd, std::size_t maxLine) : fd_(fd), maxLine_(maxLine) {
    // One byte more than a line may keep, for the CR of a line of full length.
    carry_.reserve(maxLine_ + 1);
}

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

void LineReader::Keep(const char* data, std::size_t size) {
    std::size_t room = maxLine_ + 1 - carry_.size();
    carry_.append(data, std::min(size, room));
}

// stored holds the first bytes of a line of length bytes in all.
std::string_view LineReader::Finish(std::string_view stored, std::size_t length, bool endsInCR) {
    if (endsInCR) {
        --length;
        // With maxLine_ 4, a gathered "abcd\r" goes from length 5 to 4 and loses its stored CR,
        // uncut; of "abcdef\r" only "abcde" was stored, so there is no CR to remove.
        if (stored.size() > length) stored.remove_suffix(1);
    }
    cut_ = length > maxLine_;
    return stored.substr(0, std::min(stored.size(), maxLine_));
}

bool LineReader::Next(std::string_view& line) {
    if (repeat_) {
        repeat_ = false;
        line = last_; // still in the block or carry_: nothing was read since
        return true;
    }
    const bool found = NextLine(line);
    last_ = found ? line : std::string_view();
    return found;
}

bool LineReader::NextLine(std::string_view& line) {
    carry_.clear();
    cut_ = false;
    bool carrying = false;
    bool endsInCR = false;
    std::size_t length = 0; // of the whole line, kept or not
    for (;;) {
        if (start_ == end_ && !Fill()) {
            if (!carrying) return false;
            line = Finish(carry_, length, endsInCR);
            return true;
        }
        const char* base = block_ + start_;
        std::size_t left = end_ - start_;
        const void* nl = std::memchr(base, '\n', left);
        std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - base) : left;
        length += len;
        if (len > 0) endsInCR = base[len - 1] == '\r';
        if (nl == nullptr) {
            Keep(base, len);
            carrying = true;
            start_ = end_;
            continue;
        }
        start_ += len + 1;
        if (!carrying) {
            line = Finish({base, len}, length, endsInCR);
        } else {
            Keep(base, len);
            line = Finish(carry_, length, endsInCR);
        }
        return true;
    }
}
