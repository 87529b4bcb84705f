// SPDX-License-Identifier: GPL-3.0-or-later
// Numora window layer: drawing and measuring text and boxes in a presentation space.
//
// A presentation space belongs to one window; its coordinates are the window's (pixels, y
// upwards from the bottom edge). Text is drawn and measured in the window's font, the
// PP_FONTNAMESIZE presentation parameter it has or inherits. Character positions are whole
// pixels and are exactly where GpiCharStringAt puts the characters, so a mouse hit test can
// rely on them.
#pragma once

#include "platform/pm/pmdef.h"

inline constexpr LONG GPI_ERROR = 0;
inline constexpr LONG GPI_OK = 1;
inline constexpr LONG GPI_ALTERROR = -1;

// ---- Colour indexes. CLR_ values 0 to 15 are fixed colours; the negative SYSCLR_ values follow
// the host palette (WinQuerySysColor). With a dark host palette the layer swaps CLR_BLACK and
// CLR_WHITE for the palette's text and window colours, so black text on the workspace and text on
// the highlight stay readable.
inline constexpr LONG CLR_ERROR = -255;
inline constexpr LONG CLR_DEFAULT = -3;
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_BACKGROUND = 0;
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_RED = 2;
inline constexpr LONG CLR_PINK = 3;
inline constexpr LONG CLR_GREEN = 4;
inline constexpr LONG CLR_CYAN = 5;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_NEUTRAL = 7;
inline constexpr LONG CLR_DARKGRAY = 8;
inline constexpr LONG CLR_DARKBLUE = 9;
inline constexpr LONG CLR_DARKRED = 10;
inline constexpr LONG CLR_DARKPINK = 11;
inline constexpr LONG CLR_DARKGREEN = 12;
inline constexpr LONG CLR_DARKCYAN = 13;
inline constexpr LONG CLR_BROWN = 14;
inline constexpr LONG CLR_PALEGRAY = 15;

inline constexpr LONG SYSCLR_WINDOW = -6;
inline constexpr LONG SYSCLR_WINDOWTEXT = -7;
inline constexpr LONG SYSCLR_WINDOWFRAME = -8;
inline constexpr LONG SYSCLR_BACKGROUND = -9;
inline constexpr LONG SYSCLR_ACTIVETITLE = -10;
inline constexpr LONG SYSCLR_INACTIVETITLE = -11;
inline constexpr LONG SYSCLR_ACTIVETITLETEXT = -12;
inline constexpr LONG SYSCLR_APPWORKSPACE = -13;
inline constexpr LONG SYSCLR_INACTIVETITLETEXT = -14;
inline constexpr LONG SYSCLR_ACTIVEBORDER = -15;
inline constexpr LONG SYSCLR_INACTIVEBORDER = -16;
inline constexpr LONG SYSCLR_MENU = -17;
inline constexpr LONG SYSCLR_MENUTEXT = -18;
inline constexpr LONG SYSCLR_BUTTONLIGHT = -19;
inline constexpr LONG SYSCLR_BUTTONMIDDLE = -20;
inline constexpr LONG SYSCLR_BUTTONDARK = -21;
inline constexpr LONG SYSCLR_BUTTONDEFAULT = -22;
inline constexpr LONG SYSCLR_SHADOW = -23;
inline constexpr LONG SYSCLR_DIALOGBACKGROUND = -24;
inline constexpr LONG SYSCLR_ENTRYFIELD = -25;
inline constexpr LONG SYSCLR_HELPBACKGROUND = -26;
inline constexpr LONG SYSCLR_HELPTEXT = -27;
inline constexpr LONG SYSCLR_HILITEFOREGROUND = -31;
inline constexpr LONG SYSCLR_HILITEBACKGROUND = -32;
inline constexpr LONG SYSCLR_FIRST = -32; // lowest SYSCLR_ value
inline constexpr LONG SYSCLR_LAST = -6;   // highest SYSCLR_ value

// ---- GpiQueryTextBox points.
inline constexpr LONG TXTBOX_TOPLEFT = 0;
inline constexpr LONG TXTBOX_BOTTOMLEFT = 1;
inline constexpr LONG TXTBOX_TOPRIGHT = 2;
inline constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
inline constexpr LONG TXTBOX_CONCAT = 4; // where the next character would start
inline constexpr LONG TXTBOX_COUNT = 5;

// ---- GpiBox.
inline constexpr LONG DRO_FILL = 1;
inline constexpr LONG DRO_OUTLINE = 2;
inline constexpr LONG DRO_OUTLINEFILL = 3;

// ---- GpiRectVisible: how much of a rectangle a paint may change.
inline constexpr LONG RVIS_ERROR = 0;
inline constexpr LONG RVIS_INVISIBLE = 1;
inline constexpr LONG RVIS_PARTIAL = 2;
inline constexpr LONG RVIS_VISIBLE = 3;

// GpiQueryCharStringPosAt option: alXincrements gives the advance of each character.
inline constexpr ULONG CHS_VECTOR = 0x0080;

BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);
BOOL GpiMove(HPS hps, const POINTL* pptl);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptl);
// A line from the current position to pptl, both ends included.
LONG GpiLine(HPS hps, const POINTL* pptl);
// The box between the current position and pptl, both corners included (rounding is not
// provided: lHRound and lVRound must be 0).
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptl, LONG lHRound, LONG lVRound);
BOOL GpiErase(HPS hps);
// Whether a rectangle (top and right edges excluded) lies inside what the space may draw on: for
// a space from WinBeginPaint the update region, which may be less than its bounding rectangle.
// A space that only measures draws nowhere.
LONG GpiRectVisible(HPS hps, const RECTL* prclRectangle);
// Text with its baseline at the point; the current position moves to the end of the text.
LONG GpiCharStringAt(HPS hps, const POINTL* pptl, LONG lCount, PCSZ pchString);
LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString);
// lCount + 1 positions: the left edge of each character and the end of the text.
BOOL GpiQueryCharStringPosAt(HPS hps, const POINTL* pptlStart, ULONG flOptions, LONG lCount,
                             PCSZ pchString, const LONG* alXincrements, PPOINTL aptlPositions);
// The first lCount2 of the five TXTBOX_ points of the text, relative to its start on the baseline.
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptlPoints);
