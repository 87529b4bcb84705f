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
#include "ui/stored_settings.h"

namespace {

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

void MainWindow::ReadSettings() {
    ProfileFile = ProfilePath(Startup.ExeDir, Startup.ExeName);
    ProfileHandle = PrfOpenProfile(AnchorBlock(), ProfileFile.c_str());

    const StoredSettings stored = ReadStoredSettings(ProfileHandle);
    std::memcpy(FontBuffer, stored.font.c_str(), stored.font.size() + 1);
    WinSetPresParam(ClientWindow, PP_FONTNAMESIZE, static_cast<ULONG>(stored.font.size() + 1),
                    FontBuffer);
    HiddenButtons = stored.hiddenRows;
    // The geometry brings a stored placement onto the screen (geometry.cpp).
    if (stored.placement) WindowPlacement = *stored.placement;
}

void MainWindow::SaveSettings() {
    // When the client has no font, the text read at the start is written back.
    WinQueryPresParam(ClientWindow, PP_FONTNAMESIZE, 0, nullptr, FontBufferSize, FontBuffer, 0);
    FontBuffer[FontBufferSize - 1] = '\0';
    const bool saved =
        SaveStoredSettings(ProfileHandle, {FontBuffer, HiddenButtons, WindowPlacement});
    // The run is ending and a box would not be seen: the terminal is where the
    // user can learn of it.
    if (ProfileHandle && !saved) {
        if (const char* why = PrfQueryProfileRefusal(ProfileHandle))
            std::fprintf(stderr, "numora: the settings are not saved: %s %s\n", ProfileFile.c_str(),
                         why);
        else
            std::fprintf(stderr, "numora: the settings could not be saved to %s\n",
                         ProfileFile.c_str());
    }

    PrfCloseProfile(ProfileHandle);
    ProfileHandle = nullptr;
    WinFreeFileIcon(FrameIcon);
    FrameIcon = nullptr;
}
