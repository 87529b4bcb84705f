// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's state, its set-up and its child controls.

#include "ui/main_window.h"

#include <cstring>
#include <utility>

#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "platform/pm/layer_texts.h"
#include "platform/pm/menu_item.h"

MainWindow::MainWindow(PCSZ title, PCSZ className, ULONG frameFlags, StartupValues values)
    : WindowObject(title, className, frameFlags), startup(std::move(values)) {}

ScreenSize MainWindow::Screen() const {
    return {startup.screenWidth, startup.screenHeight};
}

void MainWindow::SaveSettings() {
    geometry.SaveSettings(clientWindow);
    WinFreeFileIcon(frameIcon);
    frameIcon = nullptr;
}

MainWindow::~MainWindow() {
    SaveSettings();
    // The frame outlives this object by the framework's destructor: its
    // messages go to the frame's own procedure again.
    if (previousFrameProc) WinSubclassWindow(mainFrame, previousFrameProc);
    // The framework's destructor destroys the frame next.
}

void MainWindow::ExtendSystemMenu() {
    systemMenu = WinWindowFromID(mainFrame, FID_SYSMENU);
    // The system menu is one item whose submenu is the pull-down we extend.
    auto firstId =
        SHORT1FROMMR(WinSendMsg(systemMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), MPVOID));
    MENUITEM top{};
    WinSendMsg(systemMenu, MM_QUERYITEM, MPFROM2SHORT(firstId, FALSE), MPFROMP(&top));
    HWND pullDown = top.hwndSubMenu;

    AppendMenuItem(pullDown, MIS_SEPARATOR, 0, 0, nullptr, nullptr);
    AppendMenuItem(pullDown, MIS_TEXT, 0, IdAbout, nullptr,
                   startup.language.Text(MessageKey::AboutTitle).c_str());
    AppendMenuItem(pullDown, MIS_HELP, 0, 0, nullptr,
                   startup.language.Text(MessageKey::Help).c_str());
    buttonsMenu = WinCreateWindow(mainFrame, WC_MENU, nullptr, 0, 0, 0, 1, 1, mainFrame, HWND_TOP,
                                  IdButtonsMenu, nullptr, nullptr);
    AppendMenuItem(pullDown, MIS_SUBMENU, 0, IdButtonsMenu, buttonsMenu,
                   startup.language.Text(MessageKey::Buttons).c_str());

    for (const ModeButtonRow& row : ModeButtonTable)
        AppendMenuItem(buttonsMenu, MIS_TEXT,
                       RowVisible(geometry.hiddenRows, row.mode) ? MIA_CHECKED : 0, row.menuItemId,
                       nullptr, row.caption);
}

void MainWindow::CreateHelp() {
    std::string helpDir;
    if (!FindLanguageDir(startup.folders, startup.languageCode, HelpFileName, helpDir)) return;
    std::string library = helpDir + std::string(HelpFileName);
    HELPINIT init{};
    init.cb = HELPINIT_SIZE;
    init.ulReturnCode = 0;
    init.pszTutorialName = nullptr;
    init.phtHelpTable = PHELPTABLEFROMID(IdHelpTable);
    init.hmodHelpTableModule = nullptr;
    init.hmodAccelActionBarModule = nullptr;
    init.idAccelTable = 0;
    init.idActionBar = 0;
    // "Numora Help", or what the language's window texts call it.
    init.pszHelpWindowTitle = const_cast<PSZ>(LayerText(WindowText::ProgramHelpTitle).c_str());
    init.fShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = library.data();
    helpInstance = WinCreateHelpInstance(AnchorBlock(), &init);
    if (helpInstance) WinAssociateHelpInstance(helpInstance, mainFrame);
}

void MainWindow::SetupWindow() {
    mainFrame = Frame();

    frameIcon = WinLoadPointer(HWND_DESKTOP, nullptr, IdProgramIcon);
    WinSendMsg(mainFrame, WM_SETICON, MPFROMP(frameIcon), MPVOID);

    geometry.ReadSettings(clientWindow, startup.exeDir, startup.exeName);
    const WindowPlacementState stored = geometry.placement;
    ComputeMetrics(true);
    geometry.FitFontToScreen(clientWindow, Screen(), input.ListEntries(), stored);
    // Sizing the frame makes the client report its size; that lays the window
    // out and tells us the height of the title bar and borders.
    PlaceFrame(SWP_SIZE | SWP_MOVE);

    ExtendSystemMenu();
    // The help library is read when help is first asked for (ShowHelp): the
    // first frame does not need it, and it holds 600 KB of memory.
}

void MainWindow::CreateModeButtons() {
    for (const ModeButtonRow& row : ModeButtonTable) {
        ULONG style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON |
                      (row.mode == ResultRows[0].mode ? WS_GROUP : 0);
        modeButtons[row.mode] =
            WinCreateWindow(clientWindow, WC_BUTTON, row.caption, style, 0, 0, 0, 0, clientWindow,
                            HWND_TOP, row.id, nullptr, nullptr);
    }
    // The top row's mode is the first currentMode.
    if (geometry.metrics.firstVisibleButton != 0)
        WinSendMsg(modeButtons[geometry.metrics.firstVisibleButton], BM_CLICK, MPFROMLONG(TRUE),
                   MPVOID);
}

void MainWindow::CreateInputLine() {
    input.Create(clientWindow, IdInputLine);
    WinSetFocus(HWND_DESKTOP, input.Handle());
}

void MainWindow::CreateControls() {
    previousFrameProc = WinSubclassWindow(mainFrame, FrameSubclassProc);
    CreateModeButtons();
    CreateInputLine();
    ComputeMetrics();
    Layout();
}
