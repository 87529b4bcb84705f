// SPDX-License-Identifier: GPL-3.0-or-later
// The three remembered settings: font, hidden rows, and where the window stood.
// Read once while the window is set up, written once when it is destroyed.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/prf/prf.h"
#include "ui/main_window.h"

namespace {

constexpr PCSZ ProfileApp = "Abax";
constexpr PCSZ KeyWinFont = "WinFont";
constexpr PCSZ KeyButtons = "Buttons";
constexpr PCSZ KeyWinPos = "WinPos";
constexpr PCSZ DefaultFont = "12.System VIO";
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

// $HOME, or the account's home folder when the variable is not set.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return home;
    const passwd* account = getpwuid(getuid());
    return account && account->pw_dir ? account->pw_dir : "";
}

} // namespace

std::string ProfilePath(const std::string& exeDir, const std::string& exeName) {
    if (IsPortableCopy(exeDir) && DirectoryWritable(exeDir)) return exeDir + exeName + ".ini";
    // An installed copy: the user's configuration folder, never beside itself.
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (std::string home = HomeFolder(); !home.empty())
        base = std::filesystem::path(home) / ".config";
    else
        return {}; // nowhere to keep them: the defaults, and nothing saved
    std::filesystem::path dir = base / "numora";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return (dir / "numora.ini").string();
}

std::uint8_t MendHiddenButtons(std::uint8_t stored) {
    // Bits 0 and 7 carry no meaning; left set they would defeat the check that
    // keeps one row visible. A byte hiding all six rows is one the program never
    // writes: take it as damaged, like an entry of the wrong size.
    std::uint8_t hidden = stored & AllRowsHidden;
    return hidden == AllRowsHidden ? 0 : hidden;
}

void MainWindow::ReadSettings() {
    ProfileHandle =
        PrfOpenProfile(AnchorBlock(), ProfilePath(Startup.ExeDir, Startup.ExeName).c_str());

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

    // Keep the frame on the screen; positions off its left or bottom edge stay.
    const LONG screenWidth = ScreenWidth, screenHeight = ScreenHeight;
    if (p.FrameWidth > screenWidth) p.FrameWidth = screenWidth;
    if (p.FrameX + p.FrameWidth > screenWidth) p.FrameX = screenWidth - p.FrameWidth;
    if (p.FrameHeight > screenHeight) p.FrameHeight = screenHeight;
    if (p.FrameY + p.FrameHeight > screenHeight) p.FrameY = screenHeight - p.FrameHeight;
}

void MainWindow::SaveSettings() {
    const WindowPlacementState& p = WindowPlacement;
    unsigned char pos[WinPosSize];
    WriteInt32LE(pos, p.FrameHeight);
    WriteInt32LE(pos + 4, p.FrameWidth);
    WriteInt32LE(pos + 8, p.FrameY);
    WriteInt32LE(pos + 12, p.FrameX);
    PrfWriteProfileData(ProfileHandle, ProfileApp, KeyWinPos, pos, WinPosSize);

    WinQueryPresParam(ClientWindow, PP_FONTNAMESIZE, 0, nullptr, FontBufferSize, FontBuffer, 0);
    FontBuffer[FontBufferSize - 1] = '\0';
    PrfWriteProfileString(ProfileHandle, ProfileApp, KeyWinFont, FontBuffer);

    unsigned char buttons = HiddenButtons;
    PrfWriteProfileData(ProfileHandle, ProfileApp, KeyButtons, &buttons, 1);

    PrfCloseProfile(ProfileHandle);
    ProfileHandle = nullptr;
    WinFreeFileIcon(FrameIcon);
    FrameIcon = nullptr;
}
