// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prf/profile_text.h"

#include <algorithm>
#include <optional>

#include "platform/os/trim.h"

namespace numora::prf {

namespace {

// Indexed by a value from 0 to 15. Saved text uses lower case, while HexValue reads both cases, so
// hand-edited digits are accepted too.
constexpr char HexDigits[] = "0123456789abcdef";
constexpr std::string_view HexPrefix = "hex:";

// Gives 0 to 15, or -1 for a character that is no hex digit; callers test the sign before they use
// the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes exactly two digits, because Unescape reads exactly two: byte 0x0A becomes \x0a. The
// parameter is unsigned so that c >> 4 stays within HexDigits for bytes from 0x80 up.
void AppendEscapedByte(std::string& out, unsigned char c) {
    out += "\\x";
    out += HexDigits[c >> 4];
    out += HexDigits[c & 15];
}

// The backslash is printable but not plain, since a bare one would start an escape when read back.
bool IsPlain(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != '\\';
}

// Names are written bare, so the characters that the reader treats as syntax
// (and blanks at either end, which it trims) are escaped as well.
std::string EscapeName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // Only the outermost blanks need this: " a b" is written as \x20a b, with the inner blank
        // left bare. A name of one blank is caught as well.
        bool edgeBlank = c == ' ' && (i == 0 || i + 1 == name.size());
        bool leadingComment = i == 0 && (c == '#' || c == ';');
        if (!IsPlain(c) || c == '=' || c == '[' || c == ']' || c == '"' || edgeBlank ||
            leadingComment)
            AppendEscapedByte(out, c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string QuoteString(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Tested before IsPlain, which refuses the backslash and would send it to the longer \x
        // form.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (IsPlain(c)) {
            out += ch;
        } else {
            AppendEscapedByte(out, c);
        }
    }
    out += '"';
    return out;
}

// Undoes the escapes; with quoted set, the text must be one quoted string.
std::optional<std::string> Unescape(std::string_view text, bool quoted) {
    if (quoted) {
        // The size test comes first because a lone quote is both front and back, and removing two
        // characters from it would wrap the length around.
        if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
        text = text.substr(1, text.size() - 2);
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted && c == '"') return std::nullopt; // an unescaped quote inside
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash with nothing after it. In a quoted value this also catches a closing quote
        // that is itself escaped, as in "abc\", whose inner text ends in the backslash.
        if (i + 1 >= text.size()) return std::nullopt;
        char next = text[i + 1];
        if (next == '\\' || next == '"') {
            out += next;
            i += 1;
        } else if (next == 'x' && i + 3 < text.size() && HexValue(text[i + 2]) >= 0 &&
                   HexValue(text[i + 3]) >= 0) {
            // For \x94 this is 9 * 16 + 4 = 148. The index moves on by 3 here and by 1 in the
            // loop, past all four characters.
            out += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Joins digits in pairs, so 0a0b gives two bytes. Blanks are skipped anywhere, even inside a pair,
// and empty text gives an empty value, not a failure.
std::optional<std::string> ParseHex(std::string_view text) {
    std::string out;
    // The first digit of an unfinished pair, or -1 when none is waiting.
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        int v = HexValue(c);
        if (v < 0) return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    if (high >= 0) return std::nullopt; // odd number of digits
    return out;
}

std::string_view Trim(std::string_view s) {
    // Dropping the carriage return lets files with CRLF line ends parse. The leading :: is needed
    // because this function hides the global one of the same name.
    return ::Trim(s, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

} // namespace

// The result points into sections_, so a later Set or erase may leave it dangling.
const ProfileEntry* ProfileData::Find(std::string_view app, std::string_view key) const {
    for (const ProfileSection& section : sections_) {
        if (section.application != app) continue;
        for (const ProfileEntry& entry : section.entries)
            if (entry.key == key) return &entry;
    }
    return nullptr;
}

// An existing key keeps its place and takes the new value and kind; a new key or application goes
// to the end. This lookup keeps names unique, which EraseKey relies on.
void ProfileData::Set(std::string_view app, std::string_view key, std::string value,
                      bool isString) {
    auto section = std::find_if(sections_.begin(), sections_.end(),
                                [&](const ProfileSection& s) { return s.application == app; });
    if (section == sections_.end()) {
        sections_.push_back({std::string(app), {}});
        // push_back may move the vector's storage, so the iterator has to be taken again.
        section = sections_.end() - 1;
    }
    for (ProfileEntry& entry : section->entries) {
        if (entry.key == key) {
            entry.value = std::move(value);
            entry.isString = isString;
            return;
        }
    }
    section->entries.push_back({std::string(key), std::move(value), isString});
}

void ProfileData::EraseKey(std::string_view app, std::string_view key) {
    for (auto section = sections_.begin(); section != sections_.end(); ++section) {
        if (section->application != app) continue;
        std::erase_if(section->entries, [&](const ProfileEntry& e) { return e.key == key; });
        // An application without keys does not exist.
        if (section->entries.empty()) sections_.erase(section);
        // Erasing the section invalidates the iterator, so the loop must not continue; names are
        // unique, so no other section could match.
        return;
    }
}

void ProfileData::EraseApplication(std::string_view app) {
    std::erase_if(sections_, [&](const ProfileSection& s) { return s.application == app; });
}

// Entries go in through Set, so a repeated section is merged into the first and the last readable
// value of a repeated key wins.
ProfileData ParseProfileText(std::string_view text) {
    ProfileData data;
    std::optional<std::string> application;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // Cleared before the new name is checked, so keys below an unreadable header are
            // dropped rather than added to the section before it.
            application.reset();
            // This also stops a lone "[", so the length is at least 2 when 2 is subtracted below.
            if (line.back() != ']') continue;
            if (auto name = Unescape(Trim(line.substr(1, line.size() - 2)), false);
                name && !name->empty())
                application = std::move(*name);
            continue;
        }
        // Lines outside a readable section belong to nothing and are dropped.
        if (!application) continue;
        // The first "=" splits the line: EscapeName writes one in a key as \x3d, while a value may
        // hold it bare.
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        auto key = Unescape(Trim(line.substr(0, eq)), false);
        if (!key || key->empty()) continue;
        std::string_view value = Trim(line.substr(eq + 1));
        if (value.starts_with('"')) {
            if (auto s = Unescape(value, true)) data.Set(*application, *key, std::move(*s), true);
        } else if (value.starts_with(HexPrefix)) {
            if (auto bytes = ParseHex(value.substr(HexPrefix.size())))
                data.Set(*application, *key, std::move(*bytes), false);
        }
    }
    return data;
}

// Checks the shape of lines only, not escapes or value forms, so a=b passes although
// ParseProfileText drops it. Empty text passes.
bool ReadsAsProfileText(std::string_view text) {
    bool inSection = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return false;
            inSection = true;
        } else if (!inSection || line.find('=') == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Builds the text from the entries alone, so comments of a file that was read are not carried
// over.
std::string FormatProfileText(const ProfileData& data) {
    std::string out = "# Numora settings\n";
    for (const ProfileSection& section : data.Sections()) {
        out += '[';
        out += EscapeName(section.application);
        out += "]\n";
        for (const ProfileEntry& entry : section.entries) {
            out += EscapeName(entry.key);
            out += '=';
            if (entry.isString) {
                out += QuoteString(entry.value);
            } else {
                // Data of no bytes is written as the bare prefix, which ParseHex reads back as an
                // empty value, so the entry survives.
                out += HexPrefix;
                for (char ch : entry.value) {
                    unsigned char c = static_cast<unsigned char>(ch);
                    out += HexDigits[c >> 4];
                    out += HexDigits[c & 15];
                }
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace numora::prf
