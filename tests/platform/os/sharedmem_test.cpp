// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/sharedmem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the life of a shared memory block, from a zeroed allocation through its recorded size to
// a single successful free, and the requests that are refused.
TEST(SharedMem, ClipboardBlockIsZeroedWritableAndFreedOnce) {
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 16, PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE),
              NO_ERROR);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(SharedMemSize(block), 16u);
    const char zeros[16] = {};
    EXPECT_EQ(std::memcmp(block, zeros, 16), 0);
    std::strcpy(static_cast<char*>(block), "0xFF");
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
    // A freed address reports size 0, which is how callers can tell that a block is gone.
    EXPECT_EQ(SharedMemSize(block), 0u);
    int local;
    EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_ADDRESS);
}

TEST(SharedMem, RefusedRequests) {
    // Starts as a non-null address, so the check below shows that a refusal clears it.
    PVOID block = &block;
    EXPECT_EQ(DosAllocSharedMem(&block, nullptr, 0, PAG_COMMIT | PAG_WRITE),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(DosAllocSharedMem(&block, "\\SHAREMEM\\NAMED", 16, PAG_COMMIT | PAG_WRITE),
              ERROR_INVALID_PARAMETER);
}

} // namespace
