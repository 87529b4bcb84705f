// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of the user's that several processes keep up to date at once (the
// settings, the history of both front ends). It is read whole; an update
// takes the lock of the file's folder, reads the file again, merges its own
// change into what is there now and replaces the file atomically
// (atomic_file.h), so that what another process wrote meanwhile is kept. A
// file that could not be read is never replaced, and a symbolic link is
// followed only under the rule of owned_path.h.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/os/atomic_file.h"
#include "platform/os/owned_path.h"

class SharedFile {
  public:
    // path as the user's folders name it (host bytes); a file holding more
    // than maxBytes is not one of ours; a new file gets mode (less the umask).
    // Resolves a link and removes what killed saves left behind.
    SharedFile(const std::string& path, std::size_t maxBytes, ContentCheck readsAsOurs,
               mode_t mode);

    // The file's bytes into bytes (empty when there is no file). False when it
    // is there but may not be read; Refusal() then says why, and every update
    // is refused from now on.
    [[nodiscard]] bool Read(std::string& bytes);

    // Gives the file's bytes as they are now (empty when there is none) to
    // merge and replaces the file with what it answers, all under the lock.
    // False when nothing was written: refused (see Refusal), another process
    // held the lock for too long, or the write failed (the file is then as it
    // was).
    using Merge = std::function<std::string(std::string_view current)>;
    [[nodiscard]] bool Update(const Merge& merge, BeforeRename beforeRename = nullptr);

    // Why the file is neither read nor replaced; None while it may be.
    FileRefusal Refusal() const { return refusal_; }
    // The file that is read and replaced (a link's target).
    const std::string& Path() const { return path_; }

  private:
    bool ReadNow(std::string& bytes);

    std::string path_;
    std::size_t maxBytes_;
    mode_t mode_;
    FileRefusal refusal_ = FileRefusal::None;
};
