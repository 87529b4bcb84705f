// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/live_session.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// readline's headers need stdio first.
#include <readline/history.h>
#include <readline/readline.h>

#include "cli/answer_writer.h"
#include "cli/clipboard.h"
#include "cli/function_list.h"
#include "cli/row_labels.h"
#include "cli/terminal_text.h"
#include "engine/case_map.h"
#include "engine/evaluator.h"
#include "engine/functions.h"
#include "l10n/message_file.h"
#include "platform/os/codepage.h"

namespace {

constexpr std::string_view Prompt = "> ";

// readline calls its hooks and commands without any context of ours, so the
// running session is the one place they can find it.
LiveSession* Running = nullptr;

void RedisplayHook() {
    if (Running) {
        Running->RedisplayVisibly();
        Running->AfterRedisplay();
    } else {
        rl_redisplay();
    }
}

// After every new prompt: the next line of a paste, if any, is typed.
int PreInputHook() {
    if (Running) Running->BeforeInput();
    return 0;
}

// readline leaves its terminal mode around every finished line; keys typed
// meanwhile would be echoed by the terminal driver and Ctrl+D taken as its end
// of file. The session holds the mode from start to leaving instead.
void PrepareHook(int meta) {
    if (Running) Running->PrepareTerminal(meta);
}
void RestoreHook() {
    if (Running) Running->RestoreTerminal(false);
}

void LineHook(char* line) {
    if (Running) Running->OnLine(line);
}

int AcceptCommand(int, int key) {
    return Running ? Running->OnAccept(key) : 0;
}
int CopyCommand(int, int key) {
    return Running ? Running->OnCopy(key) : 0;
}
int RedrawCommand(int count, int key) {
    return Running ? Running->OnRedraw(count, key) : 0;
}
int ToggleHintCommand(int, int) {
    return Running ? Running->OnToggleHint() : 0;
}
int PasteCommand(int, int) {
    return Running ? Running->OnPaste() : 0;
}
int LastResultCommand(int, int) {
    return Running ? Running->OnLastResult() : 0;
}
int ListFunctionsCommand(int, int) {
    return Running ? Running->OnListFunctions() : 0;
}

// Tab completes the names of the functions and constants. A word is the run
// of letters before the cursor; after a digit, a point or "$" the letters
// belong to a number ("0FFh", "1e5") and are left alone.
constexpr const char* WordBreaks = " \t\n()+-*/^:,<>=!#&|\\%~;'\"$.0123456789";

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

// The candidates that start with what was typed, its letters kept as typed,
// the rest in the case of the last letter typed.
char* NameCandidate(const char* text, int state) {
    static int next;
    if (state == 0) next = 0;
    std::string_view typed(text);
    bool lower = typed.empty() || IsLower(typed.back());
    while (next < Engine::FunctionCount) {
        std::string_view name = Engine::FunctionTable[next++].name;
        if (name.size() < typed.size()) continue;
        bool matches = true;
        for (std::size_t i = 0; i < typed.size() && matches; ++i)
            matches = std::toupper(static_cast<unsigned char>(typed[i])) == name[i];
        if (!matches) continue;
        std::string candidate(typed);
        for (std::size_t i = typed.size(); i < name.size(); ++i)
            candidate += lower
                             ? static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])))
                             : name[i];
        char* copy = static_cast<char*>(std::malloc(candidate.size() + 1));
        if (copy) std::memcpy(copy, candidate.c_str(), candidate.size() + 1);
        return copy;
    }
    return nullptr;
}

char** CompleteName(const char* text, int start, int) {
    rl_attempted_completion_over = 1; // never file names
    if (start > 0) {
        char before = rl_line_buffer[start - 1];
        if (std::isdigit(static_cast<unsigned char>(before)) || before == '.' || before == '$')
            return nullptr;
    }
    return rl_completion_matches(text, NameCandidate);
}

char* NoCompletion(const char*, int) {
    return nullptr;
}

// A second Tab lists the candidates in the status line, not over the rows.
void ShowMatches(char** matches, int count, int) {
    if (Running) Running->ShowCandidates(matches, count);
}

// The named commands, so that an ~/.inputrc can bind them to other keys too.
struct CommandRow {
    const char* name;
    rl_command_func_t* function;
};
constexpr CommandRow Commands[] = {
    {"numora-accept-line", AcceptCommand},
    {"numora-copy-row", CopyCommand},
    {"numora-redraw", RedrawCommand},
    {"numora-toggle-hint", ToggleHintCommand},
    {"numora-paste", PasteCommand},
    {"numora-last-result", LastResultCommand},
    {"numora-list-functions", ListFunctionsCommand},
};

// The end of the terminal's bracketed paste ("\033[200~" starts it, bound
// to numora-paste).
constexpr std::string_view PasteEnd = "\033[201~";

void BindKeys() {
    Keymap maps[] = {emacs_standard_keymap, vi_insertion_keymap, vi_movement_keymap};
    for (Keymap map : maps) {
        rl_bind_key_in_map('\r', AcceptCommand, map);
        rl_bind_key_in_map('\n', AcceptCommand, map);
        rl_bind_key_in_map(CTRL('L'), RedrawCommand, map);
        for (const RowLabel& row : RowLabels) {
            for (char letter : {row.copyKey, Engine::AsciiUpCase(row.copyKey)}) {
                char sequence[] = {'\\', 'C', '-', 'x', letter, '\0'};
                rl_bind_keyseq_in_map(sequence, CopyCommand, map);
            }
        }
        rl_bind_keyseq_in_map("\\C-x?", ToggleHintCommand, map);
        rl_bind_keyseq_in_map("\\C-xf", ListFunctionsCommand, map);
        rl_bind_keyseq_in_map("\\C-xF", ListFunctionsCommand, map);
        rl_bind_keyseq_in_map("\\C-x.", LastResultCommand, map);
        rl_bind_keyseq_in_map("\\e[200~", PasteCommand, map);
    }
    // Alt+. as readline users know it for the last argument; Alt+Tab would
    // insert a raw tab, which the engine does not take as a blank.
    for (Keymap map : {emacs_standard_keymap, vi_insertion_keymap})
        rl_bind_keyseq_in_map("\\e.", LastResultCommand, map);
    rl_bind_keyseq_in_map("\\e\\C-i", rl_complete, emacs_standard_keymap);
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

LiveSession::LiveSession(const TerminalCaps& caps, LiveSettings settings, FILE* in, FILE* out)
    : caps_(caps), settings_(std::move(settings)), in_(in), out_(out), render_(caps),
      history_(settings_.historyPath), hintShown_(settings_.hint) {
    Running = this;
}

LiveSession::~LiveSession() {
    if (!finished_) Leave();
    rl_redisplay_function = rl_redisplay;
    rl_pre_input_hook = nullptr;
    rl_completion_display_matches_hook = nullptr;
    rl_attempted_completion_function = nullptr;
    rl_completion_entry_function = nullptr;
    rl_prep_term_function = rl_prep_terminal;
    rl_deprep_term_function = rl_deprep_terminal;
    Running = nullptr;
}

void LiveSession::Start() {
    rl_readline_name = "numora-cli";
    rl_instream = in_;
    rl_outstream = out_;
    // The loop of RunLiveMode receives the signals and says what they mean.
    rl_catch_signals = 0;
    rl_catch_sigwinch = 0;
    rl_change_environment = 0;
    // Tab completes a name; the candidates go to the status line, since a
    // list printed below the line would run over the rows.
    rl_inhibit_completion = 0;
    rl_attempted_completion_function = CompleteName;
    rl_completion_entry_function = NoCompletion;
    rl_completion_display_matches_hook = ShowMatches;
    rl_basic_word_break_characters = WordBreaks;
    rl_completer_word_break_characters = WordBreaks;
    rl_pre_input_hook = PreInputHook;
    for (const CommandRow& c : Commands)
        rl_add_defun(c.name, c.function, -1);
    rl_initialize();
    BindKeys();
    // The rows stand right below the input line, which therefore stays one
    // screen line long and scrolls sideways, as the window's entry field does.
    rl_variable_bind("horizontal-scroll-mode", "on");
    rl_redisplay_function = RedisplayHook;
    rl_prep_term_function = PrepareHook;
    rl_deprep_term_function = RestoreHook;

    using_history();
    stifle_history(static_cast<int>(HistoryLimit));
    for (const std::string& line : history_.Load())
        add_history(line.c_str());
    // A file that may not be written is left alone; the user learns why once.
    // (The path came from the environment: shown in the visible notation.)
    if (std::string problem = history_.Problem(); !problem.empty()) {
        historyReported_ = true;
        pendingNote_ = ShowControls(problem);
    }

    int lines = 24, columns = 80;
    rl_get_screen_size(&lines, &columns);
    render_.SetSize(columns, lines);
    ReserveArea();
    Flush();
    rl_callback_handler_install(Prompt.data(), LineHook);
}

void LiveSession::ReadInput() {
    rl_callback_read_char();
}

void LiveSession::Resizing() {
    // Every further narrowing rewraps what stands below the line; an empty
    // area has nothing to rewrap.
    render_.Clear(buffer_);
    Flush();
}

void LiveSession::Resized() {
    // readline redraws its line at once; the rows wait for the new size.
    resizing_ = true;
    rl_resize_terminal();
    resizing_ = false;
    int lines = 24, columns = 80;
    rl_get_screen_size(&lines, &columns);
    render_.SetSize(columns, lines);
    RedrawAll();
}

void LiveSession::PrepareTerminal(int meta) {
    if (prepared_) return;
    rl_prep_terminal(meta);
    prepared_ = true;
}

void LiveSession::RestoreTerminal(bool leaving) {
    if (!prepared_ || !leaving) return;
    rl_deprep_terminal();
    prepared_ = false;
}

void LiveSession::Suspend() {
    rl_cleanup_after_signal();
    RestoreTerminal(true);
    buffer_ += caps_.Get(Cap::CarriageReturn);
    buffer_ += '\n';
    buffer_ += caps_.Get(Cap::ClearToScreenEnd);
    Flush();
}

void LiveSession::Resume() {
    rl_reset_after_signal();
    RedrawAll();
}

void LiveSession::Leave() {
    if (finished_) return;
    finished_ = true;
    rl_callback_handler_remove();
    RestoreTerminal(true);
    // The line stays in the scrollback; the rows go, and the shell's prompt
    // comes on the next line.
    buffer_ += caps_.Get(Cap::CarriageReturn);
    buffer_ += '\n';
    buffer_ += caps_.Get(Cap::ClearToScreenEnd);
    Flush();
}

void LiveSession::AfterRedisplay() {
    if (resizing_) return;
    std::string_view line(rl_line_buffer, static_cast<std::size_t>(rl_end));
    if (!evaluated_ || line != text_) {
        text_ = line;
        evaluated_ = true;
        Evaluate();
        errorShown_ = false;
        note_ = std::move(pendingNote_);
        pendingNote_.clear();
    }
    BuildStatus();
    view_.hint = hintShown_ ? std::string(LiveHint) : std::string();
    render_.Update(view_, buffer_);
    Flush();
}

void LiveSession::Evaluate() {
    std::string_view expression = TerminalToCodePage(text_, converted_);
    tooLong_ = expression.size() > MaxExpressionLength;
    if (tooLong_) {
        ok_ = false;
        errorPosition_ = static_cast<long>(MaxExpressionLength);
    } else {
        const EvaluateResult result = ::Evaluate(expression, settings_.language.national);
        ok_ = !result.errorFlag;
        if (ok_) {
            FormatResults(result.value, texts_, settings_.language.overflowText);
        } else {
            errorIndex_ = result.errorIndex & 7;
            errorPosition_ = result.errorPosition;
            operation_ = result.OperationName();
        }
    }
    for (const ResultRow& row : ResultRows)
        view_.rows[static_cast<std::size_t>(row.mode - 1)] =
            ok_ ? VisibleText(texts_[row.mode]) : std::string();
}

void LiveSession::BuildStatus() {
    if (errorShown_) {
        view_.status = StatusKind::Error;
        view_.statusText = tooLong_ ? std::string(TooLongText)
                                    : settings_.errorTexts[static_cast<std::size_t>(errorIndex_)] +
                                          VisibleText(operation_.view());
        view_.caretColumn = CaretColumn();
    } else if (!note_.empty()) {
        view_.status = StatusKind::Note;
        view_.statusText = note_;
    } else {
        view_.status = StatusKind::None;
        view_.statusText.clear();
    }
}

// Byte offset in text_ of the character after the offending one: the window
// puts its cursor there, and so does live mode.
std::size_t LiveSession::CursorAfterError() const {
    long characters = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        bool starts = converted_.empty() || !IsContinuationByte(text_[i]);
        if (starts && characters++ == errorPosition_ + 1) return i;
    }
    return text_.size();
}

// The screen column of the offending character, as readline shows the line:
// a control character as "^X", a tab up to the next multiple of eight. -1 when
// the line is too long to stand unscrolled.
int LiveSession::CaretColumn() const {
    int column = TextColumns(Prompt);
    int caret = -1;
    long characters = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text_[i]);
        bool starts = converted_.empty() || !IsContinuationByte(text_[i]);
        if (!starts) continue;
        if (characters++ == errorPosition_) caret = column;
        if (c == '\t') {
            column = (column / 8 + 1) * 8;
        } else if (std::size_t hidden = c >= 0xC2 ? HiddenControlLength(text_, i) : 0) {
            column += TextColumns(HiddenControlNotation(text_, i, hidden));
        } else {
            column += c < 0x20 || c == 0x7F ? 2 : 1;
        }
    }
    if (caret < 0) caret = column; // the end of the line
    int lines = 0, columns = 0;
    rl_get_screen_size(&lines, &columns);
    return column < columns - 2 ? caret : -1;
}

// Enter keeps every line that is not blank, its answer or its fault, in the
// scrollback and starts a new one, as bc and python do: a pasted list of
// lines is answered line by line, and Up brings a faulty line back to mend.
int LiveSession::OnAccept(int key) {
    // Shown and evaluated first: a pasted line arrives without a redisplay.
    (*rl_redisplay_function)();
    if (IsBlank(text_)) return 0;
    return rl_newline(1, key);
}

int LiveSession::OnCopy(int key) {
    char letter = Engine::AsciiLowCase(static_cast<char>(key));
    const RowLabel* row = nullptr;
    for (const RowLabel& r : RowLabels)
        if (r.copyKey == letter) row = &r;
    if (!row || text_.empty()) return 0;
    if (!ok_) {
        // As the window's buttons: no value, so the reason is shown instead.
        errorShown_ = true;
        rl_point = static_cast<int>(CursorAfterError());
        return 0;
    }
    std::string name(row->name);
    if (texts_[row->mode].view() == settings_.language.overflowText.view()) {
        // The row shows why it has no text; that is nothing to paste anywhere.
        note_ = "Nothing copied: " + name + " is " + VisibleText(texts_[row->mode].view());
        return 0;
    }
    // The clipboard gets the text itself; the note shows its controls visibly
    // and says only what was done.
    ShortString form = ClipboardForm(settings_.language, row->mode, texts_[row->mode]);
    CopyOutcome copy = CopyText(CodePageToUtf8(form.view()), settings_.tmux);
    buffer_ += copy.request;
    note_ = name + " " + VisibleText(form.view()) +
            (copy.way == CopyWay::TmuxBuffer ? " copied to tmux's paste buffer"
                                             : " sent to the terminal's clipboard");
    return 0;
}

// The text between the paste's start and end, typed line by line as if each
// line was typed and entered: its tabs as blanks, its line ends as Enter.
int LiveSession::OnPaste() {
    std::string text;
    while (!text.ends_with(PasteEnd)) {
        int c = rl_read_key();
        if (c < 0) break; // the terminal went away mid-paste
        text += static_cast<char>(c);
    }
    if (text.ends_with(PasteEnd)) text.resize(text.size() - PasteEnd.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            c = '\n';
        } else if (c == '\t') {
            c = ' ';
        }
        paste_ += c;
    }
    FeedPaste();
    return 0;
}

// Types the next line of the paste; a whole line is entered at once (Enter is
// pushed back as the next key), and the one after it waits for the next
// prompt. The last part without a line end stays on the line for editing.
void LiveSession::FeedPaste() {
    while (!paste_.empty()) {
        std::size_t end = paste_.find('\n');
        std::string part = paste_.substr(0, end);
        paste_.erase(0, end == std::string::npos ? paste_.size() : end + 1);
        if (!part.empty()) rl_insert_text(part.c_str());
        if (end == std::string::npos) return;
        std::string_view line(rl_line_buffer, static_cast<std::size_t>(rl_end));
        if (IsBlank(line)) continue; // a blank line is nothing to enter
        rl_stuff_char('\r');
        return;
    }
}

void LiveSession::BeforeInput() {
    if (paste_.empty()) return;
    FeedPaste();
    // The text stays on the new line without a key that would show it.
    if (paste_.empty()) (*rl_redisplay_function)();
}

void LiveSession::ShowCandidates(char** matches, int count) {
    // matches[0] is what the word became; the candidates follow.
    std::string list;
    int width = render_.Width();
    for (int i = 1; i <= count; ++i) {
        std::string name = ShowControls(matches[i]);
        std::size_t more = i < count ? 5 : 0; // room for "  ..."
        if (TextColumns(list) + 2 + TextColumns(name) + static_cast<int>(more) > width && i > 1) {
            list += "  ...";
            break;
        }
        if (!list.empty()) list += "  ";
        list += name;
    }
    note_ = std::move(list);
    BuildStatus();
    render_.Update(view_, buffer_);
    Flush();
}

int LiveSession::OnLastResult() {
    if (lastResult_.empty()) {
        rl_ding();
        return 0;
    }
    rl_insert_text(lastResult_.c_str());
    return 0;
}

// The function list goes into the scrollback, the line and its rows below it.
int LiveSession::OnListFunctions() {
    buffer_ += caps_.Get(Cap::CarriageReturn);
    buffer_ += caps_.Get(Cap::ClearToScreenEnd);
    buffer_ += FunctionListText(settings_.functionTexts);
    buffer_ += '\n';
    ReserveArea();
    render_.Invalidate();
    Flush();
    rl_on_new_line();
    (*rl_redisplay_function)();
    return 0;
}

// readline writes the line as it holds it; a C1 control or a bidirectional
// override in it (typed, pasted or from the history file) would reach the
// terminal raw. The line is handed to readline's display in its visible
// notation for the time of the redisplay, the cursor at the same character.
void LiveSession::RedisplayVisibly() {
    std::string_view line(rl_line_buffer, static_cast<std::size_t>(rl_end));
    if (!HasHiddenControls(line)) {
        rl_redisplay();
        return;
    }
    std::string shown;
    int point = 0, mark = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (static_cast<int>(i) == rl_point) point = static_cast<int>(shown.size());
        if (static_cast<int>(i) == rl_mark) mark = static_cast<int>(shown.size());
        if (i == line.size()) break;
        if (std::size_t hidden = HiddenControlLength(line, i)) {
            shown += HiddenControlNotation(line, i, hidden);
            i += hidden - 1;
        } else {
            shown += line[i];
        }
    }
    char* buffer = rl_line_buffer;
    int end = rl_end, savedPoint = rl_point, savedMark = rl_mark;
    rl_line_buffer = shown.data();
    rl_end = static_cast<int>(shown.size());
    rl_point = point;
    rl_mark = mark;
    rl_redisplay();
    rl_line_buffer = buffer;
    rl_end = end;
    rl_point = savedPoint;
    rl_mark = savedMark;
}

int LiveSession::OnRedraw(int count, int key) {
    render_.Invalidate();
    return rl_clear_screen(count, key);
}

int LiveSession::OnToggleHint() {
    hintShown_ = !hintShown_;
    RedrawAll();
    return 0;
}

void LiveSession::OnLine(char* line) {
    if (!line) { // Ctrl+D on an empty line
        Leave();
        return;
    }
    Commit(line);
    std::free(line);
}

// readline has moved the cursor to the start of the line below the input:
// the rows follow as row mode prints them, and a new line starts below.
void LiveSession::Commit(std::string_view line) {
    buffer_ += caps_.Get(Cap::ClearToScreenEnd);
    // A line wider than the screen was shown scrolled sideways; the
    // scrollback gets all of it, wrapped by the terminal.
    int lines = 0, columns = 0;
    rl_get_screen_size(&lines, &columns);
    if (TextColumns(Prompt) + TextColumns(ShowControls(line)) >= columns - 2) {
        caps_.MoveUp(buffer_, 1);
        buffer_ += caps_.Get(Cap::CarriageReturn);
        buffer_ += caps_.Get(Cap::ClearToScreenEnd);
        buffer_ += Prompt;
        buffer_ += ShowControls(line);
        buffer_ += '\n';
    }
    if (ok_) {
        for (const RowLabel& row : RowLabels) {
            buffer_ += row.label();
            buffer_ += view_.rows[row.mode - 1];
            buffer_ += '\n';
        }
        // Alt+. brings the value back as a number that reads back: the Dec
        // text, or the Exp text where Dec shows the overflow text.
        lastResult_ = texts_[Dec].view() == settings_.language.overflowText.view()
                          ? VisibleText(texts_[Exp].view())
                          : view_.rows[Dec - 1];
    } else {
        // The fault as the status line showed it: the caret under the
        // character, the message beside it or, when it does not fit, below.
        std::string message = tooLong_
                                  ? std::string(TooLongText)
                                  : settings_.errorTexts[static_cast<std::size_t>(errorIndex_)] +
                                        VisibleText(operation_.view());
        int caret = CaretColumn();
        if (caret >= 0) {
            buffer_.append(static_cast<std::size_t>(caret), ' ');
            buffer_ += '^';
            buffer_ += caret + 2 + TextColumns(message) <= render_.Width() ? ' ' : '\n';
        }
        buffer_ += message;
        buffer_ += '\n';
    }
    buffer_ += '\n';

    std::string entry(line);
    for (int i = history_length - 1; i >= 0; --i) {
        HIST_ENTRY* old = history_get(history_base + i);
        if (old && entry == old->line) {
            if (HIST_ENTRY* removed = remove_history(i)) free_history_entry(removed);
            break;
        }
    }
    add_history(entry.c_str());
    if (!settings_.historyPath.empty() && !history_.Add(entry) && !historyReported_) {
        historyReported_ = true;
        pendingNote_ = ShowControls(history_.Problem());
        if (pendingNote_.empty())
            pendingNote_ =
                "The history could not be saved in " + ShowControls(settings_.historyPath);
    }

    evaluated_ = false;
    errorShown_ = false;
    ReserveArea();
    render_.Invalidate();
    Flush();
}

// Makes room for the area below the input line, scrolling when the line is
// near the bottom, and returns to the line's start.
//
// Two spare lines stay below the area where the screen has room: a terminal
// made narrower rewraps the hint and the status line, and where the area
// ends at the screen's bottom it pushes a line into its scrollback for each
// extra line, moving the text but (tmux, for one) not the cursor.
void LiveSession::ReserveArea() {
    constexpr int SpareLines = 2;
    int lines = 24, columns = 80;
    rl_get_screen_size(&lines, &columns);
    int height = LiveRender::AreaHeight(hintShown_);
    height = std::max(height, std::min(height + SpareLines, lines - 1));
    buffer_.append(static_cast<std::size_t>(height), '\n');
    caps_.MoveUp(buffer_, height);
    buffer_ += caps_.Get(Cap::CarriageReturn);
}

void LiveSession::RedrawAll() {
    buffer_ += caps_.Get(Cap::CarriageReturn);
    buffer_ += caps_.Get(Cap::ClearToScreenEnd);
    ReserveArea();
    render_.Invalidate();
    Flush();
    rl_forced_update_display();
}

void LiveSession::Flush() {
    if (buffer_.empty()) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size() ||
        std::fflush(out_) != 0) {
        if (outputGood_) outputError_ = errno;
        outputGood_ = false;
    }
    buffer_.clear();
}
