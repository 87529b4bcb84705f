// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands and keys: a mode button pressed (the copy, or the
// error shown in the top row), a row hidden or shown from the buttons
// submenu, the About box, and the keys the window takes for itself (Ctrl+A,
// Ctrl+0, Alt+letter, Enter, Up and Down).

#include <cstring>
#include <string>
#include <string_view>

#include "l10n/message_file.h"
#include "l10n/upper_case.h"
#include "ui/main_window.h"

namespace {

constexpr USHORT SelectAllEnd = 999;

} // namespace

void MainWindow::ModeButtonPressed(int mode) {
    const EvaluateResult& result = input.Result();
    if (!result.errorFlag) {
        currentMode = mode;
        if (!rows.texts[mode].empty()) {
            CopyToClipboard(ClipboardForm(startup.language, mode, rows.texts[mode]));
            AddToHistory(); // a copied expression was used
        }
        WinSetFocus(HWND_DESKTOP, input.Handle());
        return;
    }
    // The expression has no value: say why in the top row, and put the cursor
    // just after the character where the engine found the problem.
    WinSetFocus(HWND_DESKTOP, input.Handle());
    if (input.Expression().empty()) return;
    const int top = geometry.metrics.firstVisibleButton;
    ShortString message = startup.language.messageCatalogue[result.errorIndex];
    message.append(result.OperationName());
    rows.texts[top] = message;
    rows.InvalidateRow(clientWindow, geometry.metrics, top);
    auto cursor = static_cast<USHORT>(result.errorPosition + 1);
    WinPostMsg(input.Handle(), EM_SETSEL, MPFROM2SHORT(cursor, cursor), MPVOID);
}

void MainWindow::ToggleRow(int mode) {
    geometry.hiddenRows ^= static_cast<std::uint8_t>(1u << mode);
    if ((geometry.hiddenRows & AllRowsHidden) == AllRowsHidden) {
        geometry.hiddenRows ^= static_cast<std::uint8_t>(1u << mode); // the last row stays
        return;
    }
    const bool visible = RowVisible(geometry.hiddenRows, mode);
    WinSendMsg(buttonsMenu, MM_SETITEMATTR, MPFROM2SHORT(ModeRow(mode).menuItemId, TRUE),
               MPFROM2SHORT(MIA_CHECKED, visible ? MIA_CHECKED : 0));
    RelayoutFrame();
    WinInvalidateRect(clientWindow, nullptr, TRUE);
}

// The keys the window takes for itself; false leaves the key to the
// default processing.
bool MainWindow::HandleKey(MPARAM mp1, MPARAM mp2) {
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT ch = SHORT1FROMMP(mp2);
    const USHORT vk = SHORT2FROMMP(mp2);
    if ((fs & KC_CTRL) && !(fs & KC_VIRTUALKEY)) {
        if (ch == 'a' || ch == 'A' || ch == '/') {
            WinSendMsg(input.Handle(), EM_SETSEL, MPFROM2SHORT(0, SelectAllEnd), MPVOID);
            return true;
        }
        if (ch == '0') {
            if (!(fs & KC_KEYUP)) DefaultFontSize();
            return true;
        }
        return false;
    }
    if ((fs & KC_ALT) && !(fs & KC_VIRTUALKEY)) {
        if ((ch >> 8) != 0) return false;
        const char letter =
            UpCaseChar(startup.language.national.upperCase, static_cast<char>(ch & 0xFF));
        for (const ModeButtonRow& row : ModeButtonTable) {
            if (letter == row.mnemonic) {
                WinSendMsg(modeButtons[row.mode], BM_CLICK, MPFROMLONG(TRUE), MPVOID);
                return true;
            }
        }
        return false;
    }
    if ((fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP)) {
        if ((vk == VK_NEWLINE || vk == VK_ENTER) && currentMode != 0) {
            // Entered, the expression is used even when it has no value: the
            // history brings it back to be mended.
            AddToHistory();
            WinSendMsg(modeButtons[currentMode], BM_CLICK, MPFROMLONG(TRUE), MPVOID);
            return true;
        }
        // Up and Down alone, with the list closed (the input line uses them while it is open).
        if ((vk == VK_UP || vk == VK_DOWN) && !(fs & (KC_SHIFT | KC_CTRL | KC_ALT))) {
            input.Step(vk == VK_UP);
            return true;
        }
    }
    return false;
}

// Ctrl+0, as browsers and editors have it: the default size, in the face and style chosen.
void MainWindow::DefaultFontSize() {
    char buffer[FontBufferSize]{};
    const ULONG n =
        WinQueryPresParam(clientWindow, PP_FONTNAMESIZE, 0, nullptr, FontBufferSize - 1, buffer, 0);
    const std::string_view current(buffer, strnlen(buffer, n));
    const std::string_view standard(DefaultFont);
    const std::size_t dot = current.find('.');
    std::string wanted(standard.substr(0, standard.find('.')));
    wanted +=
        dot == std::string_view::npos ? standard.substr(standard.find('.')) : current.substr(dot);
    if (wanted == current) return;
    WinSetPresParam(clientWindow, PP_FONTNAMESIZE, static_cast<ULONG>(wanted.size() + 1),
                    wanted.data());
}

void MainWindow::Command(USHORT id) {
    if (id > IdInputLine && id <= IdInputLine + DisplayModeCount)
        ModeButtonPressed(id - IdInputLine);
    else if (id == IdAbout)
        ShowAbout(startup.language);
    else if (id > IdButtonsMenu && id <= IdButtonsMenu + DisplayModeCount)
        ToggleRow(id - IdButtonsMenu);
}
