// SPDX-License-Identifier: GPL-3.0-or-later
// The three remembered settings: font, hidden rows, and where the window stood.
// Read once while the window is set up, written once when it is destroyed.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/os/user_dirs.h"
#include "platform/prf/prf.h"
#include "ui/main_window.h"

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

bool DirectoryWritable(const std::string& dir) {
    return !dir.empty() && access(dir.c_str(), W_OK | X_OK) == 0;
}

bool IsPortableCopy(const std::string& exeDir) {
    std::error_code ignored;
    return !exeDir.empty() && std::filesystem::is_regular_file(exeDir + PortableMarker, ignored);
}

} // namespace

std::string ProfilePath(const std::string& exeDir, const std::string& exeName) {
    if (IsPortableCopy(exeDir) && DirectoryWritable(exeDir)) return exeDir + exeName + ".ini";
    // An installed copy: the user's configuration folder, never beside itself.
    std::string base = XdgBaseDir("XDG_CONFIG_HOME", ".config");
    if (base.empty()) return {}; // nowhere to keep them: the defaults, and nothing saved
    std::filesystem::path dir = std::filesystem::path(base) / "numora";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return (dir / "numora.ini").string();
}

std::uint8_t MendHiddenButtons(std::uint8_t stored) {
    // Bits 0 and 7 carry no meaning; left set they would defeat the check that
    // keeps one row visible. A byte hiding every row is one the program never
    // writes: take it as damaged, like an entry of the wrong size.
    std::uint8_t hidden = stored & AllRowsHidden;
    return hidden == AllRowsHidden ? 0 : hidden;
}

void MainWindow::ReadSettings() {
    ProfileFile = ProfilePath(Startup.ExeDir, Startup.ExeName);
    ProfileHandle = PrfOpenProfile(AnchorBlock(), ProfileFile.c_str());

    PrfQueryProfileString(ProfileHandle, ProfileApp, KeyWinFont, DefaultFont, FontBuffer,
                          FontBufferSize);
    FontBuffer[FontBufferSize - 1] = '\0';
    WinSetPresParam(ClientWindow, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(FontBuffer) + 1),
                    FontBuffer);

    HiddenButtons = 0;
    unsigned char buttons = 0;
    ULONG size = 1;
    if (PrfQueryProfileData(ProfileHandle, ProfileApp, KeyButtons, &buttons, &size) && size == 1)
        HiddenButtons = MendHiddenButtons(buttons);

    unsigned char pos[WinPosSize];
    size = WinPosSize;
    WindowPlacementState& p = WindowPlacement;
    if (PrfQueryProfileData(ProfileHandle, ProfileApp, KeyWinPos, pos, &size) &&
        size == WinPosSize) {
        p.FrameHeight = ReadInt32LE(pos);
        p.FrameWidth = ReadInt32LE(pos + 4);
        p.FrameY = ReadInt32LE(pos + 8);
        p.FrameX = ReadInt32LE(pos + 12);
    }

    // The geometry brings a stored placement onto the screen (geometry.cpp).
}

void MainWindow::SaveSettings() {
    const WindowPlacementState& p = WindowPlacement;
    unsigned char pos[WinPosSize];
    WriteInt32LE(pos, p.FrameHeight);
    WriteInt32LE(pos + 4, p.FrameWidth);
    WriteInt32LE(pos + 8, p.FrameY);
    WriteInt32LE(pos + 12, p.FrameX);
    bool saved = PrfWriteProfileData(ProfileHandle, ProfileApp, KeyWinPos, pos, WinPosSize);

    WinQueryPresParam(ClientWindow, PP_FONTNAMESIZE, 0, nullptr, FontBufferSize, FontBuffer, 0);
    FontBuffer[FontBufferSize - 1] = '\0';
    saved = PrfWriteProfileString(ProfileHandle, ProfileApp, KeyWinFont, FontBuffer) && saved;

    unsigned char buttons = HiddenButtons;
    saved = PrfWriteProfileData(ProfileHandle, ProfileApp, KeyButtons, &buttons, 1) && saved;
    // The run is ending and a box would not be seen: the terminal is where the
    // user can learn of it.
    if (ProfileHandle && !saved)
        std::fprintf(stderr, "numora: the settings could not be saved to %s\n",
                     ProfileFile.c_str());

    PrfCloseProfile(ProfileHandle);
    ProfileHandle = nullptr;
    WinFreeFileIcon(FrameIcon);
    FrameIcon = nullptr;
}
