// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Directory search with a wildcard pattern and attribute words.
//
// What is searched for is a directory path, "/" and a name pattern in which
// "*" matches any run of characters and "?" any one character; everything else
// matches itself, with the file system's letter case. "." and ".." are never
// returned. Matches come in byte order of their names, so that the first
// match does not depend on the file system.
//
// Attributes on this host: FILE_DIRECTORY for directories, FILE_HIDDEN for
// names beginning with ".", FILE_READONLY when the owner may not write,
// FILE_ARCHIVED for every entry that is not a directory; FILE_SYSTEM is never
// set. An entry is found when it has every MUST_HAVE_ attribute asked for and
// no hidden, system or directory attribute that the word leaves out.

#include <cstddef>

#include "platform/os/os_types.h"

struct FindSearch; // one open search
typedef FindSearch* HDIR;
inline constexpr HDIR HDIR_CREATE = nullptr; // "give me a new handle"

inline constexpr ULONG FILE_NORMAL = 0x0000;
inline constexpr ULONG FILE_READONLY = 0x0001;
inline constexpr ULONG FILE_HIDDEN = 0x0002;
inline constexpr ULONG FILE_SYSTEM = 0x0004;
inline constexpr ULONG FILE_DIRECTORY = 0x0010;
inline constexpr ULONG FILE_ARCHIVED = 0x0020;
inline constexpr ULONG MUST_HAVE_READONLY = FILE_READONLY << 8;
inline constexpr ULONG MUST_HAVE_HIDDEN = FILE_HIDDEN << 8;
inline constexpr ULONG MUST_HAVE_SYSTEM = FILE_SYSTEM << 8;
inline constexpr ULONG MUST_HAVE_DIRECTORY = FILE_DIRECTORY << 8;
inline constexpr ULONG MUST_HAVE_ARCHIVED = FILE_ARCHIVED << 8;

inline constexpr ULONG FIL_STANDARD = 1;
inline constexpr std::size_t CCHMAXPATHCOMP = 256;

// One entry of the standard information level. Several entries are packed one
// after another in the caller's buffer; oNextEntryOffset is 0 in the last.
struct FILEFINDBUF3 {
    ULONG oNextEntryOffset;
    ULONG cbFile; // size in bytes, capped at 0xFFFFFFFF
    ULONG attrFile;
    UCHAR cchName;
    CHAR achName[CCHMAXPATHCOMP]; // zero-terminated, host bytes
};

// Starts a search. *pcFileNames: in, the most entries wanted; out, the number
// placed in pfindbuf. On NO_ERROR *phdir is a new handle for DosFindNext and
// DosFindClose. Nothing found: ERROR_NO_MORE_FILES (ERROR_PATH_NOT_FOUND when
// the directory cannot be read), *pcFileNames 0 and *phdir HDIR_CREATE.
[[nodiscard]] APIRET DosFindFirst(PCSZ pszFileSpec, HDIR* phdir, ULONG flAttribute, PVOID pfindbuf,
                                  ULONG cbBuf, ULONG* pcFileNames, ULONG ulInfoLevel);

// The next entries of an open search; ERROR_NO_MORE_FILES at the end.
[[nodiscard]] APIRET DosFindNext(HDIR hdir, PVOID pfindbuf, ULONG cbBuf, ULONG* pcFileNames);

// Ends a search. ERROR_INVALID_HANDLE for HDIR_CREATE or an unknown handle,
// so that closing after a failed DosFindFirst is harmless.
APIRET DosFindClose(HDIR hdir);
