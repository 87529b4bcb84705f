// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Buffered writing to a file descriptor. A pipe over millions of lines gets large
// writes; a terminal gets each answer as soon as it is complete.

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

class OutputBuffer {
  public:
    // flushEachLine: hand every finished answer to the descriptor at once
    // (the caller decides, normally from isatty).
    OutputBuffer(int fd, bool flushEachLine);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void Put(std::string_view s) {
        if (s.size() > Capacity - used_) {
            Flush();
            if (s.size() > Capacity) {
                WriteAll(s.data(), s.size());
                return;
            }
        }
        std::memcpy(buffer_ + used_, s.data(), s.size());
        used_ += s.size();
    }
    // A short text that lies in a buffer of at least ShortCopy readable bytes
    // (a ShortString): one fixed-size copy instead of a copy of variable length.
    static constexpr std::size_t ShortCopy = 32;
    void PutFromShortString(const char* data, std::size_t size) {
        if (size <= ShortCopy && Capacity - used_ >= ShortCopy) {
            std::memcpy(buffer_ + used_, data, ShortCopy);
            used_ += size;
        } else {
            Put(std::string_view(data, size));
        }
    }
    void Put(char c) {
        if (used_ == Capacity) Flush();
        buffer_[used_++] = c;
    }
    // Marks the end of one answer: flushed here only for a terminal.
    void EndAnswer() {
        if (flushEachLine_) Flush();
    }
    void Flush();
    // False once a write has failed (other than by a signal); Error() is then
    // its errno.
    bool Good() const { return error_ == 0; }
    int Error() const { return error_; }
    // Records a failure found outside the writes (closing the descriptor).
    void SetFailed(int error) { error_ = error != 0 ? error : EIO; }

  private:
    static constexpr std::size_t Capacity = 64 * 1024;
    void WriteAll(const char* data, std::size_t size);

    int fd_;
    bool flushEachLine_;
    int error_ = 0;
    std::size_t used_ = 0;
    char buffer_[Capacity];
};
