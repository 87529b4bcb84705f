// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Targets run each input under both process code pages, since the case mapping
// and the decoding of files differ between them.

#include <string>

#include "engine/evaluator.h"
#include "l10n/upper_case.h"
#include "platform/os/codepage.h"

namespace numora::fuzz {

inline constexpr ULONG FuzzCodePages[] = {CP850, CP866};

// The Cyrillic multiplier suffixes in the loader's layout (blank, suffix padded
// to two), so that the reader's translated-suffix path is reached too.
inline ShortString CyrillicMultipliers() {
    std::string letters;
    for (const char* suffix : {"д", "с", "м", "мк", "н", "п", "ф", "да", "к", "М", "Г", "Т", "П"}) {
        std::string s = Utf8ToCodePage(suffix, CP866);
        letters += ' ';
        letters += s;
        if (s.size() < 2) letters.append(2 - s.size(), ' ');
    }
    return ShortString(std::string_view(letters));
}

// Switches the process to page and gives the engine's rules for it: CP850 with
// the built-in suffixes only; CP866 with translated ones as well.
inline Engine::Locale UseCodePage(ULONG page) {
    SetProcessCodePage(page);
    Engine::Locale locale;
    locale.upperCase = NationalUpperCaseMap();
    if (page == CP866) locale.localMultiplierLetters = CyrillicMultipliers();
    return locale;
}

} // namespace numora::fuzz
