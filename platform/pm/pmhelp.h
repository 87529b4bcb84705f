// SPDX-License-Identifier: GPL-3.0-or-later
// Numora window layer: the help manager.
//
// A help instance is a window: requests are messages sent to it with WinSendMsg. The help
// library is a Markdown file shown in a window of its own, titled by the HELPINIT.
#pragma once

#include "platform/pm/pmdef.h"

struct HELPTABLE; // help tables are not read: panels are always asked for explicitly
typedef HELPTABLE* PHELPTABLE;

// A help table given by resource id: 0xFFFF in the high 16 bits, the id in the low 16 bits.
inline PHELPTABLE PHELPTABLEFROMID(USHORT id) {
    return reinterpret_cast<PHELPTABLE>(static_cast<std::uintptr_t>(0xFFFF0000u | id));
}

// cb is the size that the callers write (44); the layer reads the fields by name whatever
// the record's size in this build.
struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode; // set by WinCreateHelpInstance: 0 or an HMERR_ code
    PSZ pszTutorialName;
    PHELPTABLE phtHelpTable;
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PSZ pszHelpLibraryName; // path of the Markdown file
};
typedef HELPINIT* PHELPINIT;
inline constexpr ULONG HELPINIT_SIZE = 44;

inline constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
inline constexpr ULONG CMIC_SHOW_PANEL_ID = 1;

// Requests to a help instance. They answer 0 or an HMERR_ code.
inline constexpr ULONG HM_DISMISS_WINDOW = 0x0221;
inline constexpr ULONG HM_DISPLAY_HELP = 0x0222;          // mp1 panel id or name
inline constexpr ULONG HM_SET_HELP_WINDOW_TITLE = 0x0227; // mp1 title
inline constexpr ULONG HM_HELP_INDEX = 0x022A;
inline constexpr ULONG HM_HELP_CONTENTS = 0x022B;         // shows the library from its top
inline constexpr ULONG HM_SET_HELP_LIBRARY_NAME = 0x022D; // mp1 path

inline constexpr ULONG HMERR_NO_ERROR = 0;
inline constexpr ULONG HMERR_LOAD_LIBRARY = 0x1101; // the library cannot be read
inline constexpr ULONG HMERR_NO_LIBRARY = 0x1102;   // the instance has no library
inline constexpr ULONG HMERR_INVALID_INSTANCE = 0x1103;
inline constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x1104;

// Null when the library cannot be read (ulReturnCode then says why).
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
// Associates the instance with a frame; a null instance ends the association.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
HWND WinQueryHelpInstance(HWND hwndApp);
