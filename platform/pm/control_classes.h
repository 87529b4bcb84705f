// SPDX-License-Identifier: GPL-3.0-or-later
// The layer's own window classes: what each control's file hands the table in classes.cpp,
// which describes every class once. Only platform/pm/ includes this header.
#pragma once

#include "platform/pm/window.h"

namespace numora::pm {

// The class of a frame's minimise button (FID_MINMAX) and of help instances.
inline constexpr PCSZ WC_MINMAX = "#minmax";
inline constexpr PCSZ HelpClassName = "#NumoraHelp";

// frame.cpp: the frame, its title bar and its minimise button.
MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateFrame(Window& w, QWidget* parent, const CREATESTRUCT& cs);
MRESULT TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateTitleBar(Window& w, QWidget* parent, const CREATESTRUCT& cs);
QWidget* CreateMinMax(Window& w, QWidget* parent, const CREATESTRUCT& cs);
// Asks the frame for its track limits and gives them to the host window; lifts them.
void ApplyTrackLimits(Window& frame);
void RelaxTrackLimits(Window& frame);
// Geometry for a frame's top-level widget that the layer gives it.
void RequestTopLevelGeometry(QWidget* widget, const QRect& geometry);

// menu.cpp
MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateMenu(Window& w, QWidget* parent, const CREATESTRUCT& cs);

// button.cpp
MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateButtonWidget(Window& window, QWidget* parentWidget, const CREATESTRUCT& cs);

// combobox.cpp
MRESULT ComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateComboWidget(Window& window, QWidget* parentWidget, const CREATESTRUCT& cs);
// Whether a combination box's list is open.
bool ComboListShown(HWND hwnd);

// help.cpp
MRESULT HelpProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateHelpWidget(Window& window, QWidget* parentWidget, const CREATESTRUCT& cs);

} // namespace numora::pm
