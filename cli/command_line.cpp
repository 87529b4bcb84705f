// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <cctype>
#include <string>

#include "cli/row_labels.h"

// Turns the arguments of main into a CommandLine and holds the help text for the same options. The
// parser makes one pass over the arguments, sorting each into an option or an expression, and then
// checks which options may stand together. It prints nothing and does not exit: a usage error
// comes back as text in the result. The help text is a compile-time constant, so the build itself
// can compare it with the row tables.
constexpr std::string_view UsageText =
    R"(Usage: numora-cli [--tsv] [EXPRESSION]...
       numora-cli [--live] [--no-hint]
       numora-cli --check-messages FILE
       numora-cli --functions
Evaluates each EXPRESSION, or each line of standard input when none is given,
and prints its value in decimal, hexadecimal, binary, octal, exponential and
time (h:mm:ss) form.

Without an EXPRESSION, on a terminal, it starts live mode: the six rows show
the value of the line while it is typed. Enter keeps the line and its rows
(or its fault) above and starts a new one, Up and Down walk the history, Tab
completes a function's name (a second Tab lists the candidates), Alt+. or
Ctrl+X . inserts the last answer's Dec text,
Ctrl+X then d, h, b, o, e or t copies a row to the clipboard (inside tmux, to
its paste buffer), Ctrl+X f lists the functions, Ctrl+X ? hides the key hint,
Ctrl+L redraws, Ctrl+D on an empty line or Ctrl+C leaves. Pasted lines are
answered one by one, as if each was typed and entered. The line is edited by
GNU readline (Emacs or vi keys, ~/.inputrc with "$if numora-cli"); the
history is kept in $XDG_STATE_HOME/numora/history
(~/.local/state/numora/history).

  --live                 live mode (standard input and output are a terminal)
  --no-live              answer each line of a terminal as a pipe is answered
  --no-hint              live mode without the key hint line
  --tsv                  one tab-separated line per expression:
                           ok, Dec, Hex, Bin, Oct, Exp, Time, value (as %La)
                           error, index, position, operation, message
                           blank (for an empty or blank line)
  --functions            list the functions and constants and exit
  --verbose-messages     report bad lines of the message file on standard error
  --check-messages FILE  read FILE as a message file and print every bad line
                           (window.msg, search.msg and functions.msg with
                           their own keys)
  -h, --help             show this text and exit
  --version              show the version and exit
  --                     end of options (for an expression that starts with --)

Expressions longer than 254 characters are refused; blank lines are skipped.
LANGUAGE (first listed language with a folder), else LC_ALL, LC_MESSAGES or
LANG, chooses the language folder beside the executable
(lang/<code>/numora.msg, English as fallback; a copy without any language
folder uses the English texts it carries).
NO_COLOR set to any text keeps live mode in the terminal's own colours; TERM
unset or "dumb" answers line by line.

Exit status: 0 when every expression evaluated, 1 when any failed, 2 for a
usage error or an input or output error.
)";

// A text put together at compile time. (clang, with GCC's standard library,
// cannot run std::string's short-string buffer in a constant expression.)
struct FixedText {
    // Put does not check this size. In a constant expression, a write past the end stops the
    // build.
    char chars[160] = {};
    std::size_t size = 0;
    constexpr void Put(std::string_view s) {
        for (char c : s)
            chars[size++] = c;
    }
    // The view points into this object, so it must not outlive it.
    constexpr std::string_view View() const { return {chars, size}; }
};

// The text names the TSV columns and the copy keys of every row, in order.
constexpr bool UsageListsTheRows() {
    FixedText columns, keys;
    columns.Put("ok");
    for (const ResultRow& row : ResultRows) {
        columns.Put(", ");
        columns.Put(row.name);
    }
    columns.Put(", value");
    keys.Put("Ctrl+X then ");
    for (std::size_t i = 0; i < RowLabels.size(); ++i) {
        // The last key gets " or " and the earlier ones a comma: with six keys, i = 5 gives "e or
        // t".
        if (i > 0) keys.Put(i + 1 == RowLabels.size() ? " or " : ", ");
        // copyKey is a single character with no zero after it, so the length is given.
        keys.Put({&RowLabels[i].copyKey, 1});
    }
    return UsageText.find(columns.View()) != std::string_view::npos &&
           UsageText.find(keys.View()) != std::string_view::npos;
}
// A row added, renamed or moved in the tables stops the build until the help text follows.
static_assert(UsageListsTheRows());

// The expressions are views into argv, which must outlive the result; the message file's name is a
// copy.
CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine cl;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // "--tsv" is an option, while "-5+3" and "--2" are expressions. The cast is needed because
        // isalpha is undefined for negative char values.
        bool isOption = options && ((arg.size() > 2 && arg.starts_with("--") &&
                                     std::isalpha(static_cast<unsigned char>(arg[2]))) ||
                                    arg == "-h");
        // Tested before the expression branch, which would otherwise take "--" as an expression. A
        // second "--" does land there.
        if (options && arg == "--") {
            options = false;
        } else if (!isOption) {
            cl.expressions.push_back(arg);
        } else if (arg == "--tsv") {
            cl.tsv = true;
        } else if (arg == "--live") {
            // Of several --live and --no-live, the last one counts.
            cl.live = LiveChoice::Yes;
        } else if (arg == "--no-live") {
            cl.live = LiveChoice::No;
        } else if (arg == "--no-hint") {
            cl.hint = false;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--functions") {
            cl.functions = true;
        } else if (arg == "--verbose-messages") {
            cl.verboseMessages = true;
        } else if (arg == "--check-messages" || arg.starts_with("--check-messages=")) {
            if (cl.checkMessages) {
                cl.error = "--check-messages is given twice";
            } else if (arg.size() > 16) {
                cl.messageFile = arg.substr(17);
            } else if (i + 1 < argc) {
                // Takes the next argument whatever it looks like, even one that starts with "--",
                // and the loop then skips it.
                cl.messageFile = argv[++i];
            } else {
                cl.error = "--check-messages needs a FILE";
            }
            cl.checkMessages = true;
        } else {
            cl.error = "unknown option '" + std::string(arg) + "'";
        }
        // The first error ends the parse, so no later argument can replace its text.
        if (!cl.error.empty()) return cl;
    }
    // These checks wait for the whole line, so the order of the options does not matter. The first
    // that matches sets the error. Only an explicit --live conflicts; Auto passes with expressions
    // or --tsv.
    if (cl.functions && (!cl.expressions.empty() || cl.checkMessages))
        cl.error = "--functions takes no expressions";
    else if (cl.checkMessages && !cl.expressions.empty())
        cl.error = "--check-messages takes no expressions";
    else if (cl.live == LiveChoice::Yes && !cl.expressions.empty())
        cl.error = "--live takes no expressions";
    else if (cl.live == LiveChoice::Yes && cl.tsv)
        cl.error = "--live and --tsv exclude each other";
    return cl;
}
