// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a descriptor line by line in large blocks, keeping at most a fixed
// number of bytes of any line: the rest of a longer line is read past and
// dropped, so that no input, not even a line without end, makes the program
// grow. A CR before the LF is dropped, so files written on other systems read
// the same.

#include <cstddef>
#include <string>
#include <string_view>

class LineReader {
  public:
    // maxLine: the most bytes of a line that are kept.
    LineReader(int fd, std::size_t maxLine);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Next line without its end; false at the end of the input. A last line
    // without a line end still counts. The view lives until the next call.
    // A line longer than maxLine comes back as its first maxLine bytes, and
    // Cut() says so.
    bool Next(std::string_view& line);
    // Makes the next call to Next give the line it gave last once more.
    void Repeat() { repeat_ = true; }
    // True when the last line given was longer than maxLine bytes.
    bool Cut() const { return cut_; }
    // True when reading failed (other than by the end of the input).
    bool Failed() const { return failed_; }

  private:
    static constexpr std::size_t BlockSize = 64 * 1024;
    bool NextLine(std::string_view& line);
    bool Fill();
    void Keep(const char* data, std::size_t size);
    std::string_view Finish(std::string_view stored, std::size_t length, bool endsInCR);

    int fd_;
    std::size_t maxLine_;
    bool atEnd_ = false;
    bool failed_ = false;
    bool cut_ = false;
    bool repeat_ = false;
    std::string_view last_;
    std::size_t start_ = 0, end_ = 0;
    std::string carry_; // the kept part of a line that runs across blocks
    char block_[BlockSize];
};
