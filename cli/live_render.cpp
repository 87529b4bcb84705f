// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/live_render.h"

#include <algorithm>

#include "cli/row_labels.h"

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest start of text that takes at most width columns.
std::string_view FitColumns(std::string_view text, int width) {
    int columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (columns++ == width) return text.substr(0, i);
    }
    return text;
}

// A row too long for its place keeps its start, marked as cut: the leading
// digits say the most.
std::string FitRow(std::string_view text, int width) {
    if (TextColumns(text) <= width) return std::string(text);
    if (width < 2) return {};
    std::string cut(FitColumns(text, width - 1));
    cut += '>';
    return cut;
}

// The caret under the offending character and the message beside it: after
// the caret when it fits there, else before it.
std::string ErrorLine(std::string_view message, int caret, int width) {
    if (caret < 0 || caret >= width) return std::string(FitColumns(message, width));
    int messageColumns = TextColumns(message);
    std::string line;
    if (caret + 2 + messageColumns > width && messageColumns + 1 <= caret) {
        line = message;
        line.append(static_cast<std::size_t>(caret - messageColumns), ' ');
        line += '^';
        return line;
    }
    line.assign(static_cast<std::size_t>(caret), ' ');
    line += "^ ";
    line += message;
    return std::string(FitColumns(line, width));
}

} // namespace

int TextColumns(std::string_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

void LiveRender::SetSize(int columns, int lines) {
    columns_ = std::max(columns, 1);
    lines_ = std::max(lines, 1);
    drawn_ = false;
}

LiveRender::Line LiveRender::Compose(const LiveView& view, int index) const {
    if (index == StatusLine) {
        switch (view.status) {
        case StatusKind::None:
            return {};
        case StatusKind::Note:
            return {std::string(FitColumns(view.statusText, Width())), StatusKind::Note};
        case StatusKind::Error:
            return {ErrorLine(view.statusText, view.caretColumn, Width()), StatusKind::Error};
        }
    }
    if (index == HintLine) return {std::string(FitColumns(view.hint, Width())), StatusKind::None};
    return {FitRow(view.rows[index - FirstRowLine], Width() - static_cast<int>(RowLabelWidth)),
            StatusKind::None};
}

void LiveRender::Draw(int index, const Line& line, std::string& out) const {
    const int labelWidth = static_cast<int>(RowLabelWidth);
    if (index >= FirstRowLine && index < HintLine) {
        if (drawn_) {
            // The label stays; only the text beside it is redrawn.
            caps_.MoveToColumn(out, labelWidth);
            out += caps_.Get(Cap::ClearToLineEnd);
        } else {
            out += caps_.Get(Cap::CarriageReturn);
            out += caps_.Get(Cap::ClearToLineEnd);
            caps_.SetInk(out, Ink::Cyan);
            out += RowLabels[static_cast<std::size_t>(index - FirstRowLine)].label();
            if (caps_.Colour()) out += caps_.Get(Cap::Plain);
        }
        if (line.text.empty()) return;
        int start = std::max(labelWidth, Width() - TextColumns(line.text));
        if (start != labelWidth) caps_.MoveToColumn(out, start);
        out += line.text;
        return;
    }
    out += caps_.Get(Cap::CarriageReturn);
    out += caps_.Get(Cap::ClearToLineEnd);
    if (line.text.empty()) return;
    bool styled = false;
    if (line.kind == StatusKind::Error) {
        caps_.SetInk(out, Ink::Red);
        styled = caps_.Colour();
    } else if (line.kind == StatusKind::Note) {
        caps_.SetInk(out, Ink::Green);
        styled = caps_.Colour();
    } else if (index == HintLine && caps_.Colour() && caps_.Has(Cap::Dim)) {
        out += caps_.Get(Cap::Dim);
        styled = true;
    }
    out += line.text;
    if (styled) out += caps_.Get(Cap::Plain);
}

void LiveRender::Update(const LiveView& view, std::string& out) {
    // Lines below the input line that the area takes and the screen has room
    // for. A hint that was shown is cleared when it goes.
    bool hint = !view.hint.empty() || (drawn_ && !shown_[HintLine].text.empty());
    const int limit = std::min(AreaHeight(hint), lines_ - 1);
    if (!drawn_ && !hint) shown_[HintLine] = {};
    bool saved = false;
    int at = 0; // lines below the input line where the cursor stands
    for (int i = 0; i < limit; ++i) {
        Line want = Compose(view, i);
        if (drawn_ && want == shown_[i]) continue;
        if (!saved) {
            out += caps_.Get(Cap::SaveCursor);
            saved = true;
        }
        caps_.MoveDown(out, i + 1 - at);
        at = i + 1;
        Draw(i, want, out);
        shown_[i] = std::move(want);
    }
    if (saved) out += caps_.Get(Cap::RestoreCursor);
    drawn_ = true;
}
