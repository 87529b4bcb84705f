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

void WindowLayout::ReadSettings(HWND client, const std::string& exeDir,
                                const std::string& exeName) {
    profileFile_ = ProfilePath(exeDir, exeName);
    profileHandle_ = PrfOpenProfile(AnchorBlock(), profileFile_.c_str());

    const StoredSettings stored = ReadStoredSettings(profileHandle_);
    std::memcpy(fontBuffer_, stored.font.c_str(), stored.font.size() + 1);
    WinSetPresParam(client, PP_FONTNAMESIZE, static_cast<ULONG>(stored.font.size() + 1),
                    fontBuffer_);
    hiddenRows = stored.hiddenRows;
    // The geometry brings a stored placement onto the screen (geometry.cpp).
    if (stored.placement) placement = *stored.placement;
}

void WindowLayout::SaveSettings(HWND client) {
    // When the client has no font, the text read at the start is written back.
    WinQueryPresParam(client, PP_FONTNAMESIZE, 0, nullptr, FontBufferSize, fontBuffer_, 0);
    fontBuffer_[FontBufferSize - 1] = '\0';
    const bool saved = SaveStoredSettings(profileHandle_, {fontBuffer_, hiddenRows, placement});
    // The run is ending and a box would not be seen: the terminal is where the
    // user can learn of it.
    if (profileHandle_ && !saved) {
        if (const char* why = PrfQueryProfileRefusal(profileHandle_))
            std::fprintf(stderr, "numora: the settings are not saved: %s %s\n",
                         profileFile_.c_str(), why);
        else
            std::fprintf(stderr, "numora: the settings could not be saved to %s\n",
                         profileFile_.c_str());
    }

    PrfCloseProfile(profileHandle_);
    profileHandle_ = nullptr;
}
