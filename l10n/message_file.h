// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message catalogue: 18 texts read once at start from the language's
// "numora.msg", with the settings derived from them.
//
// The file's format is l10n/key_file.h's.
//
// Start-up of a front end (see l10n/language_dir.h for the lookup):
//     std::string exeDir, exeName, languageDir;
//     QueryExeDirAndName(exeDir, exeName);
//     if (!FindLanguageDir(exeDir, ReadLangEnv(), MessageFileName, languageDir))
//         fail with LanguageDirNotFound;
//     LanguageSettings language = LoadMessageFile(languageDir,
//         argc > 1 ? argv[1] : nullptr, [](std::string_view text) { show or print text; });
// The front end keeps that value and hands it down: language.national to
// Evaluate, language.overflowText to FormatResults, the texts and clipboard
// forms to whatever shows them.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/evaluator.h"
#include "engine/short_string.h"
#include "numfmt/result_format.h"

enum class MessageKey : int {
    MissingLeftBracket,
    MissingRightBracket,
    WrongText,
    NoOperand,
    MissingOperation,
    WrongComma,
    MsgError,
    MsgOverflow,
    AboutTitle,
    AboutText,
    AboutText2,
    Help,
    Buttons,
    HelpNotFound,
    MultR,
    ClipForm,
    Title,
    Translator,
};

struct MessageKeyRow {
    MessageKey index;
    std::string_view key;         // as the file writes it; matched in any case
    std::string_view defaultText; // kept when the file leaves the key out
};

// One row per catalogue text, in catalogue order.
inline constexpr MessageKeyRow MessageKeys[] = {
    {MessageKey::MissingLeftBracket, "MissingLeftBracket", "MissingLeftBracket"},
    {MessageKey::MissingRightBracket, "MissingRightBracket", "MissingRightBracket"},
    {MessageKey::WrongText, "WrongText", "WrongText"},
    {MessageKey::NoOperand, "NoOperand", "NoOperand"},
    {MessageKey::MissingOperation, "MissingOperation", "MissingOperation"},
    {MessageKey::WrongComma, "WrongComma", "WrongComma"},
    {MessageKey::MsgError, "MsgError", "MsgError"},
    {MessageKey::MsgOverflow, "MsgOverflow", "MsgOverflow"},
    {MessageKey::AboutTitle, "AboutTitle", "AboutTitle"},
    {MessageKey::AboutText, "AboutText", "AboutText"},
    {MessageKey::AboutText2, "AboutText2", "AboutText2"},
    {MessageKey::Help, "Help", "Help"},
    {MessageKey::Buttons, "Buttons", "Buttons"},
    {MessageKey::HelpNotFound, "HelpNotFound", "HelpNotFound"},
    {MessageKey::MultR, "MultR", "MultR"},
    {MessageKey::ClipForm, "ClipForm", "0x* 0*b 0*o"},
    {MessageKey::Title, "Title", "Title"},
    {MessageKey::Translator, "Translator", "Translator"},
};

inline constexpr int MessageCount = static_cast<int>(std::size(MessageKeys));

constexpr bool MessageKeysInOrder() {
    for (int i = 0; i < MessageCount; ++i)
        if (static_cast<int>(MessageKeys[i].index) != i || MessageKeys[i].key.size() > 40)
            return false;
    return true;
}
static_assert(MessageCount == 18 && MessageKeysInOrder());
// An engine error index selects its message directly.
static_assert(static_cast<int>(MessageKey::MissingLeftBracket) == ErrorKey::MissingLeftBracket &&
              static_cast<int>(MessageKey::WrongComma) == ErrorKey::WrongComma &&
              static_cast<int>(MessageKey::MsgError) == ErrorKey::MsgError &&
              static_cast<int>(MessageKey::MsgOverflow) == ErrorKey::MsgOverflow);

// The default ClipForm has one word for each row that takes one.
constexpr bool DefaultClipFormFitsTheRows() {
    std::string_view form = MessageKeys[static_cast<int>(MessageKey::ClipForm)].defaultText;
    int words = 0;
    for (std::size_t i = 0; i < form.size(); ++i)
        if (form[i] != ' ' && (i == 0 || form[i - 1] == ' ')) ++words;
    for (const ResultRow& row : ResultRows)
        if (row.clipForm) --words;
    return words == 0;
}
static_assert(DefaultClipFormFitsTheRows());

// Appended to AboutText after a carriage return.
inline constexpr std::string_view VersionLine = "Version 1.00 RC4";

// Clipboard decorations are at most this many characters each.
inline constexpr std::size_t ClipDecorationLimit = 7;

// Everything the message file configures, with the code page's case mapping.
struct LanguageSettings {
    // Code-page texts indexed 0..17 (messageCatalogue[errorIndex] is an error's
    // message); c_str() gives the zero-terminated form.
    std::array<ShortString, MessageCount> messageCatalogue;
    // Clipboard decorations, indexed by DisplayMode: the result rows' built-in
    // ones, replaced by ClipForm's words for the rows that take one.
    ShortString clipPrefix[DisplayModeCount + 1];
    ShortString clipSuffix[DisplayModeCount + 1];
    // The national upper-case mapping and the local multipliers (from MultR).
    Engine::Locale national;
    // The integer rows' text beyond the 32-bit range (the MsgOverflow text).
    ShortString overflowText;
    // The first argument given to LoadMessageFile was "/V" in any case.
    bool reportFileErrors = false;

    const ShortString& Text(MessageKey key) const {
        return messageCatalogue[static_cast<int>(key)];
    }
};

// A result text as a mode's copy gives it: between the mode's prefix and
// suffix (cut to 255 characters). The window's buttons and the terminal's copy
// keys both use it.
ShortString ClipboardForm(const LanguageSettings& language, int mode, const ShortString& text);

// Receives each bad-line report, "Error in Language file, line N" (ASCII): the
// window shows it in a message box, the terminal prints it.
using MessageReport = std::function<void(std::string_view text)>;
inline constexpr std::string_view BadLineText = "Error in Language file, line ";
// The start of the translators' check's warning about a control character in a
// text: "Warning in Language file, line N: control character ^@ in the text".
inline constexpr std::string_view ControlWarningText = "Warning in Language file, line ";

// The catalogue from languageDir + "numora.msg" (languageDir ends in "/", as
// FindLanguageDir leaves it) with the settings derived from it, starting from
// the defaults; never fails. The case mapping is the current code page's. Bad
// lines go to report only when firstArgument is "/V" in any letter case.
[[nodiscard]] LanguageSettings LoadMessageFile(const std::string& languageDir,
                                               const char* firstArgument = nullptr,
                                               const MessageReport& report = {});

// The catalogue of the English message file that the program carries within
// itself, for a copy of the program that has no language folder beside it.
[[nodiscard]] LanguageSettings EnglishMessages();

// How the translators' check went.
struct MessageFileCheck {
    enum Outcome { Read, Unreadable, TooLarge } outcome = Unreadable;
    int badLines = 0; // when Read
    int warnings = 0; // good lines whose text holds a control character (NUL too)
};

// For translators: reads the file at path as a message file, reports every bad
// line to report and touches no catalogue state. A file named "window.msg" (in
// any letter case) is checked against the window layer's keys
// (l10n/window_texts.h), one named "search.msg" against the desktop search's
// (l10n/search_texts.h), "functions.msg" against the function list's
// (l10n/function_texts.h), any other against the catalogue's. The number of bad
// lines, or why the file was not read (a file past MaxKeyFileBytes is not read).
// A good line whose text holds a control character is reported as a warning.
[[nodiscard]] MessageFileCheck CheckMessageFile(const std::string& path,
                                                const MessageReport& report);
