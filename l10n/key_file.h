// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text format of the language files ("numora.msg", "window.msg"): a
// translator edits them in any editor, nothing is compiled.
//
// Code-page text, read as platform/os/textfile.h says, one "key = value" per
// line: lines end at CR LF, LF or CR; Ctrl-Z ends the file; a line is cut at
// 255 characters; "//" starts a comment anywhere; codes 0 to 32 are trimmed
// from both ends of the line, the key and the value; keys match in any letter
// case; a later line for the same key wins. A line is bad when it has no "=",
// starts with "=", names no key of the file or has an empty value; bad lines
// change nothing and are numbered from 1 counting every line read.

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/os_types.h"

// The keys of one file, in the order of its table.
using KeyList = std::span<const std::string_view>;

// The key column of a table whose rows have a "key" member.
template <class Row, std::size_t N>
constexpr std::array<std::string_view, N> KeysOf(const Row (&rows)[N]) {
    std::array<std::string_view, N> keys{};
    for (std::size_t i = 0; i < N; ++i)
        keys[i] = rows[i].key;
    return keys;
}

// Receives a good line: the key's index in the KeyList and the trimmed value.
using KeyValueSink = std::function<void(int index, std::string_view value)>;
// Receives the number of a bad line.
using BadLineSink = std::function<void(int line)>;

// The largest language file read. A real one is a few kilobytes (a few dozen
// texts of at most 255 characters and their comments); the cap leaves room
// for any header a translator may add, a whole licence included, while a
// larger file is no language file and is treated as one that cannot be read.
inline constexpr std::size_t MaxKeyFileBytes = 64 * 1024;

// Every line that is not empty or a comment, with its number from 1: the key's
// index in keys and the trimmed value, or index -1 for a bad line.
using KeyLineSink = std::function<void(int line, int index, std::string_view value)>;
void ForEachKeyLine(std::string_view text, KeyList keys, const KeyLineSink& each);

// Hands on the good and bad lines of a language file's code-page text.
void ParseKeyText(std::string_view text, KeyList keys, const KeyValueSink& store,
                  const BadLineSink& bad);

// Reads the file at path, then parses it as ParseKeyText does. NO_ERROR; ERROR_FILE_TOO_LARGE for a
// file past MaxKeyFileBytes, ERROR_FILE_NOT_FOUND for any other that cannot be read (nothing is
// handed on then).
[[nodiscard]] APIRET ReadKeyFile(const std::string& path, KeyList keys, const KeyValueSink& store,
                                 const BadLineSink& bad);
