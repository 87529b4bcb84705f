// SPDX-License-Identifier: GPL-3.0-or-later
// Numora window layer: the base types and the message-parameter helpers.
//
// Everything above platform/pm/ is written against the calls of pmwin.h, pmgpi.h and pmhelp.h
// (include "platform/pm/pm.h" for all of them). These headers are free of Qt.
//
// Sizes: ULONG and LONG are 32 bits, BOOL is a 32-bit truth value. Handles are opaque pointers.
// MPARAM and MRESULT are pointer-sized, so a pointer travels in one message parameter on
// 64-bit builds as well.
#pragma once

#include <cstddef>
#include <cstdint>

// The process services of platform/os may declare the same scalar names; identical typedefs
// are allowed twice in C++, so both headers can be included together.
typedef std::uint8_t UCHAR;
typedef std::uint8_t BYTE;
typedef char CHAR;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::uint32_t BOOL;
typedef void* PVOID;
typedef char* PSZ;
typedef const char* PCSZ;
typedef char* PCH;
typedef ULONG* PULONG;
typedef LONG* PLONG;
typedef ULONG ERRORID;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Module handle of a loaded library (platform/os declares it the same way); null means the
// executable itself.
struct LoadedModule;
typedef LoadedModule* HMODULE;

typedef struct HAB_* HAB;           // anchor block
typedef struct HMQ_* HMQ;           // message queue
typedef struct HWND_* HWND;         // window
typedef struct HPS_* HPS;           // presentation space
typedef struct HPOINTER_* HPOINTER; // pointer or icon
typedef HWND* PHWND;

// The null value of every handle type.
inline constexpr std::nullptr_t NULLHANDLE = nullptr;

typedef void* MPARAM;
typedef void* MRESULT;
typedef MRESULT (*PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Packing and unpacking of message parameters and results.
// Two 16-bit halves live in the low 32 bits; the low half is the first.

inline MPARAM MPFROMLONG(ULONG l) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l));
}
inline MPARAM MPFROMSHORT(USHORT s) {
    return MPFROMLONG(s);
}
inline MPARAM MPFROM2SHORT(USHORT s1, USHORT s2) {
    return MPFROMLONG(static_cast<ULONG>(s1) | (static_cast<ULONG>(s2) << 16));
}
inline MPARAM MPFROMCHAR(UCHAR ch) {
    return MPFROMLONG(ch);
}
inline MPARAM MPFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline MPARAM MPFROMHWND(HWND hwnd) {
    return reinterpret_cast<MPARAM>(hwnd);
}
inline constexpr MPARAM MPVOID = nullptr;

inline ULONG LONGFROMMP(MPARAM mp) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp));
}
inline USHORT SHORT1FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp));
}
inline USHORT SHORT2FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp) >> 16);
}
inline UCHAR CHAR1FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp));
}
inline UCHAR CHAR2FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) >> 8);
}
inline UCHAR CHAR3FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) >> 16);
}
inline UCHAR CHAR4FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) >> 24);
}
inline PVOID PVOIDFROMMP(MPARAM mp) {
    return mp;
}
inline HWND HWNDFROMMP(MPARAM mp) {
    return reinterpret_cast<HWND>(mp);
}

inline MRESULT MRFROMLONG(ULONG l) {
    return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(l));
}
inline MRESULT MRFROMSHORT(USHORT s) {
    return MRFROMLONG(s);
}
inline MRESULT MRFROM2SHORT(USHORT s1, USHORT s2) {
    return MRFROMLONG(static_cast<ULONG>(s1) | (static_cast<ULONG>(s2) << 16));
}
inline MRESULT MRFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline constexpr MRESULT MRVOID = nullptr;

inline ULONG LONGFROMMR(MRESULT mr) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mr));
}
inline USHORT SHORT1FROMMR(MRESULT mr) {
    return static_cast<USHORT>(LONGFROMMR(mr));
}
inline USHORT SHORT2FROMMR(MRESULT mr) {
    return static_cast<USHORT>(LONGFROMMR(mr) >> 16);
}
inline PVOID PVOIDFROMMR(MRESULT mr) {
    return mr;
}
inline HWND HWNDFROMMR(MRESULT mr) {
    return reinterpret_cast<HWND>(mr);
}

// ---- Geometry. Pixels; y counts upwards from the bottom of the screen or of the window.

struct POINTL {
    LONG x;
    LONG y;
};
typedef POINTL* PPOINTL;

// A rectangle includes its left and bottom edges and excludes its right and top edges.
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
typedef RECTL* PRECTL;

struct SIZEL {
    LONG cx;
    LONG cy;
};
typedef SIZEL* PSIZEL;
