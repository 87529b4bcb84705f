// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a descriptor line by line in large blocks. Lines of any length come back
// whole (the caller decides what is too long); a CR before the LF is dropped, so
// files written on other systems read the same.

#include <cstddef>
#include <string>
#include <string_view>

class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Next line without its end; false at the end of the input. A last line
    // without a line end still counts. The view lives until the next call.
    bool Next(std::string_view& line);
    // True when reading failed (other than by the end of the input).
    bool Failed() const { return failed_; }

  private:
    static constexpr std::size_t BlockSize = 64 * 1024;
    bool Fill();

    int fd_;
    bool atEnd_ = false;
    bool failed_ = false;
    std::size_t start_ = 0, end_ = 0;
    std::string carry_; // a line that runs across blocks
    char block_[BlockSize];
};
