// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help library reader: a help library is a Markdown file. Reading it is a
// pure function of the file's bytes, with no window, so that a fuzzer can call it.

#include <cstddef>
#include <map>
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

// Larger files are not help libraries. The shipped guides are 21 to 35 KB;
// the help window holds about 150 to 200 bytes of memory for each byte of
// text (each list item or heading is a block of its own), so that a library
// of this size, whatever it holds, opens in a fraction of a second and in
// less than 16 MB (bench/help_open_bench.cpp).
inline constexpr std::size_t MaxHelpLibraryBytes = 64 * 1024;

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
    // For each base anchor, the repeat number to try next: every lower one is
    // taken, so a thousand equal titles cost no more than a thousand lookups.
    std::map<std::string, int> nextRepeat_;
};

// Reads and parses a file; no library when it cannot be read.
std::optional<HelpLibrary> LoadHelpLibrary(const char* path);

} // namespace numora::pm
