// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory that the program hands to the clipboard. On this host it is plain
// process memory owned by the platform layer, zero-filled, freed with
// DosFreeMem by whoever holds it last (the clipboard code).

#include "platform/os/os_types.h"

inline constexpr ULONG PAG_READ = 0x0001;
inline constexpr ULONG PAG_WRITE = 0x0002;
inline constexpr ULONG PAG_EXECUTE = 0x0004;
inline constexpr ULONG PAG_COMMIT = 0x0010;
inline constexpr ULONG OBJ_GETTABLE = 0x0100;
inline constexpr ULONG OBJ_GIVEABLE = 0x0200;

// Named blocks are not carried: pszName must be null. cb must not be 0.
// Every block is committed and writable whatever flags ask for.
[[nodiscard]] APIRET DosAllocSharedMem(PVOID* ppb, PCSZ pszName, ULONG cb, ULONG flag);

// ERROR_INVALID_ADDRESS for a pointer that DosAllocSharedMem did not hand out
// (or that was freed already).
APIRET DosFreeMem(PVOID pb);

// Size of a live block, 0 for an unknown pointer.
ULONG SharedMemSize(PVOID pb);
