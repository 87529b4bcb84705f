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

LanguageFolders ListLanguageFolders(const std::string& exeDir) {
    LanguageFolders folders{exeDir, {}};
    const std::string spec = exeDir + std::string(LanguageFolder) + "*";
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 entry;
    ULONG count = 1;
    if (DosFindFirst(spec.c_str(), &hdir, FolderAttributes, &entry, sizeof entry, &count,
                     FIL_STANDARD) == NO_ERROR) {
        do
            folders.Names.emplace_back(entry.achName, entry.cchName);
        while (count = 1, DosFindNext(hdir, &entry, sizeof entry, &count) == NO_ERROR);
    }
    DosFindClose(hdir);
    return folders; // in name order, as the search gives them
}

bool FindLanguageDir(const LanguageFolders& folders, std::string_view lang,
                     std::string_view fileName, std::string& dir) {
    const std::string code(SafeLanguageCode(lang));
    const std::string base = folders.ExeDir + std::string(LanguageFolder);
    // A pattern is a code, or a code and "*" (the code holds no wildcard):
    // the first folder it matches, when it holds the file.
    auto attempt = [&](std::string_view name, bool anyEnd) {
        for (const std::string& folder : folders.Names) {
            if (anyEnd ? !folder.starts_with(name) : folder != name) continue;
            dir = base + folder + "/";
            return FindFirstEntry(dir + std::string(fileName), PlainFileAttributes, nullptr);
        }
        return false;
    };
    // Without a code the first two patterns would search the language folder
    // itself and then take whichever language sorts first; English decides instead.
    if (!code.empty()) {
        if (attempt(code, false) || attempt(code, true)) return true;
        if (code.size() >= 3 && code[2] == '_') {
            const std::string language = code.substr(0, 2);
            if (attempt(language, false) || attempt(language + "_", true)) return true;
        }
    }
    if (attempt("en", false) || attempt("en_", true)) return true;
    dir = folders.ExeDir;
    return false;
}

bool FindLanguageDir(const std::string& exeDir, std::string_view lang, std::string_view fileName,
                     std::string& dir) {
    return FindLanguageDir(ListLanguageFolders(exeDir), lang, fileName, dir);
}
