#include "l10n/message_file.h"

#include <algorithm>
#include <vector>

#include "l10n/language_dir.h"
#include "l10n/upper_case.h"
#include "numfmt/number_reader.h"
#include "platform/os/textfile.h"

std::array<ShortString, MessageCount> MessageCatalogue;
ShortString ClipPrefix[Oct + 1];
ShortString ClipSuffix[Oct + 1];
bool ReportFileErrors = false;

namespace {

constexpr std::size_t LineLimit = 255;
constexpr char CtrlZ = 26;

bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

// Words separated by runs of blanks.
std::vector<std::string_view> Words(std::string_view s) {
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

// Splits text into lines and hands each (cut at 255 characters) to line with
// its number from 1.
template <class LineHandler> void ForEachLine(std::string_view text, LineHandler line) {
    if (std::size_t eof = text.find(CtrlZ); eof != std::string_view::npos)
        text = text.substr(0, eof);
    int number = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        line(text.substr(i, std::min(end - i, LineLimit)), ++number);
        i = end;
        if (i < text.size()) // the line end: CR LF, LF or CR
            i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    }
}

struct ParsedLine {
    int index = -1; // catalogue index; -1 for a bad line
    std::string_view value;
    bool empty = false; // empty or comment only: skipped, not bad
};

ParsedLine ParseLine(std::string_view line, const ShortString (&upperKeys)[MessageCount]) {
    ParsedLine result;
    if (std::size_t comment = line.find("//"); comment != std::string_view::npos)
        line = line.substr(0, comment);
    line = Trim(line);
    if (line.empty()) {
        result.empty = true;
        return result;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return result;
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.empty()) return result;
    ShortString key = UpperCaseText(Trim(line.substr(0, eq)));
    for (int i = 0; i < MessageCount; ++i) {
        if (key == upperKeys[i]) {
            result.index = i;
            result.value = value;
            break;
        }
    }
    return result;
}

// Reads the file at path line by line; good lines go to store, bad ones to bad.
// NO_ERROR, or the error of a file that is not read at all.
template <class Store, class Bad>
APIRET ProcessFile(const std::string& path, Store store, Bad bad) {
    std::string text;
    if (APIRET rc = ReadTextFile(path, MaxMessageFileBytes, text); rc != NO_ERROR) return rc;
    ShortString upperKeys[MessageCount];
    for (int i = 0; i < MessageCount; ++i)
        upperKeys[i] = UpperCaseText(MessageKeys[i].key);
    ForEachLine(text, [&](std::string_view line, int number) {
        ParsedLine parsed = ParseLine(line, upperKeys);
        if (parsed.empty) return;
        if (parsed.index < 0)
            bad(number);
        else
            store(parsed.index, parsed.value);
    });
    return NO_ERROR;
}

void Report(const MessageReport& report, int line) {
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
        letters += ' ';
        letters += word;
        if (word.size() < 2) letters.append(2 - word.size(), ' ');
    }
    return letters.size() == 39 ? ShortString(letters) : ShortString();
}

void ClipDecorationsFrom(std::string_view clipForm) {
    std::vector<std::string_view> words = Words(clipForm);
    for (int n = 1; n <= 3 && n <= static_cast<int>(words.size()); ++n) {
        std::string_view word = words[n - 1];
        std::size_t star = word.find('*');
        if (star == std::string_view::npos) continue;
        ClipPrefix[n + 1] = word.substr(0, std::min(star, ClipDecorationLimit));
        ClipSuffix[n + 1] = word.substr(star + 1, ClipDecorationLimit);
    }
}

void ResetDerivedSettings() {
    for (int m = Dec; m <= Oct; ++m)
        ClipPrefix[m].clear(), ClipSuffix[m].clear();
    ClipPrefix[Hex] = "0x";
    ClipSuffix[Bin] = "b";
    ClipSuffix[Oct] = "o";
    LocalMultiplierLetters.clear();
}

} // namespace

void LoadMessageFile(const std::string& languageDir, const char* firstArgument,
                     const MessageReport& report) {
    InitUpperCaseTable();
    for (int i = 0; i < MessageCount; ++i)
        MessageCatalogue[i] = MessageKeys[i].defaultText;
    ResetDerivedSettings();
    ReportFileErrors = firstArgument && UpperCaseText(firstArgument) == std::string_view("/V");

    // A file that cannot be read, or is too large to be one, leaves the defaults.
    (void)ProcessFile(
        languageDir + std::string(MessageFileName),
        [](int index, std::string_view value) { MessageCatalogue[index] = value; },
        [&](int line) {
            if (ReportFileErrors) Report(report, line);
        });

    LocalMultiplierLetters = MultiplierLettersFrom(MessageText(MessageKey::MultR));
    ShortString about = MessageText(MessageKey::AboutText);
    about.push_back('\r');
    about.append(VersionLine);
    MessageCatalogue[static_cast<int>(MessageKey::AboutText)] = about;
    ClipDecorationsFrom(MessageText(MessageKey::ClipForm));
    OverflowText = MessageText(MessageKey::MsgOverflow);
}

MessageFileCheck CheckMessageFile(const std::string& path, const MessageReport& report) {
    MessageFileCheck check;
    APIRET rc = ProcessFile(
        path, [](int, std::string_view) {},
        [&](int line) {
            ++check.badLines;
            Report(report, line);
        });
    check.outcome = rc == NO_ERROR               ? MessageFileCheck::Read
                    : rc == ERROR_FILE_TOO_LARGE ? MessageFileCheck::TooLarge
                                                 : MessageFileCheck::Unreadable;
    return check;
}
