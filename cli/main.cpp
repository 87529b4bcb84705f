// SPDX-License-Identifier: GPL-3.0-or-later
// numora-cli: the calculator's engine and result texts for scripts and terminals.

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

#include "cli/answer_writer.h"
#include "cli/command_line.h"
#include "cli/line_reader.h"
#include "cli/live_mode.h"
#include "cli/output_buffer.h"
#include "cli/terminal_text.h"
#include "l10n/key_file.h"
#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "platform/os/codepage.h"
#include "platform/os/history_file.h"

namespace {

enum ExitStatus { AllEvaluated = 0, SomeFailed = 1, Trouble = 2 };

// Every complaint goes to standard error with its controls made visible: it may
// quote a file name or an argument.
void Complain(std::string_view text) {
    std::string shown = ShowControls(text);
    std::fprintf(stderr, "numora-cli: %s\n", shown.c_str());
}

int UsageError(std::string_view text) {
    Complain(text);
    std::fputs("Try 'numora-cli --help'.\n", stderr);
    return Trouble;
}

// The end of every run that wrote to standard output: the answers are only
// given when they reached it, and an error there is Trouble whatever else
// happened.
[[nodiscard]] int Finish(OutputBuffer& out, int status) {
    out.Flush();
    if (out.Good() && close(STDOUT_FILENO) != 0 && errno != EINTR) out.SetFailed(errno);
    if (!out.Good()) {
        Complain(std::string("cannot write to standard output: ") + std::strerror(out.Error()));
        return Trouble;
    }
    return status;
}

// Translators check a file without installing it: every bad line on standard
// output, in the same words the window uses.
int CheckMessages(OutputBuffer& out, const std::string& path) {
    MessageFileCheck check = CheckMessageFile(path, [&](std::string_view text) {
        out.Put(text);
        out.Put('\n');
    });
    switch (check.outcome) {
    case MessageFileCheck::Read:
        return check.badLines > 0 ? SomeFailed : AllEvaluated;
    case MessageFileCheck::TooLarge:
        // The window would not read it at all: a fault of the file, as a bad line is.
        Complain(path + ": larger than " + std::to_string(MaxKeyFileBytes / 1024) +
                 " KiB; Numora reads no message file that large");
        return SomeFailed;
    case MessageFileCheck::Unreadable:
        break;
    }
    Complain("cannot read " + path);
    return Trouble;
}

// The same start-up as the window's: the language the locale variables ask
// for, its code page and the language folder beside the real executable, at
// once (a missing folder is an error even for an empty input); its message
// file is read when the first expression needs it, so that a run without one
// reads nothing more.
[[nodiscard]] bool FindLanguage(std::string& languageDir) {
    std::string exeDir, exeName;
    if (!QueryExeDirAndName(exeDir, exeName)) {
        Complain(LanguageDirNotFound);
        return false;
    }
    LanguageChoice choice = ChooseLanguage(exeDir, ReadLocaleVariables());
    (void)SetProcessCodePage(choice.codePage);
    if (!choice.found) {
        Complain(LanguageDirNotFound);
        return false;
    }
    languageDir = std::move(choice.dir);
    return true;
}

void LoadLanguage(const std::string& languageDir, bool verbose, LanguageSettings& language) {
    // The loader reports bad lines only for the window's "/V" argument; the
    // terminal's spelling of that wish is --verbose-messages.
    language = LoadMessageFile(languageDir, verbose ? "/V" : nullptr,
                               [](std::string_view text) { Complain(text); });
}

int Run(OutputBuffer& out, const CommandLine& cl, const LanguageSettings& language,
        LineReader& in) {
    std::array<std::string, 8> errorTexts;
    for (std::size_t i = 0; i < errorTexts.size(); ++i)
        errorTexts[i] = VisibleText(language.messageCatalogue[i]);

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

    AnswerWriter writer(out, cl.tsv ? AnswerStyle::Tsv : AnswerStyle::Rows, language,
                        std::move(errorTexts));
    bool allGood = true;
    if (!cl.expressions.empty()) {
        for (std::string_view e : cl.expressions)
            allGood &= writer.Answer(e);
        return allGood ? AllEvaluated : SomeFailed;
    }
    std::string_view line;
    while (out.Good() && in.Next(line))
        allGood &= writer.Answer(line, in.Cut());
    if (in.Failed()) {
        Complain("cannot read standard input");
        return Trouble;
    }
    return allGood ? AllEvaluated : SomeFailed;
}

int Main(OutputBuffer& out, const CommandLine& cl) {
    if (cl.help) {
        out.Put(UsageText);
        return AllEvaluated;
    }
    if (cl.version) {
        out.Put("numora-cli (Numora) ");
        out.Put(VersionLine);
        out.Put('\n');
        return AllEvaluated;
    }
    if (cl.checkMessages) return CheckMessages(out, cl.messageFile);
    std::string languageDir;
    if (!FindLanguage(languageDir)) return Trouble;
    LineReader in(STDIN_FILENO, MaxExpressionBytes);
    // Answering lines from a pipe or a file: an empty input needs no texts,
    // unless the bad lines of the message file were asked for.
    const bool fromInput =
        cl.expressions.empty() && (cl.tsv || cl.live == LiveChoice::No ||
                                   isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1);
    if (fromInput && !cl.verboseMessages && cl.live != LiveChoice::Yes) {
        std::string_view line;
        if (!in.Next(line)) {
            if (!in.Failed()) return AllEvaluated;
            Complain("cannot read standard input");
            return Trouble;
        }
        in.Repeat(); // answered once the texts are loaded
    }
    LanguageSettings language;
    LoadLanguage(languageDir, cl.verboseMessages, language);
    return Run(out, cl, language, in);
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl = ParseCommandLine(argc, argv);
    if (!cl.error.empty()) return UsageError(cl.error);
    OutputBuffer out(STDOUT_FILENO, isatty(STDOUT_FILENO) == 1);
    int status = Main(out, cl);
    return Finish(out, status);
}
