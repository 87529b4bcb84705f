// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history file that the window and numora-cli's live mode share: one
// reader and writer for both. Each added line is saved at once, merged under
// the lock into the file as it is then (shared_file.h), so that sessions
// running side by side lose none of each other's lines. A file that cannot be
// read, is no regular file, or is a link the rule refuses is never written:
// the session then runs without saving and can say why.

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/history_text.h"
#include "platform/os/shared_file.h"

// $XDG_STATE_HOME/numora/history (~/.local/state/numora/history); empty when
// there is no home folder.
std::string HistoryPath();

class HistoryFile {
  public:
    // An empty path: no history file, nothing read or saved.
    explicit HistoryFile(const std::string& path);

    // The entries on disk, oldest first; none when there is no file or it may
    // not be read (Problem then says why).
    std::vector<std::string> Load();

    // Saves line as the newest entry. False when it was not saved: the file
    // may not be written (see Problem), or the write failed; the line is then
    // kept and saved with the next one that can be.
    [[nodiscard]] bool Add(std::string_view line, BeforeRename beforeRename = nullptr);

    // Why nothing is saved, as a sentence ("The history is not saved: PATH
    // cannot be read"); empty while saving is possible.
    std::string Problem() const;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    SharedFile file_;
    std::vector<std::string> unsaved_;
};
