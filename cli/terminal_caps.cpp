// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_caps.h"

#include <cctype>
#include <cstring>

#include <term.h>

namespace {

struct CapRow {
    Cap cap;
    const char* name; // terminfo's short name
    bool needed;      // live mode cannot draw without it
    int parameters;   // the numbers it takes
};

constexpr CapRow CapRows[] = {
    {Cap::CarriageReturn, "cr", true, 0},
    {Cap::ClearToLineEnd, "el", true, 0},
    {Cap::ClearToScreenEnd, "ed", true, 0},
    {Cap::SaveCursor, "sc", true, 0},
    {Cap::RestoreCursor, "rc", true, 0},
    {Cap::Down, "cud", true, 1},
    {Cap::Up, "cuu", true, 1},
    {Cap::Column, "hpa", false, 1},
    {Cap::Right, "cuf", false, 1},
    {Cap::Foreground, "setaf", false, 1},
    {Cap::Dim, "dim", false, 0},
    {Cap::Bold, "bold", false, 0},
    {Cap::Plain, "sgr0", false, 0},
    {Cap::WrapOff, "rmam", false, 0},
    {Cap::WrapOn, "smam", false, 0},
};

constexpr bool CapRowsInOrder() {
    int i = 0;
    for (const CapRow& row : CapRows)
        if (static_cast<int>(row.cap) != i++) return false;
    return i == static_cast<int>(Cap::WrapOn) + 1;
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

bool NumericCapability(std::string_view text, int parameters) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (++i >= text.size()) return false;
        char c = text[i];
        switch (c) {
        case 'p': // a parameter: one of those given
            if (++i >= text.size() || text[i] < '1' || text[i] - '0' > parameters) return false;
            break;
        case 'P':
        case 'g': // a variable
            if (++i >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i])))
                return false;
            break;
        case '\'': // a character constant, %'c'
            if (i + 2 >= text.size() || text[i + 2] != '\'') return false;
            i += 2;
            break;
        case '{': { // a number constant, %{42}
            std::size_t end = text.find('}', i);
            if (end == std::string_view::npos || end == i + 1) return false;
            for (std::size_t k = i + 1; k < end; ++k)
                if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
            i = end;
            break;
        }
        default:
            // The operators on numbers and the conditionals.
            if (std::strchr("%i+-*/m&|^=<>AO!~?te;", c) && c != '\0') break;
            // A number printed: %[[:]flags][width[.precision]]{d,o,x,X,c}. "%s"
            // and "%l" work on strings, which these capabilities never get.
            if (c == ':') ++i;
            while (i < text.size() && text[i] != '\0' && std::strchr("-+# ", text[i]))
                ++i;
            while (i < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
                ++i;
            if (i >= text.size() || text[i] == '\0' || !std::strchr("doxXc", text[i])) return false;
        }
    }
    return true;
}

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
        // A string that tiparm could not expand safely counts as missing.
        if (present && row.parameters > 0) present = NumericCapability(s, row.parameters);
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
