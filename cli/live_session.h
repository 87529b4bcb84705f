// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of live mode: the input line edited by GNU readline (through its
// callback interface, so that the caller owns the loop), evaluated after every
// change, with the rows drawn below it by a LiveRender. The streams are
// parameters, so that a benchmark can type into a pipe and count the output.

#include <array>
#include <cstdio>
#include <string>

#include "cli/live_render.h"
#include "cli/terminal_caps.h"
#include "engine/short_string.h"
#include "l10n/message_file.h"
#include "numfmt/result_format.h"
#include "platform/os/history_file.h"

struct LiveSettings {
    // The catalogue texts of the engine's error indexes 0..7, terminal encoding.
    std::array<std::string, 8> errorTexts;
    bool hint = true;
    std::string historyPath; // empty: no history file
    // The loaded message file: the engine's locale, the overflow text, the
    // clipboard forms.
    LanguageSettings language;
};

// The one-line key hint (English: the message file has no key for it).
// Short enough for a 60-column terminal.
inline constexpr std::string_view LiveHint =
    "Ctrl+X d/h/b/o/e/t: copy  Ctrl+X ?: hide hint  Ctrl+D: quit";

class LiveSession {
  public:
    // readline reads in, and everything is written to out. Only one session
    // can exist at a time: readline is one per process.
    LiveSession(const TerminalCaps& caps, LiveSettings settings, FILE* in, FILE* out);
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Prepares the terminal and draws the prompt and the rows.
    void Start();
    // Hands readline the next input byte (call when in is readable).
    void ReadInput();
    // The terminal's size changed: readline is told, everything is redrawn.
    void Resized();
    // Ctrl+Z: the terminal as it was, the process stopped; redrawn on return.
    void Suspend();
    void Resume();
    // Leaves as Ctrl+D does: the terminal as it was, the cursor below the line.
    void Leave();

    bool Finished() const { return finished_; }
    // False once writing to out has failed.
    bool OutputGood() const { return outputGood_; }

    // readline's hooks and commands (free functions of its C interface) come here.
    void PrepareTerminal(int meta);
    void RestoreTerminal(bool leaving); // only leaving (or stopping) restores
    void AfterRedisplay();
    void OnLine(char* line);
    int OnAccept(int key);
    int OnCopy(int key);
    int OnRedraw(int count, int key);
    int OnToggleHint();

  private:
    void Evaluate();
    void BuildStatus();
    int CaretColumn() const;
    std::size_t CursorAfterError() const;
    void Commit(std::string_view line);
    void ReserveArea();
    void RedrawAll();
    void Flush();

    const TerminalCaps& caps_;
    LiveSettings settings_;
    FILE* in_;
    FILE* out_;
    LiveRender render_;
    LiveView view_;
    HistoryFile history_;

    std::string text_;       // the line as last evaluated (terminal text)
    bool evaluated_ = false; // text_ is up to date
    std::string converted_;  // code-page bytes of text_, when converted
    bool ok_ = false;
    int errorIndex_ = 0;
    long errorPosition_ = 0; // in code-page characters
    ShortString operation_;
    bool tooLong_ = false;
    ResultTextArray texts_;

    bool errorShown_ = false; // Enter (or a copy key) asked why there is no value
    std::string note_;        // a confirmation, until the line changes
    std::string pendingNote_; // shown from the next line on
    bool hintShown_;
    bool historyReported_ = false;
    bool prepared_ = false; // the terminal is in readline's mode
    bool resizing_ = false;
    bool finished_ = false;
    bool outputGood_ = true;
    std::string buffer_; // what goes to out at the next Flush
};
