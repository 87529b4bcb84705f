// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file so that a crash or a kill never leaves half of it: the new
// contents go to a temporary file beside it, which is renamed over the old one
// once it is complete and on disk.

#include <string>
#include <string_view>
#include <sys/types.h>

// Called with the complete temporary file just before the rename; false
// abandons the write (tests use it to stand for a crash at that moment).
using BeforeRename = bool (*)(const char* temporaryPath);

// Writes contents to path (host bytes). A new file gets mode (less the umask);
// an existing one keeps its mode. The temporary file is named
// path + ".tmp<pid>.<n>", locked (flock) while it is written, and removed
// again on failure. False when anything
// failed; path is then unchanged.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view contents,
                                       mode_t mode, BeforeRename beforeRename = nullptr);

// Removes the temporary files that saves of path killed before their rename
// left behind: only those of a process that is gone and that no process holds
// locked (a save still going on, even in another PID namespace), and never a
// file whose name only looks like one.
void RemoveStaleTemporaries(const std::string& path);
