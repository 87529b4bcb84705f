// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/owned_path.h"

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/textfile.h"

namespace {

// As many links as the kernel follows in one path.
constexpr int MaxLinks = 40;

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool FolderIsOwn(const std::string& path) {
    struct stat st;
    return stat(FolderOf(path).c_str(), &st) == 0 && st.st_uid == geteuid();
}

} // namespace

OwnedPath ResolveOwnedPath(const std::string& path, std::size_t maxBytes,
                           ContentCheck readsAsOurs) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {path, FileRefusal::None};
    // Each link on the way is checked, not only the first: a link of the
    // user's may point at one that someone else can change.
    std::string at = path;
    int links = 0;
    while (lstat(at.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (++links > MaxLinks) return {path, FileRefusal::LinkChainTooLong};
        if (st.st_uid != geteuid()) return {path, FileRefusal::LinkNotOwned};
        if (!FolderIsOwn(at)) return {path, FileRefusal::LinkFolderNotOwned};
        char target[PATH_MAX];
        ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
        if (n <= 0) return {path, FileRefusal::Unreadable};
        std::string next(target, static_cast<std::size_t>(n));
        at = next.front() == '/' ? next : FolderOf(at) + "/" + next;
    }
    if (!FolderIsOwn(at)) return {path, FileRefusal::TargetFolderNotOwned};
    // A link made before the first save: the save creates the target.
    if (lstat(at.c_str(), &st) != 0) return {at, FileRefusal::None};
    if (st.st_uid != geteuid()) return {path, FileRefusal::TargetNotOwned};
    if (!S_ISREG(st.st_mode)) return {path, FileRefusal::NotRegular};
    std::string bytes;
    APIRET rc = ReadFileBytes(at, maxBytes, bytes);
    if (rc == ERROR_FILE_TOO_LARGE) return {path, FileRefusal::TargetNotOurs};
    if (rc != NO_ERROR) return {path, FileRefusal::Unreadable};
    if (!bytes.empty() && !readsAsOurs(bytes)) return {path, FileRefusal::TargetNotOurs};
    return {at, FileRefusal::None};
}
