// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where live mode's copy keys put a text. Inside tmux the text goes into
// tmux's paste buffer (and on to the outer terminal's clipboard where tmux
// passes it on), which tmux pastes whatever its set-clipboard option says;
// elsewhere it is sent to the terminal as an OSC 52 request, which the
// terminal may honour or ignore without telling: live mode then says only
// what it did.

#include <string>
#include <string_view>

enum class CopyWay { TmuxBuffer, TerminalRequest };

struct CopyOutcome {
    CopyWay way;
    std::string request; // TerminalRequest: what to write to the terminal
};

// text in UTF-8. tmux: the TMUX variable's value, null outside tmux. Runs
// "tmux load-buffer -w -" (no shell) with the text on its standard input;
// when that fails, the terminal request is the way.
CopyOutcome CopyText(std::string_view text, const char* tmux);

// Runs argv[0], found on PATH, with input on its standard input and its other
// output to /dev/null; true when it exited with status 0 within deadlineMs.
[[nodiscard]] bool RunWithInput(const char* const* argv, std::string_view input, int deadlineMs);
