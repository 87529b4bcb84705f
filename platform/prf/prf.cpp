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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Larger files are not settings written by this layer; they read as empty.
constexpr off_t MaxProfileBytes = 4 * 1024 * 1024;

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

// False when the file exists but cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text) {
    // O_NONBLOCK: a named pipe in the profile's place must not stall the start
    // waiting for a writer (it is refused below); regular files ignore the flag.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    if (st.st_size > MaxProfileBytes) {
        close(fd);
        return true; // damaged: read as empty, and the next save replaces it
    }
    char chunk[4096];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            text.clear();
            return false;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(MaxProfileBytes)) {
            text.clear();
            break;
        }
    }
    close(fd);
    return true;
}

// The profile is always either the old or the new file (platform/os/atomic_file.h).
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
    std::string text;
    if (ReadWholeFile(profile->path, text))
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
