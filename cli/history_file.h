// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Live mode's history between runs: one expression per line, oldest first, as
// the terminal gave it, each line once, the newest HistoryLimit kept.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t HistoryLimit = 1000;

// $XDG_STATE_HOME/numora/history (~/.local/state/numora/history); empty when
// there is no home folder.
std::string HistoryPath();

// Adds line as the newest entry: an equal older entry leaves its place, the
// oldest entries beyond HistoryLimit go. Empty lines, and lines with a line
// break (pasted), are not kept.
void AddToHistory(std::vector<std::string>& lines, std::string_view line);

// The entries of a history file's text, as AddToHistory would have left them.
std::vector<std::string> ParseHistory(std::string_view text);

class HistoryFile {
  public:
    explicit HistoryFile(std::string path) : path_(std::move(path)) {}

    // The entries on disk; none when the file is missing or unreadable.
    std::vector<std::string> Load() const;
    // Adds line to the file: read again first, so that what another session
    // added meanwhile stays, then replaced as a whole. False when the file
    // (or its folder) could not be written.
    [[nodiscard]] bool Add(std::string_view line) const;

  private:
    std::string path_;
};
