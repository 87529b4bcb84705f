// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The profile file's text form, kept apart from the file handling so that a
// fuzzer or a test can feed it any bytes.
//
//   # comment
//   [Application]
//   Key="a string, with \" \\ and \x94 escaped"
//   Other=hex:0a0b0c
//
// Strings are stored without their terminating NUL; bytes outside printable
// ASCII are written as \xHH so that code-page text survives unchanged. A line
// that does not parse is skipped, so a damaged file reads as missing entries.

#include <string>
#include <string_view>
#include <vector>

namespace numora::prf {

struct ProfileEntry {
    std::string key;
    std::string value; // string text without its NUL, or the raw data bytes
    bool isString = false;
};

struct ProfileSection {
    std::string application;
    std::vector<ProfileEntry> entries;
};

// Sections and entries in the order they were first written.
class ProfileData {
  public:
    const ProfileEntry* Find(std::string_view app, std::string_view key) const;
    void Set(std::string_view app, std::string_view key, std::string value, bool isString);
    void EraseKey(std::string_view app, std::string_view key);
    void EraseApplication(std::string_view app);

    const std::vector<ProfileSection>& Sections() const { return sections_; }

  private:
    std::vector<ProfileSection> sections_;
};

ProfileData ParseProfileText(std::string_view text);
// Whether text is a profile, one that a hand may have edited: no NUL or other
// control characters but tabs and line ends, and every line blank, a comment,
// a section name, or a key with "=" inside a section. A file a symbolic link
// points to is replaced only when it reads as one.
bool ReadsAsProfileText(std::string_view text);
std::string FormatProfileText(const ProfileData& data);

} // namespace numora::prf
