// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history's text form, shared by the window and numora-cli's live mode:
// one expression per line, oldest first, in the host's bytes (UTF-8 on a
// UTF-8 desktop), each line once, at most HistoryLimit lines. Kept apart from
// the file handling so that a fuzzer or a test can feed it any bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t HistoryLimit = 1000;
// The longest entry: an expression is at most 254 characters, of up to four
// bytes each. A longer line cannot be evaluated whole and is not kept.
inline constexpr std::size_t HistoryEntryMaxBytes = 254 * 4;
// The largest history file read; a larger one is not one that Numora wrote.
inline constexpr std::size_t HistoryMaxBytes = 1 << 20;
static_assert(HistoryLimit * (HistoryEntryMaxBytes + 1) <= HistoryMaxBytes,
              "a full history must fit the cap, or it could not be read back");

// Adds line as the newest entry: an equal older entry leaves its place, the
// oldest entries beyond HistoryLimit go. Empty lines, lines with a line break
// (pasted) or a NUL, and lines longer than HistoryEntryMaxBytes are not kept.
void AddHistoryEntry(std::vector<std::string>& entries, std::string_view line);

// The entries of a history file's text, as AddHistoryEntry would have left them.
std::vector<std::string> ParseHistory(std::string_view text);
std::string FormatHistory(const std::vector<std::string>& entries);

// The text to save: the file's text as it is now, with the lines one session
// added since, oldest first, added to it.
std::string MergeHistory(std::string_view current, const std::vector<std::string>& added);

// Whether text is a history as Numora writes it: no NUL, no CR but at a line's
// end, no line twice, at most HistoryLimit lines (control characters are kept: they are what the
// user entered). A file a symbolic link points to is replaced only when it
// reads as one.
bool ReadsAsHistory(std::string_view text);
