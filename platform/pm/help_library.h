// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help library reader: a help library is a Markdown file. Reading it is a
// pure function of the file's bytes, with no window, so that a fuzzer can call it.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace numora::pm {

struct HelpHeading {
    int level = 0;      // 1 for "#", up to 6
    std::string title;  // UTF-8, as written after the hashes
    std::string anchor; // what a link "#anchor" names
};

struct HelpLibrary {
    std::string markdown; // the whole text as UTF-8
    std::vector<HelpHeading> headings;
};

// Larger files are not help libraries.
inline constexpr std::size_t MaxHelpLibraryBytes = 8 * 1024 * 1024;

// UTF-8 when the bytes are valid UTF-8, otherwise code-page text. Empty,
// oversized or binary input (NUL bytes) is no library.
std::optional<HelpLibrary> ParseHelpLibrary(std::string_view bytes);

// The anchor of a heading: lower case, blanks to "-", punctuation dropped.
std::string HelpAnchor(std::string_view title);

// Anchors of the headings of one document, in order: a repeated anchor gets
// "-1", "-2"... (the first of these that is still free), as links to repeated
// headings are usually written, so that every anchor names one heading.
class HelpAnchors {
  public:
    std::string Add(std::string_view title);

  private:
    std::set<std::string> used_;
};

// Reads and parses a file; no library when it cannot be read.
std::optional<HelpLibrary> LoadHelpLibrary(const char* path);

} // namespace numora::pm
