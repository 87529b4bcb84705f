// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Appends one item at the end of a menu, through MM_INSERTITEM as a program
// does: the layer's system menu and the program's additions are built alike.
// The arguments come in the order of MENUITEM's fields.

#include "platform/pm/pmwin.h"

inline void AppendMenuItem(HWND menu, USHORT style, USHORT attribute, USHORT id, HWND submenu,
                           PCSZ text) {
    MENUITEM item{};
    item.iPosition = MIT_END;
    item.afStyle = style;
    item.afAttribute = attribute;
    item.id = id;
    item.hwndSubMenu = submenu;
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text));
}
