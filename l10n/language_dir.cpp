// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/language_dir.h"

#include "platform/os/codepage.h"
#include "platform/os/findfile.h"
#include "platform/os/process.h"

namespace {

// Turns the locale variables and the folders beside the executable into the language of a run. The
// folder listing is read once into a LanguageFolders value, and the lookups then work on that
// copy, going back to the disk only to see whether the wanted file is there. ChooseLanguage walks
// the requested codes, FindOwnLanguageDir turns one code into patterns, and TryLanguagePattern
// tests a pattern against the listing. The overloads taking exeDir list the folders afresh and
// forward. No state is kept between calls.
inline constexpr ULONG FolderAttributes = MUST_HAVE_DIRECTORY | FILE_DIRECTORY | FILE_ARCHIVED |
                                          FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY;
// No directory bit here, so a folder that happens to bear the wanted file's name does not count as
// the file.
inline constexpr ULONG PlainFileAttributes =
    FILE_ARCHIVED | FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY;
static_assert(FolderAttributes == 0x1037 && PlainFileAttributes == 0x27);

// The first entry for spec, if any; the search is closed either way.
bool FindFirstEntry(const std::string& spec, ULONG attributes, std::string* name) {
    // HDIR_CREATE asks for a search handle of its own, so this search cannot disturb another one
    // in progress.
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 entry;
    ULONG count = 1;
    bool found = DosFindFirst(spec.c_str(), &hdir, attributes, &entry, sizeof entry, &count,
                              FIL_STANDARD) == NO_ERROR &&
                 count == 1;
    DosFindClose(hdir);
    // The name is copied by its stored length, and only on success, so a failed search leaves the
    // caller's string as it was.
    if (found && name) name->assign(entry.achName, entry.cchName);
    return found;
}

} // namespace

// path must not be a view of exeDir or exeName, because exeDir is overwritten before the name is
// taken from path.
void SplitExePath(std::string_view path, std::string& exeDir, std::string& exeName) {
    std::size_t cut = path.find_last_of("/\\");
    // For "C:/calc/numora.exe" the cut is 7 and the name starts at 8; without any separator the
    // name starts at 0 and exeDir becomes empty.
    std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
    std::string_view name = path.substr(nameStart);
    exeDir.assign(path.substr(0, nameStart));
    // Only the last extension goes: "a.b.exe" gives "a.b". With no dot, rfind returns npos and
    // substr keeps the whole name.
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

LanguageFolders ListLanguageFolders(const std::string& exeDir) {
    LanguageFolders folders{exeDir, {}};
    const std::string spec = exeDir + std::string(LanguageFolder) + "*";
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 entry;
    ULONG count = 1;
    if (DosFindFirst(spec.c_str(), &hdir, FolderAttributes, &entry, sizeof entry, &count,
                     FIL_STANDARD) == NO_ERROR) {
        // The entry is stored before DosFindNext overwrites the buffer. count is both input and
        // output, so it is set back to 1 before each further call.
        do
            folders.names.emplace_back(entry.achName, entry.cchName);
        while (count = 1, DosFindNext(hdir, &entry, sizeof entry, &count) == NO_ERROR);
    }
    DosFindClose(hdir);
    return folders; // in name order, as the search gives them
}

LocaleVariables ReadLocaleVariables() {
    auto read = [](PCSZ name) {
        PCSZ value = nullptr;
        // The string copies the value out of the environment block. An unset variable and one set
        // to nothing both come out empty, which the callers treat alike.
        return DosScanEnv(name, &value) == NO_ERROR ? std::string(value) : std::string();
    };
    // The order must follow the members of LocaleVariables, since the values are assigned by
    // position.
    return {read("LANGUAGE"), read("LC_ALL"), read("LC_MESSAGES"), read("LANG")};
}

LanguageChoice ChooseLanguage(const std::string& exeDir, const LocaleVariables& locale) {
    return ChooseLanguage(ListLanguageFolders(exeDir), locale);
}

LanguageChoice ChooseLanguage(const LanguageFolders& folders, const LocaleVariables& locale) {
    LanguageChoice choice;
    auto decide = [&](std::string_view code) {
        // The code stays as requested while the code page follows the folder found: a request for
        // "de" met by "de_DE" keeps "de" but takes the page of "de_DE".
        choice.code.assign(code);
        choice.codePage = choice.found ? CodePageForLocale(LanguageCodeOf(choice.dir)) : CP850;
        return choice;
    };
    // A list entry counts only when it is shipped: LANGUAGE=eo:de means
    // German for a program without Esperanto.
    std::string_view list = locale.language;
    // "eo:de" is taken apart as "eo" with "de" left, then "de" with nothing left. Empty entries,
    // as in "::de", are skipped.
    while (!list.empty()) {
        std::size_t colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        if (!entry.empty() && FindOwnLanguageDir(folders, entry, MessageFileName, choice.dir)) {
            choice.found = true;
            return decide(entry);
        }
    }
    // The first of these that is set decides, as it does for the C library,
    // even when no folder has its language: LC_ALL=C means English.
    std::string_view code;
    for (const std::string* value : {&locale.lcAll, &locale.lcMessages, &locale.lang})
        if (!value->empty()) {
            code = *value;
            break;
        }
    // With no variable set, code is empty and the lookup goes to the English patterns. This call
    // also replaces whatever folder a failed list entry left in choice.dir.
    choice.found = FindLanguageDir(folders, code, MessageFileName, choice.dir);
    return decide(code);
}

std::string_view SafeLanguageCode(std::string_view lang) {
    // Wildcards too: "*" would otherwise pick whichever language sorts first.
    return lang.find_first_of("/\\*?") == std::string_view::npos ? lang : std::string_view();
}

bool TryLanguagePattern(const LanguageFolders& folders, std::string_view pattern,
                        std::string_view fileName, std::string& dir) {
    // The star is cut off and the rest compared as a prefix, so "de*" matches "de" as well as
    // "de_DE". Letter case must agree in both kinds of match.
    const bool anyEnd = pattern.ends_with('*');
    if (anyEnd) pattern.remove_suffix(1);
    for (const std::string& folder : folders.names) {
        if (anyEnd ? !folder.starts_with(pattern) : folder != pattern) continue;
        // Only the first folder counts, even when a later one would hold the file.
        dir = folders.exeDir + std::string(LanguageFolder) + folder + "/";
        // dir has already been set when the file turns out to be absent, so callers may use it
        // only after a true result.
        return FindFirstEntry(dir + std::string(fileName), PlainFileAttributes, nullptr);
    }
    return false;
}

bool TryLanguagePattern(const std::string& exeDir, std::string_view pattern,
                        std::string_view fileName, std::string& dir) {
    return TryLanguagePattern(ListLanguageFolders(exeDir), pattern, fileName, dir);
}

bool FindOwnLanguageDir(const LanguageFolders& folders, std::string_view lang,
                        std::string_view fileName, std::string& dir) {
    std::string code(SafeLanguageCode(lang));
    auto attempt = [&](const std::string& pattern) {
        return TryLanguagePattern(folders, pattern, fileName, dir);
    };
    // Without a code the first two patterns would search the language folder
    // itself and then take whichever language sorts first.
    if (code.empty()) return false;
    // The exact name goes before the prefix, so that "de" is preferred to a longer name beginning
    // with it.
    if (attempt(code) || attempt(code + "*")) return true;
    // "pt_BR" falls back to "pt", then "pt_*", and "de_DE.UTF-8" reaches "de" the same way. A
    // three-letter language such as "nds_DE" has no "_" at index 2 and is not shortened.
    if (code.size() >= 3 && code[2] == '_') {
        std::string language = code.substr(0, 2);
        if (attempt(language) || attempt(language + "_*")) return true;
    }
    return false;
}

bool FindLanguageDir(const LanguageFolders& folders, std::string_view lang,
                     std::string_view fileName, std::string& dir) {
    if (FindOwnLanguageDir(folders, lang, fileName, dir)) return true;
    if (TryLanguagePattern(folders, "en", fileName, dir) ||
        TryLanguagePattern(folders, "en_*", fileName, dir))
        return true;
    // Failed attempts may have left a folder without the file in dir, so it is reset here.
    dir = folders.exeDir;
    return false;
}

bool FindLanguageDir(const std::string& exeDir, std::string_view lang, std::string_view fileName,
                     std::string& dir) {
    return FindLanguageDir(ListLanguageFolders(exeDir), lang, fileName, dir);
}

std::string LanguageCodeOf(std::string_view languageDir) {
    // Trailing separators go first; otherwise the text after the last one would be empty.
    while (!languageDir.empty() && (languageDir.back() == '/' || languageDir.back() == '\\'))
        languageDir.remove_suffix(1);
    std::size_t cut = languageDir.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? languageDir : languageDir.substr(cut + 1));
}
