// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/findfile.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Finds files by wildcard and hands them out in batches packed into the caller's buffer.
// DosFindFirst reads, filters and sorts all matches at once, so later batches come from that
// snapshot and not from the folder. Fill copies entries from the position kept in the search, both
// for the first batch and for those of DosFindNext. A handle is the address of the search itself,
// and it counts as open only while it is in the set that DosFindClose removes it from.
struct FindSearch {
    struct Entry {
        std::string name;
        ULONG size;
        ULONG attributes;
    };
    std::vector<Entry> entries; // in name order
    // Index of the first entry not yet handed out; Fill alone moves it.
    std::size_t next = 0;
};

namespace {

// "*" any run, "?" any one character, everything else itself. Brackets and
// backslashes carry no meaning, unlike the shell's patterns.
bool Matches(std::string_view pattern, std::string_view name) {
    // Keeps only the latest star to fall back on: starP is its place in the pattern, starN where
    // the name text after its run begins.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++, starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the star takes one more character and matching resumes behind it. For
            // "*ab" and "aab", the "b" fails at the second "a", so the star takes the first "a"
            // and "ab" then matches.
            p = starP + 1, n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match the empty
    // run.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The attribute word of an entry named name with the status st.
ULONG AttributesOf(std::string_view name, const struct stat& st) {
    ULONG attributes = S_ISDIR(st.st_mode) ? FILE_DIRECTORY : FILE_ARCHIVED;
    // The name must not be empty, as its first character is read; DosFindFirst skips an empty
    // pattern before it gets here.
    if (name[0] == '.') attributes |= FILE_HIDDEN;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_READONLY;
    return attributes;
}

bool Wanted(ULONG attributes, ULONG flAttribute) {
    // The high byte lists attributes an entry must have, the low byte those it may have. Only
    // hidden, system and directory shut an entry out when not allowed: a folder is dropped unless
    // the low byte has FILE_DIRECTORY, while a read-only file passes without FILE_READONLY.
    ULONG mustHave = (flAttribute >> 8) & 0x37;
    ULONG allowed = flAttribute & 0x37;
    constexpr ULONG Exclusive = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;
    return (attributes & mustHave) == mustHave && (attributes & Exclusive & ~allowed) == 0;
}

std::size_t EntrySize(std::size_t nameLength) {
    // Counts the terminating null, then rounds up so that the next record starts aligned; with an
    // alignment of 4, 30 bytes become 32.
    std::size_t size = offsetof(FILEFINDBUF3, achName) + nameLength + 1;
    constexpr std::size_t Align = alignof(FILEFINDBUF3);
    return (size + Align - 1) / Align * Align;
}

// Packs entries from the search into the caller's buffer, each one's
// oNextEntryOffset pointing at the next.
APIRET Fill(FindSearch& search, PVOID pfindbuf, ULONG cbBuf, ULONG* pcFileNames) {
    // The count goes in as the most entries wanted and comes out as the number stored.
    ULONG wanted = *pcFileNames;
    *pcFileNames = 0;
    if (search.next >= search.entries.size()) return ERROR_NO_MORE_FILES;
    auto* out = static_cast<unsigned char*>(pfindbuf);
    std::size_t used = 0;
    FILEFINDBUF3* previous = nullptr;
    while (*pcFileNames < wanted && search.next < search.entries.size()) {
        const auto& e = search.entries[search.next];
        std::size_t size = EntrySize(e.name.size());
        // An entry that does not fit stays next in line, so a following call on the same search
        // begins with it.
        if (used + size > cbBuf) break;
        // Links are set only once a following entry is known to fit, so the last record keeps
        // offset 0 and ends the chain.
        if (previous)
            previous->oNextEntryOffset =
                static_cast<ULONG>(out + used - reinterpret_cast<unsigned char*>(previous));
        auto* entry = reinterpret_cast<FILEFINDBUF3*>(out + used);
        entry->oNextEntryOffset = 0;
        entry->cbFile = e.size;
        entry->attrFile = e.attributes;
        // The length leaves out the terminating null, though the copy below includes it.
        entry->cchName = static_cast<UCHAR>(e.name.size());
        std::memcpy(entry->achName, e.name.c_str(), e.name.size() + 1);
        previous = entry;
        used += size;
        ++search.next;
        ++*pcFileNames;
    }
    // No entry stored means that the first one was too big for the buffer, or that none was asked
    // for.
    return *pcFileNames > 0 ? NO_ERROR : ERROR_BUFFER_OVERFLOW;
}

// Open searches, so that closing a handle we never gave out is an error and no crash.
std::set<FindSearch*>& OpenSearches() {
    static std::set<FindSearch*> searches;
    return searches;
}

} // namespace

APIRET DosFindFirst(PCSZ pszFileSpec, HDIR* phdir, ULONG flAttribute, PVOID pfindbuf, ULONG cbBuf,
                    ULONG* pcFileNames, ULONG ulInfoLevel) {
    if (!pszFileSpec || !phdir || !pfindbuf || !pcFileNames) return ERROR_INVALID_PARAMETER;
    // Saved before the count is cleared, so that errors found from here on report 0 entries; it is
    // put back for Fill.
    ULONG wanted = *pcFileNames;
    *pcFileNames = 0;
    *phdir = HDIR_CREATE;
    if (ulInfoLevel != FIL_STANDARD) return ERROR_INVALID_LEVEL;
    if (wanted == 0) return ERROR_INVALID_PARAMETER;

    std::string_view spec(pszFileSpec);
    std::size_t slash = spec.rfind('/');
    std::string dir =
        slash == std::string_view::npos ? "." : std::string(spec.substr(0, slash + 1));
    std::string_view pattern = slash == std::string_view::npos ? spec : spec.substr(slash + 1);

    auto search = std::make_unique<FindSearch>();
    auto add = [&](std::string_view name, const struct stat& st) {
        const ULONG attributes = AttributesOf(name, st);
        if (!Wanted(attributes, flAttribute)) return;
        // Sizes that do not fit in 32 bits are reported as 0xFFFFFFFF, and folders as 0.
        ULONG size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<ULONG>(st.st_size);
        search->entries.push_back({std::string(name), S_ISDIR(st.st_mode) ? 0 : size, attributes});
    };
    if (pattern.find_first_of("*?") == std::string_view::npos) {
        // A plain name can match one entry only: ask for it rather than read
        // the whole folder (two calls instead of five or more). The folder must
        // still be readable, as for a search.
        if (faccessat(AT_FDCWD, dir.c_str(), R_OK, AT_EACCESS) != 0) return ERROR_PATH_NOT_FOUND;
        struct stat st;
        // An empty pattern, from a spec ending in a slash, adds nothing, and the call ends with
        // ERROR_NO_MORE_FILES.
        if (!pattern.empty() && pattern != "." && pattern != ".." &&
            stat((dir + std::string(pattern)).c_str(), &st) == 0)
            add(pattern, st);
    } else {
        DIR* d = opendir(dir.c_str());
        if (!d) return ERROR_PATH_NOT_FOUND;
        while (dirent* de = readdir(d)) {
            std::string_view name(de->d_name);
            if (name == "." || name == ".." || !Matches(pattern, name)) continue;
            struct stat st;
            if (stat((dir + de->d_name).c_str(), &st) != 0) continue; // a dangling link
            add(name, st);
        }
        closedir(d);
    }
    // readdir gives no set order; sorting by byte value makes the batches repeatable.
    std::sort(search->entries.begin(), search->entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });

    *pcFileNames = wanted;
    APIRET rc = Fill(*search, pfindbuf, cbBuf, pcFileNames);
    // On failure the search is still owned by the unique_ptr and is freed here, so the caller has
    // no handle to close.
    if (rc != NO_ERROR) return rc;
    *phdir = search.release();
    // From here on the set vouches for the handle, and DosFindClose must free it.
    OpenSearches().insert(*phdir);
    return NO_ERROR;
}

APIRET DosFindNext(HDIR hdir, PVOID pfindbuf, ULONG cbBuf, ULONG* pcFileNames) {
    // The handle is looked up by address and not dereferenced until it is known to be open.
    if (!OpenSearches().contains(hdir)) return ERROR_INVALID_HANDLE;
    if (!pfindbuf || !pcFileNames) return ERROR_INVALID_PARAMETER;
    return Fill(*hdir, pfindbuf, cbBuf, pcFileNames);
}

APIRET DosFindClose(HDIR hdir) {
    // Taken out of the set before it is freed, so closing it again straight away reports
    // ERROR_INVALID_HANDLE instead of deleting twice.
    if (OpenSearches().erase(hdir) == 0) return ERROR_INVALID_HANDLE;
    delete hdir;
    return NO_ERROR;
}
