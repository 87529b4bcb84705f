// SPDX-License-Identifier: GPL-3.0-or-later
// numora-search-provider: Numora's answers in the desktop's search, started by
// the session bus on the first query.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "l10n/search_texts.h"
#include "platform/os/codepage.h"
#include "search/provider_service.h"

namespace {

constexpr std::string_view Usage =
    "Usage: numora-search-provider [--idle-seconds=N]\n"
    "Numora's answers in the desktop's search (GNOME Shell, KRunner), on the\n"
    "session bus as " NUMORA_SEARCH_BUS_NAME ". The bus starts it on the first\n"
    "query; it leaves after N seconds without one (default 10).\n";

constexpr std::string_view IdleOption = "--idle-seconds=";
constexpr int MostIdleSeconds = 24 * 60 * 60;

void Complain(std::string_view text) {
    std::fprintf(stderr, "numora-search-provider: %.*s\n", static_cast<int>(text.size()),
                 text.data());
}

// The same start-up as the other front ends': the language the locale
// variables ask for, its code page, the language folder beside the real
// executable, its message file and the search's texts.
[[nodiscard]] bool LoadLanguage(SearchLanguage& language, std::string& exeDir) {
    std::string exeName;
    if (!QueryExeDirAndName(exeDir, exeName)) {
        Complain(LanguageDirNotFound);
        return false;
    }
    // The language folder is read once for both files looked up in it.
    const LanguageFolders folders = ListLanguageFolders(exeDir);
    const LanguageChoice choice = ChooseLanguage(folders, ReadLocaleVariables());
    (void)SetProcessCodePage(choice.codePage);
    if (!choice.found) {
        Complain(LanguageDirNotFound);
        return false;
    }
    language.settings = LoadMessageFile(choice.dir);
    std::string searchDir;
    if (FindLanguageDir(folders, choice.code, SearchTextFileName, searchDir))
        language.texts = LoadSearchTexts(searchDir);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    ProviderSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fwrite(Usage.data(), 1, Usage.size(), stdout);
            return 0;
        }
        int seconds = -1;
        if (arg.starts_with(IdleOption)) {
            const std::string_view value = arg.substr(IdleOption.size());
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (ec != std::errc() || end != value.data() + value.size()) seconds = -1;
        }
        if (seconds < 1 || seconds > MostIdleSeconds) {
            Complain("unknown argument: " + std::string(arg));
            std::fwrite(Usage.data(), 1, Usage.size(), stderr);
            return 2;
        }
        settings.idleTime = std::chrono::seconds(seconds);
    }
    std::string exeDir;
    if (!LoadLanguage(settings.language, exeDir)) return 1;
    settings.windowProgram = exeDir + "numora";
    return RunSearchProvider(settings);
}
