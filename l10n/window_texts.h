// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the window layer shows on its own behalf: the system menu, the
// message-box buttons, the font dialog's title, the help window, the input
// line's context menu, the names a screen reader announces for the frame's
// buttons, and the About box's maker line. English is built in; a language
// folder's "window.msg" (the format of l10n/key_file.h, found by the same
// lookup as "numora.msg") replaces any of them.
//
// Start-up hands the loaded texts to the layer (platform/pm/layer_texts.h):
//     std::string dir;
//     if (FindLanguageDir(exeDir, lang, WindowTextFileName, dir))
//         SetLayerTexts(LoadWindowTexts(dir, report), LanguageCodeOf(dir));

#include <array>
#include <functional>
#include <string>
#include <string_view>

inline constexpr std::string_view WindowTextFileName = "window.msg";

enum class WindowText : int {
    SysRestore,
    SysMove,
    SysSize,
    SysMinimize,
    SysFont,
    SysClose,
    BoxOk,
    BoxCancel,
    BoxYes,
    BoxNo,
    BoxRetry,
    BoxAbort,
    BoxIgnore,
    BoxEnter,
    FontTitle,
    HelpTitle,
    EditUndo,
    EditRedo,
    EditCut,
    EditCopy,
    EditPaste,
    EditDelete,
    EditSelectAll,
    NameSystemMenu,
    NameMinimize,
    NameDropDown,
    NameList,
    NameHelpText,
    MakerLine,
    UnexpectedError,
};

struct WindowTextRow {
    WindowText id;
    std::string_view key;     // as the file writes it; matched in any case
    std::string_view english; // built in; "~" marks a mnemonic
};

// One row per text, in the order of WindowText.
inline constexpr WindowTextRow WindowTexts[] = {
    {WindowText::SysRestore, "SysRestore", "~Restore"},
    {WindowText::SysMove, "SysMove", "~Move"},
    {WindowText::SysSize, "SysSize", "~Size"},
    {WindowText::SysMinimize, "SysMinimize", "Mi~nimize"},
    {WindowText::SysFont, "SysFont", "~Font..."},
    {WindowText::SysClose, "SysClose", "~Close"},
    {WindowText::BoxOk, "BoxOk", "OK"},
    {WindowText::BoxCancel, "BoxCancel", "Cancel"},
    {WindowText::BoxYes, "BoxYes", "~Yes"},
    {WindowText::BoxNo, "BoxNo", "~No"},
    {WindowText::BoxRetry, "BoxRetry", "~Retry"},
    {WindowText::BoxAbort, "BoxAbort", "~Abort"},
    {WindowText::BoxIgnore, "BoxIgnore", "~Ignore"},
    {WindowText::BoxEnter, "BoxEnter", "~Enter"},
    {WindowText::FontTitle, "FontTitle", "Font"},
    {WindowText::HelpTitle, "HelpTitle", "Help"},
    {WindowText::EditUndo, "EditUndo", "~Undo"},
    {WindowText::EditRedo, "EditRedo", "~Redo"},
    {WindowText::EditCut, "EditCut", "Cu~t"},
    {WindowText::EditCopy, "EditCopy", "~Copy"},
    {WindowText::EditPaste, "EditPaste", "~Paste"},
    {WindowText::EditDelete, "EditDelete", "~Delete"},
    {WindowText::EditSelectAll, "EditSelectAll", "Select ~All"},
    {WindowText::NameSystemMenu, "NameSystemMenu", "System menu"},
    {WindowText::NameMinimize, "NameMinimize", "Minimize"},
    {WindowText::NameDropDown, "NameDropDown", "Show earlier entries"},
    {WindowText::NameList, "NameList", "Earlier entries"},
    {WindowText::NameHelpText, "NameHelpText", "Help text"},
    {WindowText::MakerLine, "MakerLine", "Made by the Numora developers"},
    {WindowText::UnexpectedError, "UnexpectedError", "Unexpected error"},
};

inline constexpr int WindowTextCount = static_cast<int>(std::size(WindowTexts));

constexpr bool WindowTextsInOrder() {
    for (int i = 0; i < WindowTextCount; ++i)
        if (static_cast<int>(WindowTexts[i].id) != i || WindowTexts[i].key.empty() ||
            WindowTexts[i].english.empty())
            return false;
    return true;
}
static_assert(WindowTextsInOrder());
static_assert(static_cast<int>(WindowText::UnexpectedError) == WindowTextCount - 1);

// The keys alone, for the file reader.
extern const std::array<std::string_view, WindowTextCount> WindowTextKeys;

// Code-page texts indexed by WindowText.
using WindowTextSet = std::array<std::string, WindowTextCount>;

// The built-in English texts.
WindowTextSet EnglishWindowTexts();

// English, then whatever languageDir + "window.msg" sets (languageDir ends in
// "/"); never fails. Each bad line's "Error in Language file, line N" goes to
// report when it is set.
WindowTextSet LoadWindowTexts(const std::string& languageDir,
                              const std::function<void(std::string_view text)>& report = {});

// The language code a folder found by FindLanguageDir stands for: its last
// name ("lang/de_DE/" gives "de_DE").
std::string LanguageCodeOf(std::string_view languageDir);
