#pragma once
// The base types that the profile calls need, without the window layer.

#include <cstdint>

using ULONG = std::uint32_t;
using PULONG = ULONG*;
using BOOL = std::uint32_t;
using PVOID = void*;
using PCSZ = const char*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The anchor block belongs to the window layer; the profile calls only pass it.
using HAB = struct HabAnchor*;
