// SPDX-License-Identifier: GPL-3.0-or-later
// numora-cli: the calculator's engine and result texts for scripts and terminals.

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

#include "cli/answer_writer.h"
#include "cli/command_line.h"
#include "cli/history_file.h"
#include "cli/line_reader.h"
#include "cli/live_mode.h"
#include "cli/output_buffer.h"
#include "cli/terminal_text.h"
#include "l10n/language_dir.h"
#include "l10n/message_file.h"

namespace {

enum ExitStatus { AllEvaluated = 0, SomeFailed = 1, Trouble = 2 };

void Complain(std::string_view text) {
    std::fprintf(stderr, "numora-cli: %.*s\n", static_cast<int>(text.size()), text.data());
}

int UsageError(std::string_view text) {
    Complain(text);
    std::fputs("Try 'numora-cli --help'.\n", stderr);
    return Trouble;
}

// Translators check a file without installing it: every bad line on standard
// output, in the same words the window uses.
int CheckMessages(const std::string& path) {
    int bad = CheckMessageFile(path, [](std::string_view text) {
        std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    });
    if (bad < 0) {
        Complain("cannot read " + path);
        return Trouble;
    }
    return bad > 0 ? SomeFailed : AllEvaluated;
}

// The same start-up as the window's: the language folder beside the real
// executable, chosen by LANG, then its message file.
[[nodiscard]] bool LoadLanguage(bool verbose, LanguageSettings& language) {
    std::string exeDir, exeName, languageDir;
    if (!QueryExeDirAndName(exeDir, exeName) ||
        !FindLanguageDir(exeDir, ReadLangEnv(), MessageFileName, languageDir)) {
        Complain(LanguageDirNotFound);
        return false;
    }
    // The loader reports bad lines only for the window's "/V" argument; the
    // terminal's spelling of that wish is --verbose-messages.
    language = LoadMessageFile(languageDir, verbose ? "/V" : nullptr,
                               [](std::string_view text) { Complain(text); });
    return true;
}

int Run(const CommandLine& cl, const LanguageSettings& language) {
    std::array<std::string, 8> errorTexts;
    for (std::size_t i = 0; i < errorTexts.size(); ++i)
        errorTexts[i] = CodePageToTerminal(language.MessageCatalogue[i]);

    // A person at a terminal gets live mode; a pipe, a file or expressions on
    // the command line are answered as always.
    if (cl.live != LiveChoice::No && cl.expressions.empty() && !cl.tsv) {
        bool terminal = isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
        if (cl.live == LiveChoice::Yes && !terminal)
            return UsageError("--live needs a terminal on standard input and output");
        if (terminal) {
            if (std::optional<int> status =
                    RunLiveMode({errorTexts, cl.hint, HistoryPath(), language}))
                return *status;
        }
    }

    OutputBuffer out(STDOUT_FILENO, isatty(STDOUT_FILENO) == 1);
    AnswerWriter writer(out, cl.tsv ? AnswerStyle::Tsv : AnswerStyle::Rows, language,
                        std::move(errorTexts));
    bool allGood = true;
    bool readFailed = false;
    if (!cl.expressions.empty()) {
        for (std::string_view e : cl.expressions)
            allGood &= writer.Answer(e);
    } else {
        LineReader in(STDIN_FILENO);
        std::string_view line;
        while (out.Good() && in.Next(line))
            allGood &= writer.Answer(line);
        readFailed = in.Failed();
    }
    out.Flush();
    if (!out.Good()) {
        Complain("cannot write the answers");
        return Trouble;
    }
    if (readFailed) {
        Complain("cannot read standard input");
        return Trouble;
    }
    return allGood ? AllEvaluated : SomeFailed;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl = ParseCommandLine(argc, argv);
    if (!cl.error.empty()) return UsageError(cl.error);
    if (cl.help) {
        std::fputs(UsageText.data(), stdout);
        return AllEvaluated;
    }
    if (cl.version) {
        std::printf("numora-cli (Numora) %.*s\n", static_cast<int>(VersionLine.size()),
                    VersionLine.data());
        return AllEvaluated;
    }
    if (cl.checkMessages) return CheckMessages(cl.messageFile);
    LanguageSettings language;
    if (!LoadLanguage(cl.verboseMessages, language)) return Trouble;
    return Run(cl, language);
}
