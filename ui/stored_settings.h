// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's three remembered settings as values, and how they stand in the
// profile: application "Abax", keys WinFont (the font as text), Buttons (the
// hidden rows, 1 byte) and WinPos (height, width, y and x of the frame, each
// a little-endian 32-bit integer: 16 bytes). No window here: the window reads
// them once while it is set up and saves them once at its end
// (ui/settings.cpp), and the profile fault tests run the same two functions.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/prf/prf.h"
#include "ui/geometry.h"

// The font of a first start; Ctrl+0 goes back to its size.
inline constexpr PCSZ DefaultFont = "12.System VIO";
// The longest font text kept, with the zero that ends it.
inline constexpr ULONG FontBufferSize = 255;

struct StoredSettings {
    std::string font = DefaultFont;
    std::uint8_t hiddenRows = 0; // as RowVisible reads it
    // Read only from an entry of exactly 16 bytes; the geometry brings it onto
    // the screen (ComputeGeometry).
    std::optional<WindowPlacementState> placement;
};

// A stored "Buttons" byte as the window can use it.
std::uint8_t MendHiddenButtons(std::uint8_t stored);

// What the profile holds: each setting whole, or its default (a font text cut
// to FontBufferSize - 1 characters; hidden rows only from exactly 1 byte, and
// mended).
StoredSettings ReadStoredSettings(HINI profile);

// Writes all three; false when any of them could not be saved.
[[nodiscard]] bool SaveStoredSettings(HINI profile, const StoredSettings& settings);
