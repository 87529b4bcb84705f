// SPDX-License-Identifier: GPL-3.0-or-later
// The input line (ui/input_line.h): its box, the expression it holds, and how
// it shows and walks the history: the list of the newest entries, Up and Down,
// and what a use adds.

#include "ui/input_line.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr ULONG InputReadSize = MaxExpressionLength + 1; // with the zero that ends it
constexpr ULONG HistoryReadSize = 256;                   // the history keeps all 255 characters

void Report(const std::string& problem) {
    // The window has no place for it that would be seen in time: the terminal
    // that started it is where the user can learn of it.
    if (!problem.empty()) std::fprintf(stderr, "numora: %s\n", problem.c_str());
}

} // namespace

void InputLine::Create(HWND client, USHORT id) {
    ENTRYFDATA field{sizeof(ENTRYFDATA), 255, 0, 0};
    hwnd_ = WinCreateWindow(client, WC_COMBOBOX, nullptr, WS_VISIBLE | CBS_DROPDOWN, 0, 0, 0, 0,
                            client, HWND_TOP, id, &field, nullptr);
    Report(history_.Load());
    (void)ShowHistoryInList();
}

void InputLine::Evaluate(const LanguageSettings& language) {
    char buffer[InputReadSize];
    LONG length = WinQueryWindowText(hwnd_, InputReadSize, buffer);
    expression_.assign(std::string_view(buffer, length > 0 ? static_cast<std::size_t>(length) : 0));
    result_ = ::Evaluate(expression_, language.national);
    history_.TextChanged(Text());
}

std::string InputLine::Text() const {
    char buffer[HistoryReadSize];
    LONG length = WinQueryWindowText(hwnd_, HistoryReadSize, buffer);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool InputLine::ShowHistoryInList() {
    const std::vector<std::string>& entries = history_.Entries();
    const int count = static_cast<int>(std::min<std::size_t>(entries.size(), HistoryListLimit));
    WinSendMsg(hwnd_, LM_DELETEALL, MPVOID, MPVOID);
    for (int i = 0; i < count; ++i)
        WinSendMsg(hwnd_, LM_INSERTITEM, MPFROMSHORT(LIT_END),
                   MPFROMP(entries[entries.size() - 1 - static_cast<std::size_t>(i)].c_str()));
    const bool changed = count != listEntries_;
    listEntries_ = count;
    return changed;
}

bool InputLine::Use() {
    const std::string text = Text();
    if (text.empty()) return false;
    const bool known = !history_.Entries().empty() && history_.Entries().back() == text;
    Report(history_.Use(text));
    return !known && ShowHistoryInList();
}

void InputLine::Step(bool older) {
    std::optional<std::string> next = older ? history_.Older(Text()) : history_.Newer();
    if (!next) return;
    // One edit that Ctrl+Z takes back to the line being typed.
    WinSendMsg(hwnd_, EM_REPLACETEXT, MPFROMP(next->c_str()), MPVOID);
}
