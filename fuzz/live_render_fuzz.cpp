// SPDX-License-Identifier: GPL-3.0-or-later
// Live mode's drawing of the area below the input line, driven by any bytes
// through a script of screen sizes, views (rows, status, caret, hint) and
// redraws, on terminals with and without column addressing and colours.
// Besides not crashing: a drawing is bracketed by the cursor's save and
// restore; drawing the same view again writes nothing; what the texts bring
// reaches the terminal only in the visible notation (no BEL, no C1 control);
// the error line never passes the screen's width.

#include <array>
#include <string>

#include "cli/live_render.h"
#include "cli/terminal_caps.h"
#include "cli/terminal_text.h"
#include "fuzz/fuzz_support.h"

namespace {

using numora::fuzz::Require;

class Script {
  public:
    explicit Script(std::string_view bytes) : bytes_(bytes) {}
    bool More() const { return at_ < bytes_.size(); }
    unsigned Byte() { return More() ? static_cast<unsigned char>(bytes_[at_++]) : 0u; }
    // A text of up to 255 bytes, as the terminal would show it.
    std::string Text() {
        std::size_t length = Byte();
        std::string_view raw = bytes_.substr(at_, length);
        at_ += raw.size();
        return ShowControls(raw);
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

const TerminalCaps& Caps(unsigned which) {
    static const auto loaded = [] {
        std::array<TerminalCaps, 3> caps;
        (void)caps[0].Load("xterm-256color", true);
        (void)caps[1].Load("vt100", true); // no column address, no colours
        (void)caps[2].Load("xterm-256color", false);
        return caps;
    }();
    return loaded[which % loaded.size()];
}

bool HasRawControls(const std::string& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\a') return true;
        if (static_cast<unsigned char>(out[i]) == 0xC2 && i + 1 < out.size() &&
            static_cast<unsigned char>(out[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(out[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script script(numora::fuzz::Bytes(data, size));
    const TerminalCaps& caps = Caps(script.Byte());
    LiveRender render(caps);
    LiveView view;
    int columns = 80;
    for (int steps = 0; script.More() && steps < 200; ++steps) {
        std::string out;
        switch (script.Byte() % 6) {
        case 0:
            columns = static_cast<int>(script.Byte()) + 1;
            render.SetSize(columns, static_cast<int>(script.Byte() % 64));
            break;
        case 1:
            view.rows[script.Byte() % view.rows.size()] = script.Text();
            break;
        case 2:
            view.status = static_cast<StatusKind>(script.Byte() % 3);
            view.statusText = script.Text();
            view.caretColumn = static_cast<int>(script.Byte()) - 2;
            break;
        case 3:
            view.hint = script.Text();
            break;
        case 4:
            if (script.Byte() % 2)
                render.Invalidate();
            else
                render.Clear(out);
            break;
        case 5: {
            std::string message = script.Text();
            int caret = static_cast<int>(script.Byte()) - 2;
            int width = static_cast<int>(script.Byte()) + 1;
            if (TextColumns(ErrorLine(message, caret, width)) > width)
                Require("the error line passes the screen's width");
            break;
        }
        }
        out.clear();
        render.Update(view, out);
        if (!out.empty() && (!out.starts_with(caps.Get(Cap::SaveCursor)) ||
                             !out.ends_with(caps.Get(Cap::RestoreCursor))))
            Require("a drawing not between the cursor's save and restore");
        if (HasRawControls(out)) Require("a text's control reached the terminal raw");
        std::string again;
        render.Update(view, again);
        if (!again.empty()) Require("the same view drawn twice writes again");
    }
    return 0;
}
