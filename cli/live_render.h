// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The area that live mode draws below the input line: a status line (the
// error with its caret, or a confirmation), the result rows and the key
// hint. It remembers what each line shows and writes only the lines that
// change, moving relative to the input line's cursor, so that it can draw into
// any buffer: the terminal's, a test's or a benchmark's.

#include <array>
#include <string>
#include <string_view>

#include "cli/terminal_caps.h"
#include "numfmt/result_format.h"

enum class StatusKind : unsigned char { None, Error, Note };

struct LiveView {
    // The row texts in DisplayMode order (the top row first), in the terminal's
    // encoding; an empty text leaves its row blank.
    std::array<std::string, DisplayModeCount> rows;
    StatusKind status = StatusKind::None;
    std::string statusText;
    // Error: the screen column of the offending character, -1 when unknown.
    int caretColumn = -1;
    std::string hint; // empty: the hint line is hidden
};

// Screen columns of a UTF-8 text (every character of the code pages is one column).
int TextColumns(std::string_view text);

class LiveRender {
  public:
    explicit LiveRender(const TerminalCaps& caps) : caps_(caps) {}

    // The terminal's size; what is on screen is then unknown.
    void SetSize(int columns, int lines);
    // The area below the input line is blank or unknown: the next Update
    // draws every line.
    void Invalidate() { drawn_ = false; }
    // Lines the area takes below the input line.
    static int AreaHeight(bool hint) { return hint ? LineCount : LineCount - 1; }

    // Appends to out what brings the area from what it shows to view. The
    // cursor stands on the input line; it is saved before and restored after,
    // so that readline finds it where it left it. Nothing when nothing changed.
    void Update(const LiveView& view, std::string& out);

  private:
    // The status line, a line per result row, the hint line.
    static constexpr int StatusLine = 0, FirstRowLine = 1,
                         HintLine = FirstRowLine + DisplayModeCount, LineCount = HintLine + 1;

    struct Line {
        std::string text; // what the line shows after its label (rows) or in all
        StatusKind kind = StatusKind::None;
        bool operator==(const Line&) const = default;
    };
    Line Compose(const LiveView& view, int index) const;
    void Draw(int index, const Line& line, std::string& out) const;
    int Width() const { return caps_.LastColumnUsable() ? columns_ : columns_ - 1; }

    const TerminalCaps& caps_;
    int columns_ = 80;
    int lines_ = 24;
    bool drawn_ = false;
    std::array<Line, LineCount> shown_;
};
