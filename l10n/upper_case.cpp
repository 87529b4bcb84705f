// SPDX-License-Identifier: GPL-3.0-or-later
#include "l10n/upper_case.h"

#include "platform/os/codepage.h"

// Fetches the images of the codes 0x80 to 0xA5 in one system call, lays them over the ASCII map,
// and applies a finished map to text.
Engine::UpperCaseMap NationalUpperCaseMap() {
    constexpr unsigned Count = UpperCaseLast - UpperCaseFirst + 1;
    char codes[Count];
    for (unsigned i = 0; i < Count; ++i)
        codes[i] = static_cast<char>(UpperCaseFirst + i);
    // Zeros select the default country and the current process code page.
    COUNTRYCODE current{0, 0};
    // The call overwrites codes in place.
    const bool mapped = DosMapCase(Count, &current, codes) == NO_ERROR;
    Engine::UpperCaseMap map = Engine::AsciiUpperCaseMap;
    if (mapped)
        for (unsigned i = 0; i < Count; ++i)
            map[UpperCaseFirst + i] = static_cast<unsigned char>(codes[i]);
    return map;
}

ShortString UpperCaseText(const Engine::UpperCaseMap& map, std::string_view s) {
    ShortString out;
    for (char c : s)
        out.push_back(UpCaseChar(map, c));
    return out;
}
