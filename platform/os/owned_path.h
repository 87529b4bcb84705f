// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which file a save of the user's own data (the settings, the history) may
// replace. Dotfile managers keep such files as symbolic links, so a link is
// written through, its target replaced, but only when every link on the way,
// the folder holding each, the target and the target's folder belong to the
// user running the program, and the target is empty or reads as the kind of
// file expected. Otherwise the file is neither read nor written: a link
// planted in someone else's folder must never make the program overwrite a
// file of theirs. For the same reason a file that is no link is replaced only
// when it, and the folder holding it, are the user's, and no folder on the way
// to either file is a link of another user's (the system's own, root's, are
// trusted: /home is one on some systems).

#include <cstddef>
#include <string>
#include <string_view>

// Why a file is not read or replaced; None when it may be.
enum class FileRefusal : unsigned char {
    None,
    Unreadable,
    TooLarge,
    NotRegular,
    LinkNotOwned,
    LinkFolderNotOwned,
    TargetNotOwned,
    TargetFolderNotOwned,
    TargetNotOurs,
    LinkChainTooLong,
    FileNotOwned,
    FolderNotOwned,
    FolderLinkNotOwned,
};

struct FileRefusalRow {
    FileRefusal refusal;
    const char* text; // follows the file's path in a message
};

// One row per refusal, in the enumeration's order.
inline constexpr FileRefusalRow FileRefusalTable[] = {
    {FileRefusal::None, ""},
    {FileRefusal::Unreadable, "cannot be read"},
    {FileRefusal::TooLarge, "is larger than any file Numora writes"},
    {FileRefusal::NotRegular, "is not a regular file"},
    {FileRefusal::LinkNotOwned, "is a symbolic link owned by another user"},
    {FileRefusal::LinkFolderNotOwned, "is a symbolic link in a folder owned by another user"},
    {FileRefusal::TargetNotOwned, "links to a file owned by another user"},
    {FileRefusal::TargetFolderNotOwned, "links into a folder owned by another user"},
    {FileRefusal::TargetNotOurs, "links to a file that is not one of Numora's"},
    {FileRefusal::LinkChainTooLong, "is a chain of symbolic links too long to follow"},
    {FileRefusal::FileNotOwned, "belongs to another user"},
    {FileRefusal::FolderNotOwned, "is in a folder owned by another user"},
    {FileRefusal::FolderLinkNotOwned, "lies behind a symbolic link of another user"},
};

constexpr bool FileRefusalTableInOrder() {
    for (std::size_t i = 0; i < std::size(FileRefusalTable); ++i)
        if (static_cast<std::size_t>(FileRefusalTable[i].refusal) != i) return false;
    return true;
}
static_assert(FileRefusalTableInOrder() &&
              FileRefusalTable[std::size(FileRefusalTable) - 1].refusal ==
                  FileRefusal::FolderLinkNotOwned);

inline const char* FileRefusalText(FileRefusal refusal) {
    return FileRefusalTable[static_cast<std::size_t>(refusal)].text;
}

// Whether a file's bytes read as the kind of file the caller keeps.
using ContentCheck = bool (*)(std::string_view bytes);

struct OwnedPath {
    std::string path; // the file to read and replace: path itself, or the link's target
    FileRefusal refusal = FileRefusal::None;
};

// Follows path when it is a symbolic link, under the rule above; a target
// holding more than maxBytes does not read as ours. A path that is no link
// comes back as it is when the rule allows (whatever is there is the reader's
// to judge), and so does a link to a file not yet created in a folder of the
// user's. A folder not made yet counts as the user's: the save makes it.
OwnedPath ResolveOwnedPath(const std::string& path, std::size_t maxBytes, ContentCheck readsAsOurs);
