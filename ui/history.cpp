// SPDX-License-Identifier: GPL-3.0-or-later
// The input line's history (ui/history.h).

#include "ui/history.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/codepage.h"
#include "platform/os/textfile.h"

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
