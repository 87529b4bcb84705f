// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search provider on the session bus: one object that serves both the
// GNOME Shell search provider interface (org.gnome.Shell.SearchProvider2) and
// the KRunner one (org.kde.krunner1), under the name the bus activates it by.
// It answers each call at once from the expression alone, keeps nothing
// between calls, and leaves after a time without calls (the bus starts it
// again on the next one).

#include <chrono>
#include <string>
#include <string_view>

#include "search/search_answer.h"

// The names the registration files give (search/CMakeLists.txt sets them once).
inline constexpr std::string_view SearchBusName = NUMORA_SEARCH_BUS_NAME;
inline constexpr std::string_view SearchObjectPath = NUMORA_SEARCH_OBJECT_PATH;

// Where KRunner's copy goes: the clipboard of a Plasma session belongs to its
// clipboard service.
inline constexpr std::string_view KlipperBusName = "org.kde.klipper";
inline constexpr std::string_view KlipperObjectPath = "/klipper";
inline constexpr std::string_view KlipperInterface = "org.kde.klipper.klipper";

// The errors a caller may get besides those of the bus itself.
inline constexpr std::string_view UnknownResultError =
    "org.numora.Numora.SearchProvider.Error.UnknownResult";
inline constexpr std::string_view UnknownActionError =
    "org.numora.Numora.SearchProvider.Error.UnknownAction";
inline constexpr std::string_view CannotStartError =
    "org.numora.Numora.SearchProvider.Error.CannotStart";

// KRunner's actions on a result.
inline constexpr std::string_view CopyActionId = "copy";
inline constexpr std::string_view OpenActionId = "open";

struct ProviderSettings {
    SearchLanguage language;
    // The window program "Open in Numora" starts.
    std::string windowProgram;
    // Time without a call after which the provider leaves.
    std::chrono::milliseconds idleTime{10000};
};

// Serves on the session bus until idle; the process exit status: 0 after an
// idle exit, 1 when the bus or the name could not be had (said on stderr).
int RunSearchProvider(const ProviderSettings& settings);
