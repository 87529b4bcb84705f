// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/key_file.h"

#include <algorithm>
#include <vector>

#include "engine/short_string.h"
#include "l10n/upper_case.h"
#include "platform/os/textfile.h"
#include "platform/os/trim.h"

namespace {

// Turns the "key = value" lines of a text into calls of the caller's sinks. ReadKeyFile loads the
// file and ParseKeyText parts good lines from bad ones, on top of ForEachKeyLine, which matches
// each line's key against the caller's list. Values are views into the text, so a sink must copy
// what it keeps.
constexpr std::size_t LineLimit = 255;
constexpr char CtrlZ = 26;

// Without the cast, bytes from 128 up would be negative where char is signed, and national letters
// would be trimmed.
bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view s) {
    return ::Trim(s, IsTrimmed);
}

// Splits text into lines and hands each (cut at 255 characters) to line with
// its number from 1.
template <class LineHandler> void ForEachLine(std::string_view text, LineHandler line) {
    // Ctrl-Z ends the text even in the middle of a line; what stands before it still counts.
    if (std::size_t eof = text.find(CtrlZ); eof != std::string_view::npos)
        text = text.substr(0, eof);
    int number = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        // The rest of a longer line is dropped, not read as another line, because i moves on to
        // the real end.
        line(text.substr(i, std::min(end - i, LineLimit)), ++number);
        i = end;
        if (i < text.size()) // the line end: CR LF, LF or CR
            i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    }
}

struct ParsedLine {
    int index = -1; // key index; -1 for a bad line
    std::string_view value;
    bool empty = false; // empty or comment only: skipped, not bad
};

ParsedLine ParseLine(std::string_view line, const Engine::UpperCaseMap& upper,
                     const std::vector<ShortString>& upperKeys) {
    ParsedLine result;
    // Cut before "=" is sought, so a value cannot hold "//": "A = x//y" gives "x".
    if (std::size_t comment = line.find("//"); comment != std::string_view::npos)
        line = line.substr(0, comment);
    line = Trim(line);
    if (line.empty()) {
        result.empty = true;
        return result;
    }
    std::size_t eq = line.find('=');
    // The first "=" divides the line: "A = b=c" has the value "b=c".
    if (eq == std::string_view::npos || eq == 0) return result;
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.empty()) return result;
    ShortString key = UpperCaseText(upper, Trim(line.substr(0, eq)));
    auto found = std::find(upperKeys.begin(), upperKeys.end(), key);
    // An unknown key keeps index -1 and so counts as a bad line.
    if (found != upperKeys.end()) {
        result.index = static_cast<int>(found - upperKeys.begin());
        result.value = value;
    }
    return result;
}

} // namespace

void ForEachKeyLine(std::string_view text, KeyList keys, const KeyLineSink& each) {
    // One map serves the list and the lines, so case does not matter.
    const Engine::UpperCaseMap upper = NationalUpperCaseMap();
    std::vector<ShortString> upperKeys;
    upperKeys.reserve(keys.size());
    for (std::string_view key : keys)
        upperKeys.push_back(UpperCaseText(upper, key));
    ForEachLine(text, [&](std::string_view line, int number) {
        ParsedLine parsed = ParseLine(line, upper, upperKeys);
        if (!parsed.empty) each(number, parsed.index, parsed.value);
    });
}

void ParseKeyText(std::string_view text, KeyList keys, const KeyValueSink& store,
                  const BadLineSink& bad) {
    ForEachKeyLine(text, keys, [&](int line, int index, std::string_view value) {
        if (index < 0) {
            if (bad) bad(line);
        } else if (store) {
            store(index, value);
        }
    });
}

APIRET ReadKeyFile(const std::string& path, KeyList keys, const KeyValueSink& store,
                   const BadLineSink& bad) {
    std::string text;
    // On a read error no sink is called.
    if (APIRET rc = ReadTextFile(path, MaxKeyFileBytes, text); rc != NO_ERROR) return rc;
    ParseKeyText(text, keys, store, bad);
    return NO_ERROR;
}
