// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the language folder for one file, and the start-up values the lookup
// works from (the executable's folder and name, LANG).
//
// The language folders stand in the "lang" folder beside the executable, one
// per language code ("en", "de_DE"). FindLanguageDir(exeDir, lang, file, dir)
// tries, in exeDir + "lang/": lang; lang + "*"; when lang's third character is
// "_", its first two characters, then those + "_*"; then "en" and "en_*". For
// each pattern only the first folder in name order is looked at; when it lacks
// the file the next pattern is tried. An empty lang, or one holding a path
// separator or a wildcard, goes straight to the English patterns.
//
// A front end starts up like this (see l10n/message_file.h for the load):
//     std::string exeDir, exeName, languageDir;
//     QueryExeDirAndName(exeDir, exeName);
//     if (!FindLanguageDir(exeDir, ReadLangEnv(), MessageFileName, languageDir))
//         fail with LanguageDirNotFound;
//     LoadMessageFile(languageDir, firstArgument, report);
// and looks up HelpFileName separately: the two may come from different folders.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view LanguageFolder = "lang/";
inline constexpr std::string_view MessageFileName = "numora.msg";
inline constexpr std::string_view HelpFileName = "numora.hlp";
inline constexpr std::string_view LanguageDirNotFound = "Language directory not found";

// Splits the executable's full path: exeDir up to and including the last "/"
// or "\", exeName the rest without its extension (from its last ".").
void SplitExePath(std::string_view path, std::string& exeDir, std::string& exeName);

// Both from the running executable's real path; false (both empty) when the
// host cannot tell.
[[nodiscard]] bool QueryExeDirAndName(std::string& exeDir, std::string& exeName);

// The value of LANG (name in any letter case), empty when it is not set.
std::string ReadLangEnv();

// lang as the lookup uses it: empty when it holds "/" or "\", so that a LANG
// value can never lead the search outside the language folder, or "*" or "?",
// so that it cannot choose whichever language sorts first.
std::string_view SafeLanguageCode(std::string_view lang);

// One pattern: the first folder in exeDir + "lang/" matching pattern, when it
// holds fileName, gives dir (that folder and "/") and true.
[[nodiscard]] bool TryLanguagePattern(const std::string& exeDir, std::string_view pattern,
                                      std::string_view fileName, std::string& dir);

// The folders of exeDir + "lang/", read once, in name order: every lookup of
// a start-up works from the one listing instead of reading the folder again
// for each pattern and file.
struct LanguageFolders {
    std::string ExeDir;
    std::vector<std::string> Names;
};
LanguageFolders ListLanguageFolders(const std::string& exeDir);

// True and dir := the language folder (ending in "/") that holds fileName;
// false and dir := exeDir when no pattern leads to it.
[[nodiscard]] bool FindLanguageDir(const LanguageFolders& folders, std::string_view lang,
                                   std::string_view fileName, std::string& dir);
// The same from a listing of its own.
[[nodiscard]] bool FindLanguageDir(const std::string& exeDir, std::string_view lang,
                                   std::string_view fileName, std::string& dir);
