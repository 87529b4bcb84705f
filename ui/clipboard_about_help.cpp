// SPDX-License-Identifier: GPL-3.0-or-later
// Three small services of the window: the clipboard, the About box and help.

#include <cstring>
#include <string>

#include "l10n/message_file.h"
#include "platform/os/sharedmem.h"
#include "platform/pm/layer_texts.h"
#include "ui/main_window.h"

void MainWindow::CopyToClipboard(const ShortString& text) {
    HAB hab = AnchorBlock();
    if (!WinOpenClipbrd(hab)) return; // another program holds it: nothing changes
    const std::size_t n = text.size();
    PVOID block = nullptr;
    if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(n + 1),
                          PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE) == NO_ERROR) {
        std::memcpy(block, text.c_str(), n);
        static_cast<char*>(block)[n] = '\0';
        WinEmptyClipbrd(hab);
        // From here the block belongs to the clipboard.
        WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(block), CF_TEXT, CFI_POINTER);
    }
    WinCloseClipbrd(hab);
}

void ShowAbout(const LanguageSettings& language) {
    // Carriage returns break the box's text into lines.
    std::string text(language.Text(MessageKey::AboutText).view());
    text += '\r';
    text += language.Text(MessageKey::AboutText2).view();
    text += "\r\r";
    text += LayerText(WindowText::MakerLine);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(),
                  language.Text(MessageKey::AboutTitle).c_str(), 0,
                  MB_OK | MB_INFORMATION | MB_MOVEABLE | MB_APPLMODAL);
}

void MainWindow::ShowHelp() {
    if (!helpInstance) CreateHelp(); // again after a failure: the file may be there now
    if (helpInstance &&
        LONGFROMMR(WinSendMsg(helpInstance, HM_HELP_CONTENTS, MPFROMLONG(HelpContentsPanel),
                              MPVOID)) == HMERR_NO_ERROR)
        return;
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP,
                  startup.language.Text(MessageKey::HelpNotFound).c_str(), BoxTitle, 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
}
