// SPDX-License-Identifier: GPL-3.0-or-later
// numora-cli's border to the terminal on any bytes: the visible notation of
// terminal text and of code-page text, the conversion to the code page and the
// cut of a broken UTF-8 tail. Besides not crashing: what is shown holds no
// control character, no C1 control and no unseen character, valid UTF-8 stays
// valid, showing it again changes nothing, and a cut tail is a prefix.

#include <string>

#include "cli/terminal_text.h"
#include "fuzz/code_pages.h"
#include "fuzz/fuzz_support.h"
#include "platform/os/codepage.h"

namespace {

using numora::fuzz::Require;

std::string Shown(std::string_view what, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return std::string(what) + " holds a control character";
        if (c >= 0xC2 && HiddenControlLength(text, i) > 0)
            return std::string(what) + " holds a C1 control or an unseen character";
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = numora::fuzz::Bytes(data, size);

    const std::string shown = ShowControls(input);
    Require(Shown("ShowControls", shown));
    if (ShowControls(shown) != shown) Require("ShowControls changes its own output");
    if (IsValidUtf8(input) && !IsValidUtf8(shown)) Require("valid UTF-8 shown as invalid");
    if (HasHiddenControls(shown)) Require("HasHiddenControls finds one in shown text");

    const std::string_view tail = WithoutCutUtf8Tail(input);
    if (input.substr(0, tail.size()) != tail) Require("the cut tail is no prefix");
    if (input.size() - tail.size() > 3) Require("more than a character's tail was cut");

    for (ULONG page : numora::fuzz::FuzzCodePages) {
        (void)numora::fuzz::UseCodePage(page);
        // Code-page text, as the engine's texts and the message file's are.
        const std::string visible = VisibleText(input);
        Require(Shown("VisibleText", visible));
        if (!IsValidUtf8(visible)) Require("VisibleText gives invalid UTF-8");
        std::string storage;
        (void)TerminalToCodePage(input, storage);
    }
    return 0;
}
