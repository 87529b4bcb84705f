// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/owned_path.h"

#include <cerrno>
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

// A folder that is not there yet is made by the save, as the user's.
bool FolderIsOwnOrMissing(const std::string& path) {
    struct stat st;
    if (stat(FolderOf(path).c_str(), &st) != 0) return errno == ENOENT;
    return st.st_uid == geteuid();
}

bool Trusted(uid_t owner) {
    return owner == geteuid() || owner == 0;
}

// Whether a folder on the way to file is a link that someone else could turn
// elsewhere: one owned by another user, or standing in another user's folder.
bool BehindForeignLink(const std::string& file) {
    const std::string folder = FolderOf(file);
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        struct stat st;
        if (!prefix.empty() && lstat(prefix.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            struct stat holder;
            if (!Trusted(st.st_uid) || stat(FolderOf(prefix).c_str(), &holder) != 0 ||
                !Trusted(holder.st_uid))
                return true;
        }
        if (slash == std::string::npos) return false;
    }
}

} // namespace

OwnedPath ResolveOwnedPath(const std::string& path, std::size_t maxBytes,
                           ContentCheck readsAsOurs) {
    if (BehindForeignLink(path)) return {path, FileRefusal::FolderLinkNotOwned};
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (!FolderIsOwnOrMissing(path)) return {path, FileRefusal::FolderNotOwned};
        return {path, FileRefusal::None};
    }
    if (!S_ISLNK(st.st_mode)) {
        if (st.st_uid != geteuid()) return {path, FileRefusal::FileNotOwned};
        if (!FolderIsOwn(path)) return {path, FileRefusal::FolderNotOwned};
        return {path, FileRefusal::None};
    }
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
    if (BehindForeignLink(at)) return {path, FileRefusal::FolderLinkNotOwned};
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
