// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input line's history: the expressions the user used (Enter, a copy by a
// button or Alt+letter, opening the list), kept in the history file that
// numora-cli's live mode shares (platform/os/history_file.h), and the walk
// through them with Up (older) and Down (newer), which keeps the line being
// typed and brings it back past the newest entry. This part knows no window:
// MainWindow shows the newest entries in the input line's list and hands the
// keys and the text changes over.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/history_file.h"

// The entries the input line's list shows, newest first.
inline constexpr int HistoryListLimit = 12;

class InputHistory {
  public:
    // path: the history file (empty: none; nothing is read or saved).
    explicit InputHistory(const std::string& path);

    // Reads the file. Answers a line for standard error when the file is left
    // alone (it could not be read, or is a link that may not be followed), else
    // an empty text.
    std::string Load();

    // A used expression (code-page text) becomes the newest entry, moved there
    // if it was one already, and is saved at once; the walk ends. Answers a
    // line for standard error the first time a save fails, else an empty text.
    std::string Use(std::string_view text);

    // Up and Down: the text the input line shows next, given what it shows
    // now; none when there is no step to take (no older entry, or not walking).
    std::optional<std::string> Older(std::string_view shown);
    std::optional<std::string> Newer();

    // Every change of the input line's text: one that no step made (typing,
    // pasting, a pick from the list, Ctrl+Z) ends the walk, and the text
    // becomes the line being typed.
    void TextChanged(std::string_view text);

    // Oldest first, in the code page.
    const std::vector<std::string>& Entries() const { return entries_; }
    bool Walking() const { return step_ > 0; }

  private:
    std::string ShownEntry() const { return entries_[entries_.size() - step_]; }

    HistoryFile file_;
    std::vector<std::string> entries_;
    std::string typed_;    // the line being typed when the walk began
    std::size_t step_ = 0; // 0: not walking; n: the n-th newest entry is shown
    bool saveReported_ = false;
};
