// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/history_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/os/atomic_file.h"
#include "platform/os/user_dirs.h"

namespace {

// A full history is 1,000 lines of at most 254 characters (of up to two bytes
// each); a file beyond this was not written by us, and only its end is read.
constexpr std::streamoff ReadLimit = 1 << 20;

} // namespace

std::string HistoryPath() {
    std::string base = XdgBaseDir("XDG_STATE_HOME", ".local/state");
    return base.empty() ? std::string() : base + "/numora/history";
}

void AddToHistory(std::vector<std::string>& lines, std::string_view line) {
    // A line break would split the entry in the file.
    if (line.empty() || line.find_first_of("\r\n") != std::string_view::npos) return;
    auto old = std::find(lines.begin(), lines.end(), line);
    if (old != lines.end()) lines.erase(old);
    lines.emplace_back(line);
    if (lines.size() > HistoryLimit)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(HistoryLimit));
}

std::vector<std::string> ParseHistory(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        AddToHistory(lines, line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string> HistoryFile::Load() const {
    std::ifstream file(path_, std::ios::binary | std::ios::ate);
    if (!file) return {};
    std::streamoff size = file.tellg();
    std::streamoff start = size > ReadLimit ? size - ReadLimit : 0;
    file.seekg(start);
    std::string text(static_cast<std::size_t>(size - start), '\0');
    if (!file.read(text.data(), static_cast<std::streamsize>(text.size()))) return {};
    // A cut first line is only part of an entry.
    if (start > 0) text.erase(0, std::min(text.size(), text.find('\n') + 1));
    return ParseHistory(text);
}

bool HistoryFile::Add(std::string_view line) const {
    if (path_.empty()) return false;
    std::vector<std::string> lines = Load();
    AddToHistory(lines, line);
    std::string text;
    for (const std::string& entry : lines) {
        text += entry;
        text += '\n';
    }
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        // What the user typed is nobody else's business.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    return WriteFileAtomically(path_, text, 0600);
}
