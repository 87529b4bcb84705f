// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's state, its set-up and its child controls.

#include "ui/main_window.h"

#include <cstring>
#include <utility>

#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "platform/pm/layer_texts.h"
#include "platform/pm/menu_item.h"

MainWindow::MainWindow(PCSZ title, PCSZ className, ULONG frameFlags, StartupValues startup)
    : WindowObject(title, className, frameFlags), Startup(std::move(startup)) {}

MainWindow::~MainWindow() {
    SaveSettings();
    // The frame outlives this object by the framework's destructor: its
    // messages go to the frame's own procedure again.
    if (PreviousFrameProc) WinSubclassWindow(MainFrame, PreviousFrameProc);
    // The framework's destructor destroys the frame next.
}

void MainWindow::ExtendSystemMenu() {
    SystemMenu = WinWindowFromID(MainFrame, FID_SYSMENU);
    // The system menu is one item whose submenu is the pull-down we extend.
    auto firstId =
        SHORT1FROMMR(WinSendMsg(SystemMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), MPVOID));
    MENUITEM top{};
    WinSendMsg(SystemMenu, MM_QUERYITEM, MPFROM2SHORT(firstId, FALSE), MPFROMP(&top));
    HWND pullDown = top.hwndSubMenu;

    AppendMenuItem(pullDown, MIS_SEPARATOR, 0, 0, nullptr, nullptr);
    AppendMenuItem(pullDown, MIS_TEXT, 0, IdAbout, nullptr,
                   Startup.Language.Text(MessageKey::AboutTitle).c_str());
    AppendMenuItem(pullDown, MIS_HELP, 0, 0, nullptr,
                   Startup.Language.Text(MessageKey::Help).c_str());
    ButtonsMenu = WinCreateWindow(MainFrame, WC_MENU, nullptr, 0, 0, 0, 1, 1, MainFrame, HWND_TOP,
                                  IdButtonsMenu, nullptr, nullptr);
    AppendMenuItem(pullDown, MIS_SUBMENU, 0, IdButtonsMenu, ButtonsMenu,
                   Startup.Language.Text(MessageKey::Buttons).c_str());

    for (const ModeButtonRow& row : ModeButtonTable)
        AppendMenuItem(ButtonsMenu, MIS_TEXT, RowVisible(HiddenButtons, row.mode) ? MIA_CHECKED : 0,
                       row.menuItemId, nullptr, row.caption);
}

void MainWindow::CreateHelp() {
    std::string helpDir;
    if (!FindLanguageDir(Startup.Folders, Startup.LanguageCode, HelpFileName, helpDir)) return;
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
    HelpInstance = WinCreateHelpInstance(AnchorBlock(), &init);
    if (HelpInstance) WinAssociateHelpInstance(HelpInstance, MainFrame);
}

void MainWindow::SetupWindow() {
    MainFrame = Frame();

    FrameIcon = WinLoadPointer(HWND_DESKTOP, nullptr, IdProgramIcon);
    WinSendMsg(MainFrame, WM_SETICON, MPFROMP(FrameIcon), MPVOID);

    ReadSettings();
    const WindowPlacementState stored = WindowPlacement;
    ComputeMetrics(true);
    FitFontToScreen(stored);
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
        ModeButtons[row.mode] =
            WinCreateWindow(ClientWindow, WC_BUTTON, row.caption, style, 0, 0, 0, 0, ClientWindow,
                            HWND_TOP, row.id, nullptr, nullptr);
    }
    // The top row's mode is the first CurrentMode.
    if (LayoutMetrics.FirstVisibleButton != 0)
        WinSendMsg(ModeButtons[LayoutMetrics.FirstVisibleButton], BM_CLICK, MPFROMLONG(TRUE),
                   MPVOID);
}

void MainWindow::CreateInputLine() {
    ENTRYFDATA field{sizeof(ENTRYFDATA), 255, 0, 0};
    InputLine = WinCreateWindow(ClientWindow, WC_COMBOBOX, nullptr, WS_VISIBLE | CBS_DROPDOWN, 0, 0,
                                0, 0, ClientWindow, HWND_TOP, IdInputLine, &field, nullptr);
    LoadHistory();
    WinSetFocus(HWND_DESKTOP, InputLine);
}

void MainWindow::CreateControls() {
    PreviousFrameProc = WinSubclassWindow(MainFrame, FrameSubclassProc);
    CreateModeButtons();
    CreateInputLine();
    ComputeMetrics();
    Layout();
}
