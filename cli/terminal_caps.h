// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal's control strings, read once from its terminfo entry: live mode
// draws with these and knows no terminal's escape sequences itself.

#include <array>
#include <string>
#include <string_view>

enum class Cap : int {
    CarriageReturn,
    ClearToLineEnd,
    ClearToScreenEnd,
    SaveCursor,
    RestoreCursor,
    Down,   // parameter: lines
    Up,     // parameter: lines
    Column, // parameter: 0-based column
    Right,  // parameter: columns
    Foreground,
    Dim,
    Bold,
    Plain,
    WrapOff, // automatic margins off: a line too wide is cut, not wrapped
    WrapOn,
};

// Colours that live mode uses, as terminfo numbers them.
enum class Ink : int { Red = 1, Green = 2, Cyan = 6 };

// True when a capability string with parameters can be expanded by terminfo
// with `parameters` numbers and nothing else: every "%" sequence is one that
// works on numbers (no "%s" or "%l", which would take a number for a string),
// and names no parameter beyond those given. An entry that breaks this would
// make the expansion read arguments (or memory) it was never given.
[[nodiscard]] bool NumericCapability(std::string_view text, int parameters);

class TerminalCaps {
  public:
    // Reads the entry of term (the TERM value). False for a terminal that cannot
    // draw live mode (unknown, "dumb", lacking a capability it needs, or with
    // one whose parameters NumericCapability refuses): the caller then answers
    // line by line. An optional capability that is refused is left out. colour: false keeps every
    // colour out (NO_COLOR); a terminal without colours gets none either way.
    [[nodiscard]] bool Load(const char* term, bool colour);

    // A fixed string, padding removed.
    std::string_view Get(Cap cap) const { return strings_[static_cast<int>(cap)]; }
    bool Has(Cap cap) const { return !Get(cap).empty(); }
    bool Colour() const { return colour_; }
    // False for a terminal that wraps at once after writing its last column
    // (automatic margins without the "xenl" delay): drawing then stops short of it.
    bool LastColumnUsable() const { return lastColumnUsable_; }

    void MoveDown(std::string& out, int count) const;
    void MoveUp(std::string& out, int count) const;
    // To a column of the current line.
    void MoveToColumn(std::string& out, int column) const;
    // The start of text in a colour; Plain ends it. Nothing without colours.
    void SetInk(std::string& out, Ink ink) const;

  private:
    void AppendParameterised(std::string& out, Cap cap, int parameter) const;

    static constexpr int Count = static_cast<int>(Cap::WrapOn) + 1;
    std::array<std::string, Count> strings_;
    bool colour_ = false;
    bool lastColumnUsable_ = true;
};
