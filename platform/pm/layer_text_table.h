// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window layer's own texts: their ids, the keys a language file names
// them by and the built-in English. The layer owns them; the loader of a
// language's texts (l10n/window_texts.h) and numora-cli's check of such a file
// read this table, so it stays free of host types and links nothing.

#include <array>
#include <iterator>
#include <string>
#include <string_view>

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
    HelpFind,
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
    NameInputLine,
    NameFindNext,
    NameFindPrevious,
    MakerLine,
    ProgramHelpTitle,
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
    {WindowText::HelpFind, "HelpFind", "Find"},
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
    {WindowText::NameInputLine, "NameInputLine", "Expression"},
    {WindowText::NameFindNext, "NameFindNext", "Find next"},
    {WindowText::NameFindPrevious, "NameFindPrevious", "Find previous"},
    {WindowText::MakerLine, "MakerLine", "Made by the Numora developers"},
    {WindowText::ProgramHelpTitle, "ProgramHelpTitle", "Numora Help"},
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

// Code-page texts indexed by WindowText.
using WindowTextSet = std::array<std::string, WindowTextCount>;
