// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/sharedmem.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

// Live blocks and their sizes. The clipboard may release a block from a host
// callback, so the book is guarded even though the program has one thread.
std::mutex BlocksLock;
std::unordered_map<void*, ULONG>& Blocks() {
    static std::unordered_map<void*, ULONG> blocks;
    return blocks;
}

} // namespace

APIRET DosAllocSharedMem(PVOID* ppb, PCSZ pszName, ULONG cb, ULONG /*flag*/) {
    if (!ppb) return ERROR_INVALID_PARAMETER;
    *ppb = nullptr;
    if (pszName || cb == 0) return ERROR_INVALID_PARAMETER;
    void* block = std::calloc(cb, 1);
    if (!block) return ERROR_NOT_ENOUGH_MEMORY;
    std::lock_guard lock(BlocksLock);
    Blocks().emplace(block, cb);
    *ppb = block;
    return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb) {
    std::lock_guard lock(BlocksLock);
    if (Blocks().erase(pb) == 0) return ERROR_INVALID_ADDRESS;
    std::free(pb);
    return NO_ERROR;
}

ULONG SharedMemSize(PVOID pb) {
    std::lock_guard lock(BlocksLock);
    auto it = Blocks().find(pb);
    return it == Blocks().end() ? 0 : it->second;
}
