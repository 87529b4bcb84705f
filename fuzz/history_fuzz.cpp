// SPDX-License-Identifier: GPL-3.0-or-later
// The history reader and merger on any file. The input is the file's bytes,
// then, after a NUL, the lines a session adds, each ended by a NUL. What is
// read holds every rule of the format (each entry once, none empty or with a
// line end, at most the limit) and saves as a file that reads back the same
// and reads as a history; a merge keeps the added lines, the newest last, and
// the file's other entries in their order; the file services read and merge
// exactly so, and leave a file past the cap alone.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/scratch_dir.h"
#include "platform/os/history_file.h"
#include "platform/os/history_text.h"

namespace {

using numora::fuzz::Require;
using Lines = std::vector<std::string>;

void CheckEntries(const Lines& entries, const char* what) {
    if (entries.size() > HistoryLimit) Require(std::string(what) + ": more than the limit");
    std::set<std::string> seen;
    for (const std::string& e : entries) {
        if (e.empty()) Require(std::string(what) + ": an empty entry");
        if (e.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            Require(std::string(what) + ": an entry with a line end or NUL");
        if (e.size() > HistoryEntryMaxBytes) Require(std::string(what) + ": an entry too long");
        if (!seen.insert(e).second) Require(std::string(what) + ": an entry twice");
    }
}

bool Storable(const std::string& line) {
    return !line.empty() && line.size() <= HistoryEntryMaxBytes &&
           line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// The entries a merge must give: the file's, with each storable added line
// moved to or put at the end, the oldest beyond the limit dropped.
void CheckMerge(const Lines& before, const Lines& added, const Lines& merged) {
    CheckEntries(merged, "merge");
    Lines storable;
    for (const std::string& line : added)
        if (Storable(line)) storable.push_back(line);
    if (!storable.empty() && (merged.empty() || merged.back() != storable.back()))
        Require("the last added line is not the newest");
    std::set<std::string> addedSet(storable.begin(), storable.end());
    std::set<std::string> all(before.begin(), before.end());
    all.insert(addedSet.begin(), addedSet.end());
    if (merged.size() != std::min(all.size(), HistoryLimit))
        Require("a merge lost or made entries");
    if (addedSet.size() <= HistoryLimit)
        for (const std::string& line : addedSet)
            if (std::find(merged.begin(), merged.end(), line) == merged.end())
                Require("an added line was lost");
    // The file's entries that were not added again keep their order.
    Lines kept;
    for (const std::string& e : merged)
        if (!addedSet.count(e)) kept.push_back(e);
    Lines expected;
    for (const std::string& e : before)
        if (!addedSet.count(e)) expected.push_back(e);
    if (!std::equal(kept.rbegin(), kept.rend(), expected.rbegin()))
        Require("a merge changed the order of the file's entries");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input =
        numora::fuzz::Inflated(numora::fuzz::Bytes(data, size), HistoryMaxBytes);
    const std::size_t nul = input.find('\0');
    const std::string text = input.substr(0, nul);
    Lines added;
    if (nul != std::string::npos) {
        std::string_view rest = std::string_view(input).substr(nul + 1);
        while (!rest.empty()) {
            std::size_t end = rest.find('\0');
            added.emplace_back(rest.substr(0, end));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
    }

    const Lines entries = ParseHistory(text);
    CheckEntries(entries, "read");
    const std::string saved = FormatHistory(entries);
    if (!ReadsAsHistory(saved)) Require("a saved history does not read as one");
    if (ParseHistory(saved) != entries) Require("a history does not read back as it was saved");
    // A text that reads as a history loses none of its lines when read.
    if (ReadsAsHistory(text)) {
        std::size_t lines = 0;
        for (std::string_view rest = text; !rest.empty();) {
            std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines += line.empty() ? 0 : 1;
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        if (lines != entries.size()) Require("a history lost lines in the reading");
    }
    const Lines merged = ParseHistory(MergeHistory(text, added));
    CheckMerge(entries, added, merged);

    // The file services: the same reading, the same merge, one line at a time.
    static const numora::fuzz::ScratchDir dir;
    const std::string path = dir.Write("history", text);
    HistoryFile file(path);
    const Lines loaded = file.Load();
    if (text.size() > HistoryMaxBytes) {
        if (!loaded.empty()) Require("a history past the cap was read");
        if (file.Add("1+1")) Require("a history past the cap was replaced");
        return 0;
    }
    if (loaded != entries) Require("the file reads otherwise than the text");
    // Each save goes to the disk: a few of them show the file's merge, the
    // text's checks above have the rest.
    constexpr std::size_t SavesChecked = 8;
    Lines expected = entries;
    std::size_t saves = 0;
    for (const std::string& line : added) {
        if (!Storable(line)) continue;
        if (++saves > SavesChecked) break;
        AddHistoryEntry(expected, line);
        if (!file.Add(line)) Require("a save failed");
    }
    if (HistoryFile(path).Load() != expected) Require("the saved file is not the merge");
    return 0;
}
