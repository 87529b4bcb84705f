// SPDX-License-Identifier: GPL-3.0-or-later
// Numora window layer: windows, messages, the queue, frames, menus, controls, presentation
// parameters, pointers, message boxes and the clipboard.
//
// Values written in the program's own documents are kept; every other value here is our own.
// Coordinates are pixels with y upwards from the bottom of the screen or of the parent window.
// Text is bytes in the process code page; the layer converts at its border with the host.
#pragma once

#include "platform/pm/pmdef.h"

// ---- Special window handles.
inline const HWND HWND_DESKTOP = reinterpret_cast<HWND>(1);
inline const HWND HWND_OBJECT = reinterpret_cast<HWND>(2);
inline const HWND HWND_TOP = reinterpret_cast<HWND>(3);
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(4);

// ---- Predefined window classes. Class names are compared as strings.
inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_COMBOBOX = "#2";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_MENU = "#4";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";
inline constexpr PCSZ WC_LISTBOX = "#7";
inline constexpr PCSZ WC_SCROLLBAR = "#8";
inline constexpr PCSZ WC_TITLEBAR = "#9";

// ---- Messages. Parameters are described where a message is not obvious.
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001; // mp1 control data, mp2 PCREATESTRUCT
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_ENABLE = 0x0004; // mp1 BOOL enabled
inline constexpr ULONG WM_SHOW = 0x0005;   // mp1 BOOL shown
inline constexpr ULONG WM_MOVE = 0x0006;
inline constexpr ULONG WM_SIZE = 0x0007;              // mp1 old (cx, cy), mp2 new (cx, cy)
inline constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;   // mp1 PSWP about to be applied
inline constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;   // mp1 PWNDPARAMS
inline constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B; // mp1 PWNDPARAMS
inline constexpr ULONG WM_ACTIVATE = 0x000D;          // mp1 BOOL active, mp2 frame
inline constexpr ULONG WM_SETFOCUS = 0x000F;          // mp1 the other window, mp2 BOOL gaining
inline constexpr ULONG WM_COMMAND = 0x0020;    // mp1 (command id), mp2 (CMDSRC_, BOOL pointer)
inline constexpr ULONG WM_SYSCOMMAND = 0x0021; // mp1 (SC_ code), mp2 (CMDSRC_, BOOL pointer)
inline constexpr ULONG WM_HELP = 0x0022;       // mp1 (id), mp2 (CMDSRC_, BOOL pointer)
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_QUIT = 0x002A;
inline constexpr ULONG WM_PRESPARAMCHANGED = 0x002F; // mp1 the PP_ id
inline constexpr ULONG WM_CONTROL = 0x0030;          // mp1 (id, notification code), mp2 control's
inline constexpr ULONG WM_INITMENU = 0x0031;         // mp1 (menu id), mp2 the menu window
inline constexpr ULONG WM_MENUSELECT = 0x0032;
inline constexpr ULONG WM_MENUEND = 0x0033;         // mp1 (menu id), mp2 the menu window
inline constexpr ULONG WM_SAVEAPPLICATION = 0x003E; // the session ends: save what must last
inline constexpr ULONG WM_SETICON = 0x0044;         // mp1 HPOINTER
inline constexpr ULONG WM_QUERYICON = 0x0045;       // answers the HPOINTER
inline constexpr ULONG WM_MINMAXFRAME = 0x0046;     // mp1 PSWP of the coming state
inline constexpr ULONG WM_QUERYTRACKINFO = 0x004A;  // mp1 (TF_ flags), mp2 PTRACKINFO; BOOL
// Mouse: mp1 (x, y) in the window's coordinates as signed 16-bit halves,
// mp2 (hit-test code, KC_ flags of the shift keys). The answer is TRUE when processed.
inline constexpr ULONG WM_MOUSEMOVE = 0x0070;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
inline constexpr ULONG WM_BUTTON2DOWN = 0x0074;
inline constexpr ULONG WM_BUTTON2UP = 0x0075;
inline constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
inline constexpr ULONG WM_BUTTON3DOWN = 0x0077;
inline constexpr ULONG WM_BUTTON3UP = 0x0078;
inline constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
// Keys: mp1 (KC_ flags; repeat count in bits 16-23; scan code in bits 24-31),
// mp2 (character in the code page, VK_ code). TRUE when processed.
inline constexpr ULONG WM_CHAR = 0x007A;
inline constexpr ULONG WM_BUTTON1MOTIONSTART = 0x0411;
inline constexpr ULONG WM_BUTTON1MOTIONEND = 0x0412;
inline constexpr ULONG WM_BUTTON1CLICK = 0x0413;
inline constexpr ULONG WM_BUTTON2MOTIONSTART = 0x0414;
inline constexpr ULONG WM_BUTTON2MOTIONEND = 0x0415;
inline constexpr ULONG WM_BUTTON2CLICK = 0x0416;
inline constexpr ULONG WM_USER = 0x1000;

// Push buttons.
inline constexpr ULONG BM_CLICK = 0x0120;      // mp1 BOOL: click at once
inline constexpr ULONG BM_SETDEFAULT = 0x0121; // mp1 BOOL

// Entry fields (and the entry field of a combination box).
inline constexpr ULONG EM_QUERYCHANGED = 0x0140;
inline constexpr ULONG EM_QUERYSEL = 0x0141;     // answers (start, end)
inline constexpr ULONG EM_SETSEL = 0x0142;       // mp1 (start, end); the cursor stands at end
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0143; // mp1 (limit)
inline constexpr ULONG EM_CUT = 0x0144;
inline constexpr ULONG EM_COPY = 0x0145;
inline constexpr ULONG EM_CLEAR = 0x0146;
inline constexpr ULONG EM_PASTE = 0x0147;
// Our own: mp1 the new text. Replaces the whole text as one edit that Ctrl+Z
// takes back, the cursor at its end; replacements with no other edit between
// them are one edit, so that Ctrl+Z returns to the text before the first.
inline constexpr ULONG EM_REPLACETEXT = 0x0148;

// List boxes (and the list of a combination box).
inline constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
inline constexpr ULONG LM_INSERTITEM = 0x0161; // mp1 index or LIT_END, mp2 text; answers index
inline constexpr ULONG LM_SETTOPINDEX = 0x0162;
inline constexpr ULONG LM_DELETEITEM = 0x0163;     // mp1 index; answers the remaining count
inline constexpr ULONG LM_SELECTITEM = 0x0164;     // mp1 index, mp2 BOOL select
inline constexpr ULONG LM_QUERYSELECTION = 0x0165; // answers index or LIT_NONE
inline constexpr ULONG LM_SETITEMTEXT = 0x0166;    // mp1 index, mp2 text
inline constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
inline constexpr ULONG LM_QUERYITEMTEXT = 0x0168; // mp1 (index, buffer size), mp2 buffer
inline constexpr ULONG LM_DELETEALL = 0x0169;
inline constexpr SHORT LIT_END = -1;
inline constexpr SHORT LIT_NONE = -1;
inline constexpr SHORT LIT_MEMERROR = -2;
inline constexpr SHORT LIT_ERROR = -3;

// Combination boxes.
inline constexpr ULONG CBM_SHOWLIST = 0x0170; // mp1 BOOL
inline constexpr ULONG CBM_ISLISTSHOWING = 0x0171;
inline constexpr USHORT CBN_EFCHANGE = 1; // the entry field's text has changed
inline constexpr USHORT CBN_EFSCROLL = 2;
inline constexpr USHORT CBN_MEMERROR = 3;
inline constexpr USHORT CBN_LBSELECT = 4;
inline constexpr USHORT CBN_LBSCROLL = 5;
inline constexpr USHORT CBN_SHOWLIST = 6; // the list is about to be shown
inline constexpr USHORT CBN_ENTER = 7;

// Menus.
inline constexpr ULONG MM_INSERTITEM = 0x0180; // mp1 PMENUITEM, mp2 text; answers position
inline constexpr ULONG MM_DELETEITEM = 0x0181; // mp1 (id, BOOL include submenus)
inline constexpr ULONG MM_QUERYITEM = 0x0182;  // mp1 (id, BOOL include submenus), mp2 PMENUITEM
inline constexpr ULONG MM_SETITEM = 0x0183;    // mp1 (0, BOOL include submenus), mp2 PMENUITEM
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
inline constexpr ULONG MM_STARTMENUMODE = 0x0185; // opens a menu shown as a button
inline constexpr ULONG MM_ENDMENUMODE = 0x0186;
inline constexpr ULONG MM_REMOVEITEM = 0x0188;
inline constexpr ULONG MM_QUERYITEMTEXT = 0x018B; // mp1 (id, buffer size), mp2 buffer
inline constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;
inline constexpr ULONG MM_SETITEMTEXT = 0x018E;        // mp1 (id), mp2 text
inline constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F; // mp1 (id, BOOL include submenus)
inline constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190; // mp1 position; answers id or MIT_ERROR
inline constexpr ULONG MM_QUERYITEMATTR = 0x0191;      // mp1 (id, BOOL include submenus), mp2 mask
inline constexpr ULONG MM_SETITEMATTR = 0x0192;        // mp1 (id, BOOL include), mp2 (mask, data)
inline constexpr ULONG MM_ISITEMVALID = 0x0193;

inline constexpr SHORT MIT_END = -1;
inline constexpr SHORT MIT_NONE = -1;
inline constexpr SHORT MIT_MEMERROR = -1;
inline constexpr SHORT MIT_ERROR = -1;

inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_BITMAP = 0x0002;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;
inline constexpr USHORT MIS_OWNERDRAW = 0x0008;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIS_SYSCOMMAND = 0x0040; // choosing it sends WM_SYSCOMMAND
inline constexpr USHORT MIS_HELP = 0x0080;       // choosing it sends WM_HELP
inline constexpr USHORT MIS_STATIC = 0x0100;
inline constexpr USHORT MIS_BREAK = 0x0400;

inline constexpr USHORT MIA_NODISMISS = 0x0020;
inline constexpr USHORT MIA_FRAMED = 0x1000;
inline constexpr USHORT MIA_CHECKED = 0x2000;
inline constexpr USHORT MIA_DISABLED = 0x4000;
inline constexpr USHORT MIA_HILITED = 0x8000;

struct MENUITEM {
    SHORT iPosition;    // position to insert at, or MIT_END
    USHORT afStyle;     // MIS_
    USHORT afAttribute; // MIA_
    USHORT id;
    HWND hwndSubMenu; // WC_MENU window of a MIS_SUBMENU item
    std::uintptr_t hItem;
};
typedef MENUITEM* PMENUITEM;

// ---- Sources of WM_COMMAND, WM_SYSCOMMAND and WM_HELP (low half of mp2).
inline constexpr USHORT CMDSRC_OTHER = 0;
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;

// ---- System commands (WM_SYSCOMMAND).
inline constexpr USHORT SC_SIZE = 0x8000;
inline constexpr USHORT SC_MOVE = 0x8001;
inline constexpr USHORT SC_MINIMIZE = 0x8002;
inline constexpr USHORT SC_MAXIMIZE = 0x8003;
inline constexpr USHORT SC_CLOSE = 0x8004;
inline constexpr USHORT SC_RESTORE = 0x8008;
inline constexpr USHORT SC_SYSMENU = 0x800A; // opens the system menu
inline constexpr USHORT SC_FONT = 0x8050;    // the host font dialog for the client's font

// ---- Window styles.
inline constexpr ULONG WS_VISIBLE = 0x80000000;
inline constexpr ULONG WS_DISABLED = 0x40000000;
inline constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
inline constexpr ULONG WS_PARENTCLIP = 0x08000000;
inline constexpr ULONG WS_SAVEBITS = 0x04000000;
inline constexpr ULONG WS_SYNCPAINT = 0x02000000;
inline constexpr ULONG WS_MINIMIZED = 0x01000000;
inline constexpr ULONG WS_MAXIMIZED = 0x00800000;
inline constexpr ULONG WS_GROUP = 0x00010000;
inline constexpr ULONG WS_TABSTOP = 0x00020000;

// Button styles (low 16 bits of a WC_BUTTON window's style).
inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_DEFAULT = 0x0400;
inline constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;

// Combination box styles.
inline constexpr ULONG CBS_SIMPLE = 0x0001;
inline constexpr ULONG CBS_DROPDOWN = 0x0002;
inline constexpr ULONG CBS_DROPDOWNLIST = 0x0004;

// Menu styles: a menu shown as a button (the system menu of a frame).
inline constexpr ULONG MS_TITLEBUTTON = 0x0001;
inline constexpr ULONG MS_ACTIONBAR = 0x0002;

// Class styles.
inline constexpr ULONG CS_MOVENOTIFY = 0x0001;
inline constexpr ULONG CS_SIZEREDRAW = 0x0004; // the whole window is repainted after a size change
inline constexpr ULONG CS_HITTEST = 0x0008;
inline constexpr ULONG CS_PUBLIC = 0x0010;
inline constexpr ULONG CS_FRAME = 0x0020;
inline constexpr ULONG CS_CLIPCHILDREN = 0x20000000;
inline constexpr ULONG CS_CLIPSIBLINGS = 0x10000000;
inline constexpr ULONG CS_PARENTCLIP = 0x08000000;
inline constexpr ULONG CS_SAVEBITS = 0x04000000;
inline constexpr ULONG CS_SYNCPAINT = 0x02000000;

// ---- Frame creation flags.
inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
inline constexpr ULONG FCF_SYSMENU = 0x00000002;
inline constexpr ULONG FCF_MENU = 0x00000004;
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;
inline constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
inline constexpr ULONG FCF_VERTSCROLL = 0x00000040;
inline constexpr ULONG FCF_HORZSCROLL = 0x00000080;
inline constexpr ULONG FCF_DLGBORDER = 0x00000100;
inline constexpr ULONG FCF_BORDER = 0x00000200;
inline constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
inline constexpr ULONG FCF_TASKLIST = 0x00000800;
inline constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
inline constexpr ULONG FCF_NOMOVEWITHOWNER = 0x00002000;
inline constexpr ULONG FCF_ICON = 0x00004000;
inline constexpr ULONG FCF_ACCELTABLE = 0x00008000;
inline constexpr ULONG FCF_SYSMODAL = 0x00010000;
inline constexpr ULONG FCF_AUTOICON = 0x40000000;
inline constexpr ULONG FCF_STANDARD = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER |
                                      FCF_MINMAX | FCF_ICON | FCF_ACCELTABLE | FCF_SHELLPOSITION |
                                      FCF_TASKLIST;
static_assert((FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_DLGBORDER |
               FCF_TASKLIST | FCF_NOBYTEALIGN) == 0x191B);

// ---- Frame control ids (WinWindowFromID on a frame).
inline constexpr ULONG FID_SYSMENU = 0x8002;
inline constexpr ULONG FID_TITLEBAR = 0x8003;
inline constexpr ULONG FID_MINMAX = 0x8004;
inline constexpr ULONG FID_MENU = 0x8005;
inline constexpr ULONG FID_VERTSCROLL = 0x8006;
inline constexpr ULONG FID_HORZSCROLL = 0x8007;
inline constexpr ULONG FID_CLIENT = 0x8008;

// ---- Window positioning.
inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_NOREDRAW = 0x0020;
inline constexpr ULONG SWP_NOADJUST = 0x0040;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;
inline constexpr ULONG SWP_DEACTIVATE = 0x0100;
inline constexpr ULONG SWP_MINIMIZE = 0x0400;
inline constexpr ULONG SWP_MAXIMIZE = 0x0800;
inline constexpr ULONG SWP_RESTORE = 0x1000;
static_assert((SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE) == 0x8B);

struct SWP {
    ULONG fl; // SWP_ flags; WinQueryWindowPos reports SWP_MINIMIZE, SWP_MAXIMIZE, SWP_SHOW/HIDE
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
    HWND hwndInsertBehind;
    HWND hwnd;
};
typedef SWP* PSWP;

// Query indexes for WinQueryWindow.
inline constexpr LONG QW_NEXT = 0;
inline constexpr LONG QW_PREV = 1;
inline constexpr LONG QW_TOP = 2;
inline constexpr LONG QW_BOTTOM = 3;
inline constexpr LONG QW_OWNER = 4;
inline constexpr LONG QW_PARENT = 5;

// Window-word indexes. A non-negative index is a byte offset into the window words that the
// class reserved; the negative ones name values of the layer.
inline constexpr LONG QWS_ID = -1;    // WinQueryWindowUShort
inline constexpr LONG QWL_STYLE = -2; // WinQueryWindowULong / WinSetWindowULong
inline constexpr LONG QWP_PFNWP = -3; // WinQueryWindowPtr: the window procedure

// ---- Tracking (WM_QUERYTRACKINFO).
inline constexpr ULONG TF_LEFT = 0x0001;
inline constexpr ULONG TF_TOP = 0x0002;
inline constexpr ULONG TF_RIGHT = 0x0004;
inline constexpr ULONG TF_BOTTOM = 0x0008;
inline constexpr ULONG TF_MOVE = 0x000F;

struct TRACKINFO {
    LONG cxBorder;
    LONG cyBorder;
    LONG cxGrid;
    LONG cyGrid;
    LONG cxKeyboard;
    LONG cyKeyboard;
    RECTL rclTrack;    // the frame's rectangle on the screen
    RECTL rclBoundary; // the screen
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
    ULONG fs; // TF_ flags of this tracking
};
typedef TRACKINFO* PTRACKINFO;

// ---- The queue.
struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time; // milliseconds since the queue was created
    POINTL ptl; // pointer position on the screen when the message was posted
};
typedef QMSG* PQMSG;

inline constexpr ULONG PM_NOREMOVE = 0x0000;
inline constexpr ULONG PM_REMOVE = 0x0001;

// ---- Window creation and window parameters.

// Presentation parameters passed to WinCreateWindow: cb bytes of PARAM records follow.
struct PARAM {
    ULONG id;
    ULONG cb;
    BYTE ab[1];
};
struct PRESPARAMS {
    ULONG cb;
    PARAM aparam[1];
};
typedef PRESPARAMS* PPRESPARAMS;

struct CREATESTRUCT {
    PCSZ pszClass;
    PCSZ pszText;
    ULONG flStyle;
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
    HWND hwndParent;
    HWND hwndOwner;
    HWND hwndInsertBehind;
    ULONG id;
    PVOID pCtlData;
    PVOID pPresParams;
};
typedef CREATESTRUCT* PCREATESTRUCT;

// Control data of a frame (WinCreateWindow with WC_FRAME); WinCreateStdWindow passes it.
struct FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags; // FCF_
    HMODULE hmodResources;
    ULONG idResources;
};
typedef FRAMECDATA* PFRAMECDATA;

// WM_QUERYWINDOWPARAMS and WM_SETWINDOWPARAMS: what fsStatus asks for or sets.
inline constexpr ULONG WPM_TEXT = 0x0001;
inline constexpr ULONG WPM_CTLDATA = 0x0002;
inline constexpr ULONG WPM_PRESPARAMS = 0x0004;
inline constexpr ULONG WPM_CCHTEXT = 0x0008;
inline constexpr ULONG WPM_CBCTLDATA = 0x0010;
inline constexpr ULONG WPM_CBPRESPARAMS = 0x0020;

struct WNDPARAMS {
    ULONG fsStatus;
    ULONG cchText; // text length without the NUL; on a query, the buffer's size
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
};
typedef WNDPARAMS* PWNDPARAMS;

// Control data of an entry field or of a combination box's entry field.
struct ENTRYFDATA {
    USHORT cb; // 8
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
};
typedef ENTRYFDATA* PENTRYFDATA;
static_assert(sizeof(ENTRYFDATA) == 8);

// ---- Keys (WM_CHAR).
inline constexpr USHORT KC_CHAR = 0x0001;       // the character half of mp2 is valid
inline constexpr USHORT KC_VIRTUALKEY = 0x0002; // the VK_ half of mp2 is valid
inline constexpr USHORT KC_SCANCODE = 0x0004;   // the scan code in mp1 is valid
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
inline constexpr USHORT KC_KEYUP = 0x0040;
inline constexpr USHORT KC_PREVDOWN = 0x0080; // an automatic repeat
inline constexpr USHORT KC_LONEKEY = 0x0100;  // a shift key released with no other key between
inline constexpr USHORT KC_DEADKEY = 0x0200;

inline constexpr USHORT VK_BUTTON1 = 0x01;
inline constexpr USHORT VK_BUTTON2 = 0x02;
inline constexpr USHORT VK_BUTTON3 = 0x03;
inline constexpr USHORT VK_BREAK = 0x04;
inline constexpr USHORT VK_BACKSPACE = 0x05;
inline constexpr USHORT VK_TAB = 0x06;
inline constexpr USHORT VK_BACKTAB = 0x07;
inline constexpr USHORT VK_NEWLINE = 0x08; // the main Enter key
inline constexpr USHORT VK_SHIFT = 0x09;
inline constexpr USHORT VK_CTRL = 0x0A;
inline constexpr USHORT VK_ALT = 0x0B;
inline constexpr USHORT VK_ALTGRAF = 0x0C;
inline constexpr USHORT VK_PAUSE = 0x0D;
inline constexpr USHORT VK_CAPSLOCK = 0x0E;
inline constexpr USHORT VK_ESC = 0x0F;
inline constexpr USHORT VK_SPACE = 0x10;
inline constexpr USHORT VK_PAGEUP = 0x11;
inline constexpr USHORT VK_PAGEDOWN = 0x12;
inline constexpr USHORT VK_END = 0x13;
inline constexpr USHORT VK_HOME = 0x14;
inline constexpr USHORT VK_LEFT = 0x15;
inline constexpr USHORT VK_UP = 0x16;
inline constexpr USHORT VK_RIGHT = 0x17;
inline constexpr USHORT VK_DOWN = 0x18;
inline constexpr USHORT VK_PRINTSCRN = 0x19;
inline constexpr USHORT VK_INSERT = 0x1A;
inline constexpr USHORT VK_DELETE = 0x1B;
inline constexpr USHORT VK_SCRLLOCK = 0x1C;
inline constexpr USHORT VK_NUMLOCK = 0x1D;
inline constexpr USHORT VK_ENTER = 0x1E; // the Enter key of the numeric keypad
inline constexpr USHORT VK_SYSRQ = 0x1F;
inline constexpr USHORT VK_F1 = 0x20; // VK_F1 + n - 1 is function key n, up to VK_F24
inline constexpr USHORT VK_F2 = 0x21;
inline constexpr USHORT VK_F3 = 0x22;
inline constexpr USHORT VK_F4 = 0x23;
inline constexpr USHORT VK_F5 = 0x24;
inline constexpr USHORT VK_F6 = 0x25;
inline constexpr USHORT VK_F7 = 0x26;
inline constexpr USHORT VK_F8 = 0x27;
inline constexpr USHORT VK_F9 = 0x28;
inline constexpr USHORT VK_F10 = 0x29;
inline constexpr USHORT VK_F11 = 0x2A;
inline constexpr USHORT VK_F12 = 0x2B;
inline constexpr USHORT VK_F24 = 0x37;
inline constexpr USHORT VK_MENU = VK_F10;

// ---- System values (WinQuerySysValue).
inline constexpr LONG SV_SWAPBUTTON = 0;
inline constexpr LONG SV_DBLCLKTIME = 1;
inline constexpr LONG SV_CXDBLCLK = 2;
inline constexpr LONG SV_CYDBLCLK = 3;
inline constexpr LONG SV_CXSIZEBORDER = 4;
inline constexpr LONG SV_CYSIZEBORDER = 5;
inline constexpr LONG SV_CXBORDER = 6;
inline constexpr LONG SV_CYBORDER = 7;
inline constexpr LONG SV_CXDLGFRAME = 8;
inline constexpr LONG SV_CYDLGFRAME = 9;
inline constexpr LONG SV_CYTITLEBAR = 10;
inline constexpr LONG SV_CXMINMAXBUTTON = 11;
inline constexpr LONG SV_CYMINMAXBUTTON = 12;
inline constexpr LONG SV_CXICON = 13;
inline constexpr LONG SV_CYICON = 14;
inline constexpr LONG SV_CXPOINTER = 15;
inline constexpr LONG SV_CYPOINTER = 16;
inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;
inline constexpr LONG SV_CXMOTIONSTART = 24;
inline constexpr LONG SV_CYMOTIONSTART = 25;
inline constexpr LONG SV_CMOUSEBUTTONS = 26;
inline constexpr LONG SV_CYMENU = 27;

// ---- Presentation parameters. Colours are 0x00RRGGBB; the font is "points.face".
inline constexpr ULONG PP_FOREGROUNDCOLOR = 1;
inline constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
inline constexpr ULONG PP_BACKGROUNDCOLOR = 3;
inline constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
inline constexpr ULONG PP_FONTNAMESIZE = 15;
inline constexpr ULONG QPF_NOINHERIT = 0x0001; // WinQueryPresParam: this window's own value only
inline constexpr ULONG QPF_ID1COLORINDEX = 0x0002;
inline constexpr ULONG QPF_ID2COLORINDEX = 0x0004;

// ---- Message boxes.
inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_OKCANCEL = 0x0001;
inline constexpr ULONG MB_RETRYCANCEL = 0x0002;
inline constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
inline constexpr ULONG MB_YESNO = 0x0004;
inline constexpr ULONG MB_YESNOCANCEL = 0x0005;
inline constexpr ULONG MB_CANCEL = 0x0006;
inline constexpr ULONG MB_ENTER = 0x0007;
inline constexpr ULONG MB_ENTERCANCEL = 0x0008;
inline constexpr ULONG MB_NOICON = 0x0000;
inline constexpr ULONG MB_QUERY = 0x0010;
inline constexpr ULONG MB_WARNING = 0x0020;
inline constexpr ULONG MB_INFORMATION = 0x0030;
inline constexpr ULONG MB_ERROR = 0x0040;
inline constexpr ULONG MB_ICONQUESTION = MB_QUERY;
inline constexpr ULONG MB_ICONEXCLAMATION = MB_WARNING;
inline constexpr ULONG MB_ICONASTERISK = MB_INFORMATION;
inline constexpr ULONG MB_ICONHAND = MB_ERROR;
inline constexpr ULONG MB_DEFBUTTON1 = 0x0000;
inline constexpr ULONG MB_DEFBUTTON2 = 0x0100;
inline constexpr ULONG MB_DEFBUTTON3 = 0x0200;
inline constexpr ULONG MB_APPLMODAL = 0x0000;
inline constexpr ULONG MB_SYSTEMMODAL = 0x1000;
inline constexpr ULONG MB_HELP = 0x2000;
inline constexpr ULONG MB_MOVEABLE = 0x4000;
static_assert((MB_OK | MB_ERROR | MB_MOVEABLE) == 0x4040);
static_assert((MB_OK | MB_INFORMATION | MB_MOVEABLE) == 0x4030);

inline constexpr ULONG MBID_OK = 1;
inline constexpr ULONG MBID_CANCEL = 2;
inline constexpr ULONG MBID_ABORT = 3;
inline constexpr ULONG MBID_RETRY = 4;
inline constexpr ULONG MBID_IGNORE = 5;
inline constexpr ULONG MBID_YES = 6;
inline constexpr ULONG MBID_NO = 7;
inline constexpr ULONG MBID_HELP = 8;
inline constexpr ULONG MBID_ENTER = 9;
inline constexpr ULONG MBID_ERROR = 0xFFFF;

// ---- Clipboard.
inline constexpr ULONG CF_TEXT = 1;
inline constexpr ULONG CFI_OWNERFREE = 0x0001;
inline constexpr ULONG CFI_OWNERDISPLAY = 0x0002;
inline constexpr ULONG CFI_HANDLE = 0x0200;
inline constexpr ULONG CFI_POINTER = 0x0400; // the data handle is the address of the memory

// ---- Errors (WinGetLastError).
inline constexpr ERRORID PMERR_OK = 0;
inline constexpr ERRORID PMERR_INVALID_HWND = 0x1001;
inline constexpr ERRORID PMERR_INVALID_PARAMETER = 0x1002;
inline constexpr ERRORID PMERR_NO_DISPLAY = 0x1003;      // no host display could be opened
inline constexpr ERRORID PMERR_NOT_INITIALIZED = 0x1004; // no anchor block or no queue
inline constexpr ERRORID PMERR_CLASS_NOT_FOUND = 0x1005;
inline constexpr ERRORID PMERR_CLIPBOARD_BUSY = 0x1006;
inline constexpr ERRORID PMERR_RESOURCE_NOT_FOUND = 0x1007;

// ==== Calls.

// Anchor block and queue. WinCreateMsgQueue answers null when no host display can be opened;
// one queue per process.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
ERRORID WinGetLastError(HAB hab);
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
// 0x00RRGGBB of a SYSCLR_ index (pmgpi.h), as the host palette gives it.
LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);

// Messages. WinGetMsg processes host events until a posted message or WM_QUIT is there and
// answers FALSE for WM_QUIT. Filters of 0, 0 take every message.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);

// Classes and windows.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flStyleClient, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient);
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
BOOL WinDestroyWindow(HWND hwnd);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);

// Window words. An index is a byte offset; a pointer-sized word takes sizeof(void*) bytes.
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);

// Window text (code-page bytes). WinQueryWindowText copies at most cchBufferMax - 1 bytes and a
// NUL and answers the number of bytes copied.
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);

// Position, visibility, focus.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndFocus);
HWND WinQueryFocus(HWND hwndDesktop);
HWND WinQueryActiveWindow(HWND hwndDesktop);
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);

// Painting. WinBeginPaint with a null hps supplies a presentation space for the update region;
// WinGetPS gives one for measuring text in the window's font.
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
BOOL WinUpdateWindow(HWND hwnd);
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);

// Presentation parameters. WinQueryPresParam answers the size of the value found (0 when none)
// and, in *pulId, which of the two ids it found; without QPF_NOINHERIT a value set on an owner
// (or, for a window without an owner, on a parent) counts.
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf,
                        ULONG fs);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

// Pointers and icons. Resource 1 of the executable (hmod null) is the program icon.
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL WinDestroyPointer(HPOINTER hptr);
BOOL WinFreeFileIcon(HPOINTER hptr);

// Message boxes: modal; posted messages keep being dispatched while the box is open.
// Carriage returns in the text break lines.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);

// Clipboard. With CFI_POINTER the data is the address of memory from DosAllocSharedMem, which
// then belongs to the clipboard.
BOOL WinOpenClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
BOOL WinSetClipbrdData(HAB hab, std::uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo);
std::uintptr_t WinQueryClipbrdData(HAB hab, ULONG fmt);
BOOL WinCloseClipbrd(HAB hab);
