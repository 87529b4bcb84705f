// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window stands and how its parts are placed, and the settings that
// keep that from one run to the next: the frame's placement, the metrics of
// the rows and buttons, what the client's font measures, the hidden rows, and
// the profile, open from ReadSettings to SaveSettings. The geometry itself is
// the pure function of ui/geometry.h; this part measures, keeps and saves.

#include <cstdint>
#include <string>

#include "platform/pm/pm.h"
#include "platform/prf/prf.h"
#include "ui/geometry.h"
#include "ui/stored_settings.h"

class WindowLayout {
  public:
    WindowPlacementState placement;
    LayoutMetricsState metrics;
    FontMetrics font;
    LONG clientWidth = 0;
    LONG decorHeight = 0; // frame height minus client height
    std::uint8_t hiddenRows = 0;

    // What the geometry is computed from now; listEntries: the input line's
    // list; storedPlacement: placement was just read from the profile;
    // keepTopEdge: the rows or the font changed, the frame's top edge stays.
    GeometryInput Now(ScreenSize screen, int listEntries, bool storedPlacement,
                      bool keepTopEdge = false) const;
    // Measures the client's font and computes placement and metrics.
    void Measure(HWND client, ScreenSize screen, int listEntries, bool storedPlacement = false,
                 bool keepTopEdge = false);
    // A stored font too large for the window to fit the screen is made
    // smaller; stored is the placement as read from the profile.
    void FitFontToScreen(HWND client, ScreenSize screen, int listEntries,
                         const WindowPlacementState& stored);

    // The settings (ui/settings.cpp): read into this part and the client's
    // font while the window is set up; saved from them when it ends.
    void ReadSettings(HWND client, const std::string& exeDir, const std::string& exeName);
    void SaveSettings(HWND client);

  private:
    std::string profileFile_;
    HINI profileHandle_ = nullptr;
    // Serves the read at start and the query at the end: when the query finds
    // no font, the text read at start is written back.
    char fontBuffer_[FontBufferSize]{};
};
