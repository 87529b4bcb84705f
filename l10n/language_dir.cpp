// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/language_dir.h"

#include "platform/os/findfile.h"
#include "platform/os/process.h"

namespace {

inline constexpr ULONG FolderAttributes = MUST_HAVE_DIRECTORY | FILE_DIRECTORY | FILE_ARCHIVED |
                                          FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY;
inline constexpr ULONG PlainFileAttributes =
    FILE_ARCHIVED | FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY;
static_assert(FolderAttributes == 0x1037 && PlainFileAttributes == 0x27);

// The first entry for spec, if any; the search is closed either way.
bool FindFirstEntry(const std::string& spec, ULONG attributes, std::string* name) {
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 entry;
    ULONG count = 1;
    bool found = DosFindFirst(spec.c_str(), &hdir, attributes, &entry, sizeof entry, &count,
                              FIL_STANDARD) == NO_ERROR &&
                 count == 1;
    DosFindClose(hdir);
    if (found && name) name->assign(entry.achName, entry.cchName);
    return found;
}

} // namespace

void SplitExePath(std::string_view path, std::string& exeDir, std::string& exeName) {
    std::size_t cut = path.find_last_of("/\\");
    std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
    std::string_view name = path.substr(nameStart);
    exeDir.assign(path.substr(0, nameStart));
    exeName.assign(name.substr(0, name.rfind('.')));
}

bool QueryExeDirAndName(std::string& exeDir, std::string& exeName) {
    std::string path;
    if (!QueryExecutablePath(path)) {
        exeDir.clear();
        exeName.clear();
        return false;
    }
    SplitExePath(path, exeDir, exeName);
    return true;
}

std::string ReadLangEnv() {
    PCSZ value = nullptr;
    return DosScanEnv("LANG", &value) == NO_ERROR ? std::string(value) : std::string();
}

std::string_view SafeLanguageCode(std::string_view lang) {
    // Wildcards too: "*" would otherwise pick whichever language sorts first.
    return lang.find_first_of("/\\*?") == std::string_view::npos ? lang : std::string_view();
}

bool TryLanguagePattern(const std::string& exeDir, std::string_view pattern,
                        std::string_view fileName, std::string& dir) {
    std::string base = exeDir + std::string(LanguageFolder);
    std::string folder;
    if (!FindFirstEntry(base + std::string(pattern), FolderAttributes, &folder)) return false;
    // Only the first folder counts, even when a later one would hold the file.
    dir = base + folder + "/";
    return FindFirstEntry(dir + std::string(fileName), PlainFileAttributes, nullptr);
}

bool FindLanguageDir(const std::string& exeDir, std::string_view lang, std::string_view fileName,
                     std::string& dir) {
    std::string code(SafeLanguageCode(lang));
    auto attempt = [&](const std::string& pattern) {
        return TryLanguagePattern(exeDir, pattern, fileName, dir);
    };
    // Without a code the first two patterns would search the language folder
    // itself and then take whichever language sorts first; English decides instead.
    if (!code.empty()) {
        if (attempt(code) || attempt(code + "*")) return true;
        if (code.size() >= 3 && code[2] == '_') {
            std::string language = code.substr(0, 2);
            if (attempt(language) || attempt(language + "_*")) return true;
        }
    }
    if (attempt("en") || attempt("en_*")) return true;
    dir = exeDir;
    return false;
}
