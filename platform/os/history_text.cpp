// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/history_text.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {

// Calls take(line) for each line of text, without its line end.
template <typename Take> void ForEachLine(std::string_view text, Take take) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!take(line)) return;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// A line break would split the entry in the file; a full history of the
// longest entries still fits the reader's cap.
bool Storable(std::string_view line) {
    return !line.empty() && line.size() <= HistoryEntryMaxBytes &&
           line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

} // namespace

void AddHistoryEntry(std::vector<std::string>& entries, std::string_view line) {
    if (!Storable(line)) return;
    auto old = std::find(entries.begin(), entries.end(), line);
    if (old != entries.end()) entries.erase(old);
    entries.emplace_back(line);
    if (entries.size() > HistoryLimit)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(HistoryLimit));
}

std::vector<std::string> ParseHistory(std::string_view text) {
    // From the end, so that a file of far more lines than are kept (not one of
    // ours) costs one pass: each line's newest place counts, as if the lines had
    // been added in their order.
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::string_view line) {
        lines.push_back(line);
        return true;
    });
    std::vector<std::string> entries;
    std::unordered_set<std::string_view> kept;
    for (auto line = lines.rbegin(); line != lines.rend() && entries.size() < HistoryLimit;
         ++line) {
        if (Storable(*line) && kept.insert(*line).second) entries.emplace_back(*line);
    }
    std::reverse(entries.begin(), entries.end());
    return entries;
}

std::string FormatHistory(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
        text += '\n';
    }
    return text;
}

std::string MergeHistory(std::string_view current, const std::vector<std::string>& added) {
    std::vector<std::string> entries = ParseHistory(current);
    for (const std::string& line : added)
        AddHistoryEntry(entries, line);
    return FormatHistory(entries);
}

bool ReadsAsHistory(std::string_view text) {
    if (text.size() > HistoryMaxBytes) return false;
    std::set<std::string_view> seen;
    bool ok = true;
    ForEachLine(text, [&](std::string_view line) {
        if (line.empty()) return true;
        // Nothing that the writer never writes: a NUL, or a CR inside a line.
        if (!Storable(line)) return ok = false;
        ok = seen.insert(line).second && seen.size() <= HistoryLimit;
        return ok;
    });
    return ok;
}
