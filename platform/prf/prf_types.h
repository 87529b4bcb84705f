// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base types that the profile calls need, without the window layer.
// Identical typedefs may be repeated in C++, so these agree word for word with
// the declarations of platform/os and platform/pm, and any of the headers can
// be included together. TRUE and FALSE come from the window layer's headers.

#include <cstdint>

typedef std::uint32_t ULONG;
typedef ULONG* PULONG;
typedef std::uint32_t BOOL;
typedef void* PVOID;
typedef const char* PCSZ;

// The anchor block belongs to the window layer; the profile calls only pass it on.
typedef struct HAB_* HAB;
