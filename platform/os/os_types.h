// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base types and return codes of the process services. Return codes that the
// program tests by name keep the API's names; their values are our own.

#include <cstdint>

typedef std::uint32_t ULONG;
typedef ULONG* PULONG;
typedef std::uint32_t BOOL;
typedef unsigned char UCHAR;
typedef char CHAR;
typedef char* PSZ;
typedef const char* PCSZ;
typedef void* PVOID;
typedef ULONG APIRET;

inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
inline constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;
inline constexpr APIRET ERROR_INVALID_HANDLE = 6;
inline constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr APIRET ERROR_NO_MORE_FILES = 18;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
inline constexpr APIRET ERROR_INVALID_NAME = 123;
inline constexpr APIRET ERROR_INVALID_LEVEL = 124;
inline constexpr APIRET ERROR_MOD_NOT_FOUND = 126;
inline constexpr APIRET ERROR_PROC_NOT_FOUND = 127;
inline constexpr APIRET ERROR_ENVVAR_NOT_FOUND = 203;
inline constexpr APIRET ERROR_FILE_TOO_LARGE = 223;
inline constexpr APIRET ERROR_INVALID_CODE_PAGE = 470;
inline constexpr APIRET ERROR_INVALID_ADDRESS = 487;
