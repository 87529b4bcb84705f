// SPDX-License-Identifier: GPL-3.0-or-later
// The three settings' read and save (ui/stored_settings.h).

#include "ui/stored_settings.h"

#include <cstring>

namespace {

// The application name every profile of the program keeps its entries under:
// the profile file format names the program by it, so the window reads the
// entries any copy of the program wrote.
constexpr PCSZ ProfileApp = "Abax";
constexpr PCSZ KeyWinFont = "WinFont";
constexpr PCSZ KeyButtons = "Buttons";
constexpr PCSZ KeyWinPos = "WinPos";
constexpr ULONG WinPosSize = 16;

std::int32_t ReadInt32LE(const unsigned char* p) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

void WriteInt32LE(unsigned char* p, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(u >> (8 * i));
}

} // namespace

std::uint8_t MendHiddenButtons(std::uint8_t stored) {
    // Bit 0 and the bits past the last row carry no meaning; left set they
    // would defeat the check that keeps one row visible. A byte hiding every
    // row is one the program never writes: take it as damaged, like an entry
    // of the wrong size.
    std::uint8_t hidden = stored & AllRowsHidden;
    return hidden == AllRowsHidden ? 0 : hidden;
}

StoredSettings ReadStoredSettings(HINI profile) {
    StoredSettings s;
    char font[FontBufferSize];
    PrfQueryProfileString(profile, ProfileApp, KeyWinFont, DefaultFont, font, FontBufferSize);
    font[FontBufferSize - 1] = '\0';
    s.font = font;

    unsigned char buttons = 0;
    ULONG size = 1;
    if (PrfQueryProfileData(profile, ProfileApp, KeyButtons, &buttons, &size) && size == 1)
        s.hiddenRows = MendHiddenButtons(buttons);

    unsigned char pos[WinPosSize];
    size = WinPosSize;
    if (PrfQueryProfileData(profile, ProfileApp, KeyWinPos, pos, &size) && size == WinPosSize) {
        WindowPlacementState& p = s.placement.emplace();
        p.frameHeight = ReadInt32LE(pos);
        p.frameWidth = ReadInt32LE(pos + 4);
        p.frameY = ReadInt32LE(pos + 8);
        p.frameX = ReadInt32LE(pos + 12);
    }
    return s;
}

bool SaveStoredSettings(HINI profile, const StoredSettings& settings) {
    const WindowPlacementState p = settings.placement.value_or(WindowPlacementState{});
    unsigned char pos[WinPosSize];
    WriteInt32LE(pos, p.frameHeight);
    WriteInt32LE(pos + 4, p.frameWidth);
    WriteInt32LE(pos + 8, p.frameY);
    WriteInt32LE(pos + 12, p.frameX);
    bool saved = PrfWriteProfileData(profile, ProfileApp, KeyWinPos, pos, WinPosSize);
    std::string font = settings.font.substr(0, FontBufferSize - 1);
    saved = PrfWriteProfileString(profile, ProfileApp, KeyWinFont, font.c_str()) && saved;
    unsigned char buttons = settings.hiddenRows;
    return PrfWriteProfileData(profile, ProfileApp, KeyButtons, &buttons, 1) && saved;
}
