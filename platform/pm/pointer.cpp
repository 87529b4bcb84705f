// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer resources: resource 1 of the executable is the program icon, built
// into it from data/icons as Qt resources.

#include "platform/pm/window.h"

#include <QIcon>

#include <set>

// Resources of a static library must be registered by name, outside any namespace.
static void InitIconResources() {
    Q_INIT_RESOURCE(numora_icons);
}

namespace {

using namespace numora::pm;

constexpr ULONG ProgramIcon = 1;
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Handles handed out and not yet released, so that a stale or foreign handle
// is refused instead of freed twice.
std::set<Pointer*>& LivePointers() {
    static std::set<Pointer*> pointers;
    return pointers;
}

BOOL Release(HPOINTER hptr) {
    Pointer* p = PointerFromHandle(hptr);
    if (!p || LivePointers().erase(p) == 0) {
        SetLastError(PMERR_INVALID_PARAMETER);
        return FALSE;
    }
    delete p;
    return TRUE;
}

} // namespace

HPOINTER WinLoadPointer(HWND /*hwndDesktop*/, HMODULE hmod, ULONG idres) {
    // Libraries carry no resources on this host; the executable has only the icon.
    if (hmod || idres != ProgramIcon) {
        SetLastError(PMERR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    InitIconResources();
    auto* pointer = new Pointer;
    for (int size : IconSizes)
        pointer->icon.addFile(QStringLiteral(":/numora/icons/numora-%1.png").arg(size),
                              QSize(size, size));
    if (pointer->icon.isNull()) {
        delete pointer;
        SetLastError(PMERR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    LivePointers().insert(pointer);
    return HandleFromPointer(pointer);
}

BOOL WinDestroyPointer(HPOINTER hptr) {
    return Release(hptr);
}

BOOL WinFreeFileIcon(HPOINTER hptr) {
    return Release(hptr);
}
