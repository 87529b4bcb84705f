// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output_buffer.h"

#include <cerrno>
#include <unistd.h>

// Sends buffered output to the descriptor on flush and destruction; once an error is recorded,
// further data is dropped.
OutputBuffer::OutputBuffer(int fd, bool flushEachLine) : fd_(fd), flushEachLine_(flushEachLine) {}

OutputBuffer::~OutputBuffer() {
    Flush();
}

void OutputBuffer::Flush() {
    WriteAll(buffer_, used_);
    used_ = 0;
}

void OutputBuffer::WriteAll(const char* data, std::size_t size) {
    while (size > 0 && error_ == 0) {
        ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetFailed(errno);
            return;
        }
        // write may accept only part of the data, so the loop continues with the remainder.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}
