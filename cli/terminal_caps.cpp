// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_caps.h"

#include <term.h>

namespace {

struct CapRow {
    Cap cap;
    const char* name; // terminfo's short name
    bool needed;      // live mode cannot draw without it
};

constexpr CapRow CapRows[] = {
    {Cap::CarriageReturn, "cr", true},
    {Cap::ClearToLineEnd, "el", true},
    {Cap::ClearToScreenEnd, "ed", true},
    {Cap::SaveCursor, "sc", true},
    {Cap::RestoreCursor, "rc", true},
    {Cap::Down, "cud", true},
    {Cap::Up, "cuu", true},
    {Cap::Column, "hpa", false},
    {Cap::Right, "cuf", false},
    {Cap::Foreground, "setaf", false},
    {Cap::Dim, "dim", false},
    {Cap::Bold, "bold", false},
    {Cap::Plain, "sgr0", false},
};

constexpr bool CapRowsInOrder() {
    int i = 0;
    for (const CapRow& row : CapRows)
        if (static_cast<int>(row.cap) != i++) return false;
    return i == static_cast<int>(Cap::Plain) + 1;
}
static_assert(CapRowsInOrder());

// Padding ("$<5>") asks a slow terminal for a pause; terminals fast enough
// for live mode need none, and the text must not reach the screen.
std::string WithoutPadding(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while (*end && *end != '>')
                ++end;
            if (*end == '>') {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

} // namespace

bool TerminalCaps::Load(const char* term, bool colour) {
    if (!term || !*term) return false;
    // The entry is read into a terminal of its own, copied and released, so
    // that nothing stays behind for (or is taken from) readline's own use.
    TERMINAL* previous = cur_term;
    int status = 0;
    if (setupterm(term, -1, &status) != 0) {
        set_curterm(previous);
        return false;
    }
    bool usable = true;
    for (const CapRow& row : CapRows) {
        char* s = tigetstr(row.name);
        bool present = s && s != reinterpret_cast<char*>(-1);
        usable &= present || !row.needed;
        strings_[static_cast<int>(row.cap)] = present ? WithoutPadding(s) : std::string();
    }
    usable &= Has(Cap::Column) || Has(Cap::Right);
    colour_ = colour && tigetnum("colors") >= 8 && Has(Cap::Foreground) && Has(Cap::Plain);
    lastColumnUsable_ = tigetflag("am") <= 0 || tigetflag("xenl") > 0;
    del_curterm(cur_term);
    set_curterm(previous);
    return usable;
}

void TerminalCaps::AppendParameterised(std::string& out, Cap cap, int parameter) const {
    // tiparm expands into a buffer of its own; copied at once.
    const char* s = tiparm(Get(cap).data(), parameter);
    if (s) out += s;
}

// (term.h defines "lines" and "columns" as macros: the names below avoid them.)
void TerminalCaps::MoveDown(std::string& out, int count) const {
    if (count > 0) AppendParameterised(out, Cap::Down, count);
}

void TerminalCaps::MoveUp(std::string& out, int count) const {
    if (count > 0) AppendParameterised(out, Cap::Up, count);
}

void TerminalCaps::MoveToColumn(std::string& out, int column) const {
    if (Has(Cap::Column)) {
        AppendParameterised(out, Cap::Column, column);
        return;
    }
    out += Get(Cap::CarriageReturn);
    if (column > 0) AppendParameterised(out, Cap::Right, column);
}

void TerminalCaps::SetInk(std::string& out, Ink ink) const {
    if (colour_) AppendParameterised(out, Cap::Foreground, static_cast<int>(ink));
}
