// SPDX-License-Identifier: GPL-3.0-or-later
// numora-cli: the calculator's engine and result texts for scripts and terminals.

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/answer_writer.h"
#include "cli/command_line.h"
#include "cli/function_list.h"
#include "cli/line_reader.h"
#include "cli/live_mode.h"
#include "cli/output_buffer.h"
#include "cli/terminal_text.h"
#include "l10n/function_texts.h"
#include "l10n/key_file.h"
#include "l10n/language_dir.h"
#include "l10n/message_file.h"
#include "l10n/version_text.h"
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

// Why a file that the checks could not read was not read.
std::string UnreadableReason(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular ? "read error" : "not a regular file";
}

// The language of the run: the one the locale variables ask for, its code
// page (set for the process), the language folder beside the real executable.
struct RunLanguage {
    std::string exeDir;
    LanguageChoice choice; // found false for a copy without a language folder
};
RunLanguage ChooseRunLanguage() {
    RunLanguage run;
    std::string exeName;
    if (!QueryExeDirAndName(run.exeDir, exeName)) return run;
    run.choice = ChooseLanguage(run.exeDir, ReadLocaleVariables());
    (void)SetProcessCodePage(run.choice.codePage);
    return run;
}

// Translators check a file without installing it: every bad line on standard
// output, in the same words the window uses.
int CheckMessages(OutputBuffer& out, const std::string& path) {
    if (!ChooseRunLanguage().choice.found)
        Complain(std::string(LanguageDirNotFound) + ": this copy uses its built-in English texts");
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
    Complain("cannot read " + path + ": " + UnreadableReason(path));
    return Trouble;
}

// The same start-up as the window's: the run's language, then its message
// file, read when the first expression needs it, so that a run without one
// reads nothing more. A copy of the program without any language folder
// works with the English texts it carries.
LanguageSettings LoadLanguage(const RunLanguage& run, bool verbose) {
    if (!run.choice.found) {
        if (verbose)
            Complain(std::string(LanguageDirNotFound) + ": the built-in English texts are used");
        return EnglishMessages();
    }
    // The loader reports bad lines only for the window's "/V" argument; the
    // terminal's spelling of that wish is --verbose-messages.
    return LoadMessageFile(run.choice.dir, verbose ? "/V" : nullptr,
                           [](std::string_view text) { Complain(text); });
}

// The function list's texts in the run's language, looked up as the window
// looks up its own texts.
FunctionTextSet LoadFunctionList(const RunLanguage& run, bool verbose) {
    std::string languageDir;
    if (run.exeDir.empty() ||
        !FindLanguageDir(run.exeDir, run.choice.code, FunctionTextFileName, languageDir))
        return LoadFunctionTexts({});
    return LoadFunctionTexts(languageDir, [verbose](std::string_view text) {
        if (verbose) Complain(text);
    });
}

int Run(OutputBuffer& out, const CommandLine& cl, const RunLanguage& run,
        const LanguageSettings& language, LineReader& in) {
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
                    RunLiveMode({errorTexts, cl.hint, HistoryPath(), language,
                                 LoadFunctionList(run, cl.verboseMessages), std::getenv("TMUX")}))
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
        Complain(std::string("cannot read standard input: ") + std::strerror(in.Error()));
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
        out.Put("numora-cli " NUMORA_VERSION "\n");
        out.Put(LicenceText);
        return AllEvaluated;
    }
    if (cl.checkMessages) return CheckMessages(out, cl.messageFile);
    const RunLanguage run = ChooseRunLanguage();
    if (cl.functions) {
        out.Put(FunctionListText(LoadFunctionList(run, cl.verboseMessages)));
        return AllEvaluated;
    }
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
            Complain(std::string("cannot read standard input: ") + std::strerror(in.Error()));
            return Trouble;
        }
        in.Repeat(); // answered once the texts are loaded
    }
    const LanguageSettings language = LoadLanguage(run, cl.verboseMessages);
    return Run(out, cl, run, language, in);
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl = ParseCommandLine(argc, argv);
    if (!cl.error.empty()) return UsageError(cl.error);
    OutputBuffer out(STDOUT_FILENO, isatty(STDOUT_FILENO) == 1);
    int status = Main(out, cl);
    return Finish(out, status);
}
