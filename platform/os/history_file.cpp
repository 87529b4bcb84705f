// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/history_file.h"

#include <filesystem>
#include <system_error>

#include "platform/os/user_dirs.h"

std::string HistoryPath() {
    std::string base = XdgBaseDir("XDG_STATE_HOME", ".local/state");
    return base.empty() ? std::string() : base + "/numora/history";
}

namespace {

// What the user typed is nobody else's business: the file is the user's alone,
// and so is a folder made for it.
constexpr mode_t HistoryMode = 0600;

} // namespace

HistoryFile::HistoryFile(const std::string& path)
    : path_(path), file_(path, HistoryMaxBytes, ReadsAsHistory, HistoryMode) {}

std::vector<std::string> HistoryFile::Load() {
    std::string text;
    if (path_.empty() || !file_.Read(text)) return {};
    return ParseHistory(text);
}

bool HistoryFile::Add(std::string_view line, BeforeRename beforeRename) {
    if (path_.empty() || file_.Refusal() != FileRefusal::None) return false;
    unsaved_.emplace_back(line);
    std::filesystem::path folder = std::filesystem::path(file_.Path()).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    bool saved = file_.Update(
        [&](std::string_view current) { return MergeHistory(current, unsaved_); }, beforeRename);
    if (saved) unsaved_.clear();
    // Kept for a later try, but not without end.
    if (unsaved_.size() > HistoryLimit) unsaved_.erase(unsaved_.begin());
    return saved;
}

std::string HistoryFile::Problem() const {
    if (path_.empty() || file_.Refusal() == FileRefusal::None) return {};
    return "The history is not saved: " + path_ + " " + FileRefusalText(file_.Refusal());
}
