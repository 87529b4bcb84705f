// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prf/prf.h"

#include "platform/os/atomic_file.h"
#include "platform/prf/prf_testing.h"
#include "platform/prf/profile_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/textfile.h"

using numora::prf::ProfileData;
using numora::prf::ProfileEntry;

struct PrfProfile {
    std::string path;
    ProfileData data;
    // Set when an existing file could not be read: saving would destroy it.
    bool readOnly = false;
};

namespace {

constexpr BOOL Yes = 1;
constexpr BOOL No = 0;

numora::prf::BeforeRenameHook beforeRenameHook = nullptr;

// Saves replace the link's target, not the link.
std::string ResolveLink(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) return resolved;
    // A link to a file not yet created: the first save creates the target.
    ssize_t n = readlink(path.c_str(), resolved, sizeof resolved - 1);
    if (n <= 0) return path;
    std::string target(resolved, static_cast<std::size_t>(n));
    if (target.front() == '/') return target;
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
}

// False when the file exists but cannot be read, or holds more than any
// profile this layer writes: either way it is not ours to overwrite.
bool ReadProfileFile(const std::string& path, std::string& text) {
    APIRET rc = ReadFileBytes(path, MaxProfileBytes, text);
    return rc == NO_ERROR || rc == ERROR_FILE_NOT_FOUND;
}

// Saves are written to "<profile>.tmp<pid>.<n>" and renamed over the profile;
// a process killed in between leaves its file behind. Such a file is removed
// only when its process is gone and no process holds the lock that every
// writer takes on its temporary file, so that a save still going on, even in
// another PID namespace, is never touched.
bool IsStaleTemporary(const std::string& dir, std::string_view name, std::string_view base) {
    if (!name.starts_with(base) || !name.substr(base.size()).starts_with(".tmp")) return false;
    std::string_view rest = name.substr(base.size() + 4);
    std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size()) return false;
    auto digits = [](std::string_view s) {
        return s.size() <= 9 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1))) return false;
    pid_t pid = static_cast<pid_t>(std::atol(std::string(rest.substr(0, dot)).c_str()));
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) return false;
    std::string path = dir + std::string(name);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool stale = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return stale;
}

void RemoveStaleTemporaries(const std::string& profilePath) {
    std::size_t slash = profilePath.rfind('/');
    std::string dir = slash == std::string::npos ? "./" : profilePath.substr(0, slash + 1);
    std::string base = profilePath.substr(slash == std::string::npos ? 0 : slash + 1);
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (IsStaleTemporary(dir, e->d_name, base)) unlink((dir + e->d_name).c_str());
    }
    closedir(d);
}

// The profile is always either the old or the new file. The temporary file
// (platform/os/atomic_file.h) is locked while it is written, which tells the
// clean-up above that its save is still going on.
bool SaveProfile(const PrfProfile& profile) {
    if (profile.readOnly) return false;
    return WriteFileAtomically(profile.path, FormatProfileText(profile.data), 0666,
                               beforeRenameHook);
}

// Applies a change and saves it; a failed save undoes the change, so that
// the profile in memory never claims what the file does not hold.
template <typename Change> BOOL ChangeAndSave(HINI hini, Change change) {
    if (!hini) return No;
    ProfileData before = hini->data;
    change(hini->data);
    if (SaveProfile(*hini)) return Yes;
    hini->data = std::move(before);
    return No;
}

const ProfileEntry* Lookup(HINI hini, PCSZ app, PCSZ key) {
    if (!hini || !app || !key) return nullptr;
    return hini->data.Find(app, key);
}

ULONG StoredSize(const ProfileEntry& entry) {
    return static_cast<ULONG>(entry.value.size() + (entry.isString ? 1 : 0));
}

} // namespace

void numora::prf::SetBeforeRenameHook(BeforeRenameHook hook) {
    beforeRenameHook = hook;
}

HINI PrfOpenProfile(HAB, PCSZ pszFileName) {
    if (!pszFileName || !*pszFileName) return nullptr;
    auto* profile = new PrfProfile;
    profile->path = ResolveLink(pszFileName);
    RemoveStaleTemporaries(profile->path);
    std::string text;
    if (ReadProfileFile(profile->path, text))
        profile->data = numora::prf::ParseProfileText(text);
    else
        profile->readOnly = true;
    return profile;
}

BOOL PrfCloseProfile(HINI hini) {
    if (!hini) return No;
    delete hini;
    return Yes;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax) {
    if (!pBuffer || cchBufferMax == 0) return 0;
    char* out = static_cast<char*>(pBuffer);
    std::string_view text;
    const ProfileEntry* entry = Lookup(hini, pszApp, pszKey);
    if (entry) {
        text = entry->value;
        // Data read as a string ends at its first NUL.
        text = text.substr(0, text.find('\0'));
    } else if (pszDefault) {
        text = pszDefault;
    } else {
        out[0] = '\0';
        return 0;
    }
    std::size_t n = std::min<std::size_t>(text.size(), cchBufferMax - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<ULONG>(n + 1);
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferMax) {
    if (!pulBufferMax) return No;
    const ProfileEntry* entry = Lookup(hini, pszApp, pszKey);
    if (!entry) {
        *pulBufferMax = 0;
        return No;
    }
    ULONG stored = StoredSize(*entry);
    ULONG room = pBuffer ? *pulBufferMax : 0;
    ULONG copied = std::min(stored, room);
    if (copied > 0) {
        // A string's NUL is the byte after its text.
        std::string bytes = entry->value;
        if (entry->isString) bytes += '\0';
        std::memcpy(pBuffer, bytes.data(), copied);
    }
    *pulBufferMax = copied;
    return stored <= room ? Yes : No;
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
    if (!pulReqLen) return No;
    const ProfileEntry* entry = Lookup(hini, pszApp, pszKey);
    *pulReqLen = entry ? StoredSize(*entry) : 0;
    return entry ? Yes : No;
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
    if (!pszApp || !*pszApp || (pszKey && !*pszKey)) return No;
    return ChangeAndSave(hini, [&](ProfileData& data) {
        if (!pszKey)
            data.EraseApplication(pszApp);
        else if (!pszData)
            data.EraseKey(pszApp, pszKey);
        else
            data.Set(pszApp, pszKey, pszData, true);
    });
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData, ULONG cchDataLen) {
    if (!pszApp || !*pszApp || (pszKey && !*pszKey)) return No;
    return ChangeAndSave(hini, [&](ProfileData& data) {
        if (!pszKey)
            data.EraseApplication(pszApp);
        else if (!pData)
            data.EraseKey(pszApp, pszKey);
        else
            data.Set(pszApp, pszKey, std::string(static_cast<const char*>(pData), cchDataLen),
                     false);
    });
}
