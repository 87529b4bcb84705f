// SPDX-License-Identifier: GPL-3.0-or-later
// The input line's history (ui/history.h) and how the window shows and walks
// it: the list of the newest entries, Up and Down, and what a use adds.

#include "ui/history.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/codepage.h"
#include "platform/os/textfile.h"
#include "ui/main_window.h"

namespace {

constexpr std::size_t LongestEntry = 255; // what the input line holds

} // namespace

InputHistory::InputHistory(const std::string& path) : file_(path) {}

std::string InputHistory::Load() {
    entries_.clear();
    // The file holds the host's text, as numora-cli got it from the terminal.
    for (const std::string& line : file_.Load()) {
        std::string text = DecodeTextBytes(line);
        // A longer line (numora-cli takes any) could not be shown whole; it
        // stays in the file all the same.
        if (text.size() <= LongestEntry) AddHistoryEntry(entries_, text);
    }
    step_ = 0;
    std::string problem = file_.Problem();
    saveReported_ = !problem.empty(); // said once, now
    return problem;
}

std::string InputHistory::Use(std::string_view text) {
    step_ = 0;
    typed_.clear();
    if (text.empty()) return {};
    // Enter and the copy it makes are one use.
    if (!entries_.empty() && entries_.back() == text) return {};
    AddHistoryEntry(entries_, text);
    if (file_.Path().empty() || file_.Add(CodePageToUtf8(text)) || saveReported_) return {};
    saveReported_ = true;
    std::string problem = file_.Problem();
    return problem.empty() ? "The history could not be saved to " + file_.Path() : problem;
}

std::optional<std::string> InputHistory::Older(std::string_view shown) {
    if (step_ >= entries_.size()) return std::nullopt;
    if (step_ == 0) typed_ = shown;
    ++step_;
    return ShownEntry();
}

std::optional<std::string> InputHistory::Newer() {
    if (step_ == 0) return std::nullopt;
    --step_;
    return step_ == 0 ? typed_ : ShownEntry();
}

void InputHistory::TextChanged(std::string_view text) {
    if (step_ > 0 && text != ShownEntry()) step_ = 0;
}

namespace {

constexpr ULONG HistoryReadSize = 256; // the history keeps all 255 characters

void Report(const std::string& problem) {
    // The window has no place for it that would be seen in time: the terminal
    // that started it is where the user can learn of it.
    if (!problem.empty()) std::fprintf(stderr, "numora: %s\n", problem.c_str());
}

} // namespace

std::string MainWindow::InputLineText() const {
    char buffer[HistoryReadSize];
    LONG length = WinQueryWindowText(InputLine, HistoryReadSize, buffer);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void MainWindow::LoadHistory() {
    Report(History.Load());
    ShowHistoryInList(false);
}

void MainWindow::ShowHistoryInList(bool relayout) {
    const std::vector<std::string>& entries = History.Entries();
    const int count = static_cast<int>(std::min<std::size_t>(entries.size(), HistoryListLimit));
    WinSendMsg(InputLine, LM_DELETEALL, MPVOID, MPVOID);
    for (int i = 0; i < count; ++i)
        WinSendMsg(InputLine, LM_INSERTITEM, MPFROMSHORT(LIT_END),
                   MPFROMP(entries[entries.size() - 1 - static_cast<std::size_t>(i)].c_str()));
    const bool grown = count != HistoryCount;
    HistoryCount = count;
    if (grown && relayout) PositionInputLine(); // the list is one line taller
}

void MainWindow::AddToHistory() {
    const std::string text = InputLineText();
    if (text.empty()) return;
    const bool known = !History.Entries().empty() && History.Entries().back() == text;
    Report(History.Use(text));
    if (!known) ShowHistoryInList(true);
}

void MainWindow::StepHistory(bool older) {
    std::optional<std::string> next = older ? History.Older(InputLineText()) : History.Newer();
    if (!next) return;
    // One edit that Ctrl+Z takes back to the line being typed.
    WinSendMsg(InputLine, EM_REPLACETEXT, MPFROMP(next->c_str()), MPVOID);
}
