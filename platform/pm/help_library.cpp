// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pm/help_library.h"

#include "engine/case_map.h"
#include "platform/os/codepage.h"
#include "platform/os/textfile.h"
#include "platform/os/trim.h"

namespace numora::pm {

namespace {

// CR LF and a lone CR become LF, so that every line is found whichever
// editor wrote the file.
void UnifyLineEnds(std::string& text) {
    // Text without a CR is left as it is, with no copy made.
    if (text.find('\r') == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // The LF after a CR is skipped, so "a\r\nb" yields one line end while "a\r\rb" yields two.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    text = std::move(out);
}

// Drops at most the given number of leading spaces, and no tabs. With a limit of 3, a line
// indented by four keeps one space, so the tests for fences and hashes fail on it.
std::string_view StripIndent(std::string_view line, std::size_t most) {
    std::size_t n = 0;
    while (n < most && n < line.size() && line[n] == ' ')
        ++n;
    return line.substr(n);
}

std::string_view TrimBlanks(std::string_view s) {
    return TrimEnds(
        s, [](char c) { return c == ' ' || c == '\t'; },
        [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

bool IsFence(std::string_view line) {
    line = StripIndent(line, 3);
    return line.starts_with("```") || line.starts_with("~~~");
}

// "## Title ##" gives level 2 and "Title"; 0 when the line is no heading.
int AtxHeading(std::string_view line, std::string_view& title) {
    line = StripIndent(line, 3);
    int level = 0;
    while (level < static_cast<int>(line.size()) && line[level] == '#')
        ++level;
    if (level == 0 || level > 6) return 0;
    std::string_view rest = line.substr(level);
    // "#tag" is ordinary text, since a blank must follow the hashes; a bare "#" passes as a
    // heading with an empty title.
    if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t' && rest.front() != '\r')
        return 0;
    rest = TrimBlanks(rest);
    // A closing run of hashes belongs to the syntax, not the title.
    std::size_t end = rest.size();
    while (end > 0 && rest[end - 1] == '#')
        --end;
    // "Title ##" loses its hashes because a blank stands before them, "C#" keeps its own, and a
    // title of nothing but hashes becomes empty.
    if (end == 0 || rest[end - 1] == ' ' || rest[end - 1] == '\t')
        rest = TrimBlanks(rest.substr(0, end));
    // The title is a view into the caller's line, so it lives no longer than that text.
    title = rest;
    return level;
}

// An underline of "=" or "-" makes the line above a heading of level 1 or 2.
int SetextUnderline(std::string_view line) {
    line = TrimBlanks(StripIndent(line, 3));
    if (line.empty()) return 0;
    char c = line.front();
    if (c != '=' && c != '-') return 0;
    // One other character, even a blank in the middle, rules the line out: "---" gives 2, "- - -"
    // gives 0.
    for (char ch : line)
        if (ch != c) return 0;
    return c == '=' ? 1 : 2;
}

} // namespace

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole. Blanks are not merged: "A
// & B" gives "a--b".
std::string HelpAnchor(std::string_view title) {
    std::string anchor;
    for (char ch : title) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z')
            anchor += Engine::AsciiLowCase(ch);
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c >= 0x80)
            anchor += ch;
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

std::string HelpAnchors::Add(std::string_view title) {
    const std::string base = HelpAnchor(title);
    std::string anchor = base;
    // A reference into the map, so the count reached here is where the next equal title goes on.
    int& repeat = nextRepeat_.try_emplace(base, 1).first->second;
    // "Setup" twice gives "setup" and "setup-1". Had a heading "Setup-1" come between them, the
    // insert would refuse "setup-1" as well and the loop would go on to "setup-2".
    while (!used_.insert(anchor).second)
        anchor = base + "-" + std::to_string(repeat++);
    return anchor;
}

std::optional<HelpLibrary> ParseHelpLibrary(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > MaxHelpLibraryBytes) return std::nullopt;
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;

    HelpLibrary library;
    library.markdown = IsValidUtf8(bytes) ? std::string(bytes) : CodePageToUtf8(bytes);
    // A byte order mark left in front would hide a heading on the first line.
    if (library.markdown.starts_with("\xEF\xBB\xBF")) library.markdown.erase(0, 3);
    // Has to come before the views below are taken, since it may replace the string they point
    // into.
    UnifyLineEnds(library.markdown);

    HelpAnchors anchors;
    auto add = [&](int level, std::string_view title) {
        library.headings.push_back({level, std::string(title), anchors.Add(title)});
    };

    std::string_view text = library.markdown;
    std::string_view previous; // the paragraph line above, for underlined headings
    bool inFence = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF uses up the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        // Fences are tested before headings, so that a "# note" inside a code block is not listed.
        if (IsFence(line)) {
            inFence = !inFence;
            previous = {};
            continue;
        }
        if (inFence) continue;
        std::string_view title;
        if (int level = AtxHeading(line, title)) {
            add(level, title);
            previous = {};
        } else if (int underline = SetextUnderline(line); underline && !previous.empty()) {
            add(underline, previous);
            previous = {};
        } else {
            // A blank line leaves this empty, so a "---" right after it adds no heading.
            previous = TrimBlanks(line);
            // Indented code is no heading text.
            if (line.starts_with("    ") || line.starts_with("\t")) previous = {};
        }
    }
    return library;
}

std::optional<HelpLibrary> LoadHelpLibrary(const char* path) {
    if (!path) return std::nullopt;
    // Regular files only: a pipe would stall the start waiting for a writer.
    std::string bytes;
    if (ReadFileBytes(path, MaxHelpLibraryBytes, bytes) != NO_ERROR) return std::nullopt;
    return ParseHelpLibrary(bytes);
}

} // namespace numora::pm
