// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prf/prf.h"

#include "platform/os/shared_file.h"
#include "platform/prf/prf_testing.h"
#include "platform/prf/profile_text.h"

#include <algorithm>
#include <cstring>
#include <string>

using numora::prf::ProfileData;
using numora::prf::ProfileEntry;

struct PrfProfile {
    explicit PrfProfile(const char* fileName)
        : file(fileName, MaxProfileBytes, numora::prf::ReadsAsProfileText, 0666) {}
    SharedFile file;
    // The entries as last read or saved.
    ProfileData data;
};

namespace {

constexpr BOOL Yes = 1;
constexpr BOOL No = 0;

numora::prf::BeforeRenameHook beforeRenameHook = nullptr;

// Applies a change to the file as it is now, so that what another program
// wrote since it was read stays, and saves it; the profile in memory then
// holds what the file holds. A failed save changes nothing, so that the profile
// in memory never claims what the file does not hold.
template <typename Change> BOOL ChangeAndSave(HINI hini, Change change) {
    if (!hini) return No;
    ProfileData merged;
    bool saved = hini->file.Update(
        [&](std::string_view current) {
            merged = numora::prf::ParseProfileText(current);
            change(merged);
            return FormatProfileText(merged);
        },
        beforeRenameHook);
    if (!saved) return No;
    hini->data = std::move(merged);
    return Yes;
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
    auto* profile = new PrfProfile(pszFileName);
    std::string text;
    // A file that may not be read stays as it is: the writes are refused.
    if (profile->file.Read(text)) profile->data = numora::prf::ParseProfileText(text);
    return profile;
}

const char* PrfQueryProfileRefusal(HINI hini) {
    if (!hini || hini->file.Refusal() == FileRefusal::None) return nullptr;
    return FileRefusalText(hini->file.Refusal());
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
