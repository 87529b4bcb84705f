// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Profile services: a private settings file of applications, keys and values.
//
// Every write saves the whole file at once (temporary file, fsync, rename), so
// an interrupted save leaves the previous file whole; it reads the file again
// first, under a lock, and changes only its own entry, so that entries another
// program wrote meanwhile stay. Reads come from the copy taken when the
// profile was opened or last written. A location that cannot be written makes
// the writes answer FALSE and changes nothing.

#include <cstddef>

#include "platform/prf/prf_types.h"

// The largest profile file read. The program's own is a few hundred bytes;
// 1 MiB leaves room for far more entries than any program keeps in a private
// profile, while a larger file is not one this layer wrote: it reads as empty
// and, like a file that cannot be read, is never overwritten.
inline constexpr std::size_t MaxProfileBytes = 1024 * 1024;

// The handle of an open profile file.
using HINI = struct PrfProfile*;
using HPROFILE = HINI;

// Opens (or prepares to create) the profile file; null only for a missing name.
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL PrfCloseProfile(HINI hini);

// Why this profile's writes are refused without a try (the file could not be
// read, or is a symbolic link that may not be followed; platform/os/owned_path.h),
// as a text that follows the file's path in a message; null when they are not.
// Our own call: the settings store of the original had no such case.
const char* PrfQueryProfileRefusal(HINI hini);

// Copies the string to pBuffer (at most cchBufferMax bytes, always terminated)
// and answers the bytes copied including the NUL. A missing entry gives
// pszDefault (null: an empty text and the answer 0).
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax);

// *pulBufferMax: the buffer size in, the bytes copied out. A stored value that
// fits is copied whole and the call answers TRUE with its size. A larger value
// fills the buffer, and the call answers FALSE. A missing entry answers FALSE with 0.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferMax);

// The stored size of an entry (strings count their NUL).
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);

// A null pszData removes the key; a null pszKey removes the whole application.
[[nodiscard]] BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);
// A null pData removes the key; a null pszKey removes the whole application.
[[nodiscard]] BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData,
                                       ULONG cchDataLen);
