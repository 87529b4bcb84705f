// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/message_file.h"

#include <algorithm>
#include <vector>

#include "l10n/english_messages.h"
#include "l10n/function_texts.h"
#include "l10n/key_file.h"
#include "l10n/language_dir.h"
#include "l10n/search_texts.h"
#include "l10n/upper_case.h"
#include "l10n/window_texts.h"
#include "platform/os/textfile.h"

namespace {

// Builds the program's message texts and the settings that depend on them, and checks language
// files for translators. LoadMessageFile and EnglishMessages differ only in the source they pass
// to SettingsFrom, which fills in defaults, lets the source overwrite them, and then derives
// multiplier letters, clipboard decorations and the overflow text. CheckMessageFile goes its own
// way: it picks a key table by file name and counts problems without building settings. The key
// array keeps the order of MessageKeys, so an index from the parser is also a catalogue index.
constexpr auto CatalogueKeys = KeysOf(MessageKeys);

// Words separated by runs of blanks.
std::vector<std::string_view> Words(std::string_view s) {
    // The words are views into s, so its text must outlive the result. Only the space character
    // separates them; a tab stays part of a word.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (true) {
        i = s.find_first_not_of(' ', i);
        if (i == std::string_view::npos) break;
        std::size_t end = s.find(' ', i);
        if (end == std::string_view::npos) end = s.size();
        words.push_back(s.substr(i, end - i));
        i = end;
    }
    return words;
}

void Report(const MessageReport& report, int line) {
    // Calling an empty std::function would throw, and callers may leave the report out.
    if (!report) return;
    std::string text(BadLineText);
    text += std::to_string(line);
    report(text);
}

// 13 suffixes of one or two characters become the 39-character layout of the
// built-in multiplier letters; anything else gives no local suffixes.
ShortString MultiplierLettersFrom(std::string_view multR) {
    std::string letters;
    for (std::string_view word : Words(multR)) {
        // Each suffix takes three places, a blank and two characters, so "k" becomes " k " and 13
        // of them make 39.
        letters += ' ';
        letters += word;
        if (word.size() < 2) letters.append(2 - word.size(), ' ');
    }
    return letters.size() == 39 ? ShortString(letters) : ShortString();
}

// ClipForm's words go to the rows that take one, in table order; a word
// without "*", or a missing one, leaves its row's decoration as it was.
void ClipDecorationsFrom(std::string_view clipForm, LanguageSettings& settings) {
    std::vector<std::string_view> words = Words(clipForm);
    std::size_t next = 0;
    for (const ResultRow& row : ResultRows) {
        if (!row.clipForm) continue;
        if (next == words.size()) break;
        // The word is used up before its star is looked for, so a word without one still stands
        // for its row and the later words stay aligned.
        std::string_view word = words[next++];
        std::size_t star = word.find('*');
        if (star == std::string_view::npos) continue;
        // "0*b" has its star at 1, giving the prefix "0" and the suffix "b"; "0x*" gives "0x" and
        // an empty suffix, as substr may start at the very end.
        settings.clipPrefix[row.mode] = word.substr(0, std::min(star, ClipDecorationLimit));
        settings.clipSuffix[row.mode] = word.substr(star + 1, ClipDecorationLimit);
    }
}

using KeySource = std::function<void(const KeyValueSink& store, const BadLineSink& bad)>;

// The defaults, then what source hands on, then the settings derived from the texts.
LanguageSettings SettingsFrom(const KeySource& source, const char* firstArgument,
                              const MessageReport& report) {
    LanguageSettings settings;
    const Engine::UpperCaseMap upper = NationalUpperCaseMap();
    // Defaults go in before the source runs, so a key that the file leaves out keeps its text.
    for (int i = 0; i < MessageCount; ++i)
        settings.messageCatalogue[i] = MessageKeys[i].defaultText;
    for (const ResultRow& row : ResultRows) {
        settings.clipPrefix[row.mode] = row.clipPrefix;
        settings.clipSuffix[row.mode] = row.clipSuffix;
    }
    // Must be settled before source runs, because the bad-line handler reads it. A null
    // firstArgument leaves reporting off.
    settings.reportFileErrors =
        firstArgument && UpperCaseText(upper, firstArgument) == std::string_view("/V");

    source([&](int index, std::string_view value) { settings.messageCatalogue[index] = value; },
           [&](int line) {
               if (settings.reportFileErrors) Report(report, line);
           });

    settings.national.upperCase = upper;
    settings.national.localMultiplierLetters =
        MultiplierLettersFrom(settings.Text(MessageKey::MultR));
    // The version is added only now, since a text from the file replaces the whole entry and would
    // wipe out an earlier addition.
    ShortString& about = settings.messageCatalogue[static_cast<int>(MessageKey::AboutText)];
    about.push_back('\r');
    about.append(VersionLine);
    // Needs both the final ClipForm text and the built-in decorations set above, which remain
    // wherever a word is missing.
    ClipDecorationsFrom(settings.Text(MessageKey::ClipForm), settings);
    settings.overflowText = settings.Text(MessageKey::MsgOverflow);
    return settings;
}

} // namespace

LanguageSettings LoadMessageFile(const std::string& languageDir, const char* firstArgument,
                                 const MessageReport& report) {
    return SettingsFrom(
        [&](const KeyValueSink& store, const BadLineSink& bad) {
            // A missing file, or one too large to be a message file, leaves the built-in texts.
            (void)ReadKeyFile(languageDir + std::string(MessageFileName), CatalogueKeys, store,
                              bad);
        },
        firstArgument, report);
}

LanguageSettings EnglishMessages() {
    return SettingsFrom(
        [](const KeyValueSink& store, const BadLineSink& bad) {
            // The built-in text passes through the same parser as a file. With no first argument
            // and an empty report, bad lines in it are passed over silently.
            ParseKeyText(DecodeTextBytes(EnglishMessageFileText), CatalogueKeys, store, bad);
        },
        nullptr, {});
}

MessageFileCheck CheckMessageFile(const std::string& path, const MessageReport& report) {
    // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
    // the name.
    std::string_view name = std::string_view(path).substr(path.find_last_of("/\\") + 1);
    KeyList keys = CatalogueKeys;
    const Engine::UpperCaseMap upper = NationalUpperCaseMap();
    if (UpperCaseText(upper, name) == UpperCaseText(upper, WindowTextFileName))
        keys = WindowTextKeys;
    else if (UpperCaseText(upper, name) == UpperCaseText(upper, FunctionTextFileName))
        keys = FunctionTextKeys;
    else if (UpperCaseText(upper, name) == UpperCaseText(upper, SearchTextFileName))
        keys = SearchTextKeys;
    MessageFileCheck check;
    std::string text;
    APIRET rc = ReadTextFile(path, MaxKeyFileBytes, text);
    check.outcome = rc == NO_ERROR               ? MessageFileCheck::Read
                    : rc == ERROR_FILE_TOO_LARGE ? MessageFileCheck::TooLarge
                                                 : MessageFileCheck::Unreadable;
    // An unread file returns with both counts at 0, so the outcome must be looked at before the
    // counts.
    if (rc != NO_ERROR) return check;
    ForEachKeyLine(text, keys, [&](int line, int index, std::string_view value) {
        if (index < 0) {
            ++check.badLines;
            // Unlike loading, the check reports bad lines without asking for "/V".
            Report(report, line);
            return;
        }
        // A NUL cuts the text short wherever it is shown, and other control
        // characters show as boxes or drive the terminal: the line is read,
        // but the translator hears of it.
        auto control = std::find_if(value.begin(), value.end(), [](char c) {
            // The cast matters where char is signed: code-page letters from 0x80 up would be
            // negative and pass for control characters.
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        if (control == value.end()) return;
        // One warning per line, however many control characters it holds, and it is counted even
        // when there is no report to call.
        ++check.warnings;
        if (!report) return;
        auto c = static_cast<unsigned char>(*control);
        std::string text(ControlWarningText);
        text += std::to_string(line);
        text += ": control character ^";
        // Caret notation: a tab, 0x09, becomes 0x49 and shows as "^I", a NUL as "^@". Adding 0x40
        // to 0x7F would give no ASCII character, so it is shown as "^?".
        text += c == 0x7F ? '?' : static_cast<char>(c + 0x40);
        text += " in the text";
        report(text);
    });
    return check;
}

ShortString ClipboardForm(const LanguageSettings& language, int mode, const ShortString& text) {
    // mode indexes the arrays unchecked and must lie between 0 and DisplayModeCount. With the
    // prefix "0x" and no suffix, "FF" becomes "0xFF".
    if (language.clipPrefix[mode].empty() && language.clipSuffix[mode].empty()) return text;
    ShortString form = language.clipPrefix[mode];
    form.append(text);
    form.append(language.clipSuffix[mode]);
    return form;
}
