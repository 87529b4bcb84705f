// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal's clipboard: the OSC 52 request, which xterm, kitty, foot and
// tmux understand, also over ssh. Terminfo has no standard capability for it,
// so this is the one control sequence that live mode writes itself.

#include <string>
#include <string_view>

std::string Base64(std::string_view bytes);

// The request that puts text (UTF-8) on the clipboard.
std::string ClipboardRequest(std::string_view text);
