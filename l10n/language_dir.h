// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which language the desktop asks for, with the code page its files are
// written in, and finding the language folder for one file; the start-up
// values the lookup works from (the executable's folder and name, the locale
// variables).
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
//     std::string exeDir, exeName;
//     QueryExeDirAndName(exeDir, exeName);
//     LanguageFolders folders = ListLanguageFolders(exeDir);
//     LanguageChoice choice = ChooseLanguage(folders, ReadLocaleVariables());
//     SetProcessCodePage(choice.codePage);
//     if (!choice.found) fail with LanguageDirNotFound;
//     LoadMessageFile(choice.dir, firstArgument, report);
// and looks up HelpFileName with choice.code in the same listing separately:
// the two may come from different folders. The folder is read once, however
// many patterns and files are looked up; each lookup has a form that takes
// exeDir instead and reads it for that lookup alone.

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/os_types.h"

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

// The folders of exeDir + "lang/", in name order, as they were when listed.
struct LanguageFolders {
    std::string exeDir;
    std::vector<std::string> names;
};
LanguageFolders ListLanguageFolders(const std::string& exeDir);

// The variables that name the language, as the environment holds them (each
// name in any letter case); empty when not set.
struct LocaleVariables {
    std::string language;   // LANGUAGE: a colon-separated list of codes, best first
    std::string lcAll;      // LC_ALL
    std::string lcMessages; // LC_MESSAGES
    std::string lang;       // LANG
};
LocaleVariables ReadLocaleVariables();

// The language of a run: the code the language files are looked up with, the
// folder that holds the message file, and the code page of that folder's
// language, so that the texts read and the characters typed share one page.
struct LanguageChoice {
    std::string code;
    std::string dir;    // as FindLanguageDir leaves it
    bool found = false; // FindLanguageDir's answer for the message file
    ULONG codePage = 0; // CodePageForLocale of the folder's name; CP850 when none
};

// The desktop's order: the first entry of LANGUAGE that a folder holds the
// message file for; else the first of LC_ALL, LC_MESSAGES and LANG that is set
// (not empty), with FindLanguageDir's fallbacks down to English; nothing set
// means English.
LanguageChoice ChooseLanguage(const LanguageFolders& folders, const LocaleVariables& locale);
LanguageChoice ChooseLanguage(const std::string& exeDir, const LocaleVariables& locale);

// lang as the lookup uses it: empty when it holds "/" or "\", so that a locale
// value can never lead the search outside the language folder, or "*" or "?",
// so that it cannot choose whichever language sorts first.
std::string_view SafeLanguageCode(std::string_view lang);

// One pattern, a name or a name and "*": the first folder in exeDir + "lang/"
// matching pattern, when it holds fileName, gives dir (that folder and "/")
// and true.
[[nodiscard]] bool TryLanguagePattern(const LanguageFolders& folders, std::string_view pattern,
                                      std::string_view fileName, std::string& dir);
[[nodiscard]] bool TryLanguagePattern(const std::string& exeDir, std::string_view pattern,
                                      std::string_view fileName, std::string& dir);

// True and dir := the folder (ending in "/") of lang itself that holds
// fileName: lang; lang + "*"; its language; that + "_*". No English fallback.
[[nodiscard]] bool FindOwnLanguageDir(const LanguageFolders& folders, std::string_view lang,
                                      std::string_view fileName, std::string& dir);

// True and dir := the language folder (ending in "/") that holds fileName;
// false and dir := exeDir when no pattern leads to it.
[[nodiscard]] bool FindLanguageDir(const LanguageFolders& folders, std::string_view lang,
                                   std::string_view fileName, std::string& dir);
[[nodiscard]] bool FindLanguageDir(const std::string& exeDir, std::string_view lang,
                                   std::string_view fileName, std::string& dir);

// The language code a folder found by FindLanguageDir stands for: its last
// name ("lang/de_DE/" gives "de_DE").
std::string LanguageCodeOf(std::string_view languageDir);
