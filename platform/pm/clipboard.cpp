// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard: plain text only, handed to the desktop's clipboard as Unicode.
//
// Memory given with CFI_POINTER belongs to the layer from then on. It is kept
// while it is the clipboard's text (WinQueryClipbrdData may hand it out again)
// and freed when the clipboard lets it go: emptied, replaced by us, or taken
// over by another program.

#include "platform/os/sharedmem.h"
#include "platform/pm/window.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <string>

namespace {

using namespace numora::pm;

struct Clipboard {
    bool open = false;
    bool emptied = false;          // WinEmptyClipbrd since the open, with no text set after it
    void* block = nullptr;         // the text block the layer holds for the clipboard
    QClipboard* watched = nullptr; // the host clipboard whose change signal is connected
    bool settingText = false;
};

Clipboard& State() {
    static Clipboard clipboard;
    return clipboard;
}

void ReleaseBlock() {
    Clipboard& c = State();
    if (c.block) DosFreeMem(c.block);
    c.block = nullptr;
}

// Another program taking the clipboard over lets our block go.
void Watch() {
    Clipboard& c = State();
    QClipboard* host = QGuiApplication::clipboard();
    if (c.watched == host) return;
    c.watched = host;
    QObject::connect(host, &QClipboard::dataChanged, host, [] {
        if (!State().settingText) ReleaseBlock();
    });
}

// The text of a block: its bytes up to the first NUL, never past its end.
std::string_view BlockText(void* block) {
    ULONG size = SharedMemSize(block);
    const char* bytes = static_cast<const char*>(block);
    return {bytes, strnlen(bytes, size)};
}

bool Usable(HAB hab) {
    if (!hab || !InApplication()) {
        SetLastError(PMERR_NOT_INITIALIZED);
        return false;
    }
    return true;
}

} // namespace

BOOL WinOpenClipbrd(HAB hab) {
    if (!Usable(hab)) return FALSE;
    Clipboard& c = State();
    if (c.open) {
        SetLastError(PMERR_CLIPBOARD_BUSY);
        return FALSE;
    }
    Watch();
    c.open = true;
    c.emptied = false;
    return TRUE;
}

BOOL WinEmptyClipbrd(HAB hab) {
    if (!Usable(hab) || !State().open) return FALSE;
    ReleaseBlock();
    State().emptied = true;
    return TRUE;
}

BOOL WinSetClipbrdData(HAB hab, std::uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo) {
    if (!Usable(hab) || !State().open) return FALSE;
    void* block = reinterpret_cast<void*>(ulData);
    // Only text given as shared memory is carried; anything else stays the caller's.
    if (fmt != CF_TEXT || !(rgfFmtInfo & CFI_POINTER) || SharedMemSize(block) == 0) {
        SetLastError(PMERR_INVALID_PARAMETER);
        return FALSE;
    }
    Clipboard& c = State();
    if (c.block != block) ReleaseBlock();
    c.block = block;
    c.emptied = false;
    c.settingText = true;
    QClipboard* host = QGuiApplication::clipboard();
    const QString text = ToHostText(BlockText(block));
    host->setText(text);
    // Text the user selected with the mouse is the selection a middle click pastes, too.
    if (InDragEnd() && host->supportsSelection()) host->setText(text, QClipboard::Selection);
    c.settingText = false;
    return TRUE;
}

std::uintptr_t WinQueryClipbrdData(HAB hab, ULONG fmt) {
    if (!Usable(hab) || !State().open || fmt != CF_TEXT) return 0;
    Clipboard& c = State();
    if (c.block) return reinterpret_cast<std::uintptr_t>(c.block);
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return 0;
    // The desktop's text, as a block that the layer owns like one set by the program.
    std::string bytes = FromHostText(text);
    void* block = nullptr;
    if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(bytes.size() + 1),
                          PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE) != NO_ERROR)
        return 0;
    std::memcpy(block, bytes.data(), bytes.size());
    c.block = block;
    return reinterpret_cast<std::uintptr_t>(block);
}

BOOL WinCloseClipbrd(HAB hab) {
    if (!Usable(hab) || !State().open) return FALSE;
    Clipboard& c = State();
    if (c.emptied) {
        c.settingText = true;
        QGuiApplication::clipboard()->clear();
        c.settingText = false;
    }
    c.open = false;
    c.emptied = false;
    return TRUE;
}
