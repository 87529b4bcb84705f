// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/live_session.h"

#include <algorithm>
#include <cstdlib>

// readline's headers need stdio first.
#include <readline/history.h>
#include <readline/readline.h>

#include "cli/answer_writer.h"
#include "cli/osc52.h"
#include "cli/row_labels.h"
#include "cli/terminal_text.h"
#include "engine/case_map.h"
#include "engine/evaluator.h"
#include "l10n/message_file.h"
#include "platform/os/codepage.h"

namespace {

constexpr std::string_view Prompt = "> ";

// readline calls its hooks and commands without any context of ours, so the
// running session is the one place they can find it.
LiveSession* Running = nullptr;

void RedisplayHook() {
    rl_redisplay();
    if (Running) Running->AfterRedisplay();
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
};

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
    }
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
    // Tab inserts itself: there is nothing to complete, and a list printed
    // below the line would run over the rows.
    rl_inhibit_completion = 1;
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
        } else {
            column += c < 0x20 || c == 0x7F ? 2 : 1;
        }
    }
    if (caret < 0) caret = column; // the end of the line
    int lines = 0, columns = 0;
    rl_get_screen_size(&lines, &columns);
    return column < columns - 2 ? caret : -1;
}

int LiveSession::OnAccept(int key) {
    if (!evaluated_) AfterRedisplay();
    if (text_.empty()) return 0;
    if (ok_) return rl_newline(1, key);
    errorShown_ = true;
    rl_point = static_cast<int>(CursorAfterError());
    return 0;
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
    // The clipboard gets the text itself; the note shows its controls visibly.
    ShortString form = ClipboardForm(settings_.language, row->mode, texts_[row->mode]);
    buffer_ += ClipboardRequest(CodePageToUtf8(form.view()));
    note_ = "Copied " + std::string(row->name) + ": " + VisibleText(form.view());
    return 0;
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
    for (const RowLabel& row : RowLabels) {
        buffer_ += row.label();
        buffer_ += view_.rows[row.mode - 1];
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
void LiveSession::ReserveArea() {
    int height = LiveRender::AreaHeight(hintShown_);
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
        std::fflush(out_) != 0)
        outputGood_ = false;
    buffer_.clear();
}
