// SPDX-License-Identifier: GPL-3.0-or-later
// numora-window-bench: the time from a key event in the input line to the end
// of the repaint of the result rows, in-process on the offscreen platform.
// Types a realistic sequence (expressions, corrections, select-all and retype)
// a few thousand times and prints the median and the 99th percentile, and how
// many paints of the rows each keystroke causes: runs of the client's paint,
// rows painted (the visible rows with a text that its region meets), and rows
// painted whose text did not change.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "tests/support/scratch_tree.h"
#include "tests/support/ui_driver.h"
#include "ui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

PFNWP ClientProc = nullptr;
const MainWindow* Win = nullptr;
Clock::time_point LastPaintEnd;
int Paints = 0;
// Rows painted since the last keystroke, by mode.
std::array<int, DisplayModeCount + 1> RowPaints{};

// The visible rows that a paint's region meets: the rows it draws.
void CountRows(const std::vector<RECTL>& region) {
    const LayoutMetricsState& m = Win->geometry.metrics;
    for (int mode = 1; mode <= DisplayModeCount; ++mode) {
        if (!RowVisible(Win->geometry.hiddenRows, mode) || Win->rows.texts[mode].empty()) continue;
        const LONG bottom = m.buttonY[mode], top = bottom + m.buttonHeight;
        for (const RECTL& r : region) {
            if (r.yBottom < top && r.yTop > bottom && r.xLeft < m.buttonLeft && r.xRight > 0) {
                ++RowPaints[mode];
                break;
            }
        }
    }
}

// Sits in front of the client's procedure to see each paint of the rows end.
MRESULT CountingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MRESULT r = ClientProc(hwnd, msg, mp1, mp2);
    if (msg == WM_PAINT) {
        LastPaintEnd = Clock::now();
        ++Paints;
    }
    return r;
}

// What a user types: expressions built up key by key, a mistake mended with
// Backspace, and a fresh start with Ctrl+A.
const char* const Lines[] = {
    "1:30:15 + 45*2",    "0xFF and 0F0h | 3",  "sqrt(2)/3 + sin rad 30",     "2.5k * 3m - 1E3",
    "fact 20 / fact 18", "(17 + 4) * 2 shl 3", "log(2, 1024) + root(3, 27)",
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * (v.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        unsetenv(name);
    setenv("LANG", "en_US.UTF-8", 1);

    // A private folder for the profile, with the built languages.
    fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    ScratchTree scratch;
    const fs::path dir = scratch.Root();
    fs::copy(bin / "lang", dir / "lang", fs::copy_options::recursive);
    fs::copy_file(bin / PortableMarker, dir / PortableMarker);

    auto* app = new NumoraApplication;
    app->OpenMainWindow(dir.string() + "/", "numora", nullptr);
    uitest::Settle();
    Win = app->Window();
    ClientProc = WinSubclassWindow(Win->clientWindow, CountingProc);
    uitest::WatchPaints(Win->clientWindow, CountRows);

    std::vector<double> micros;
    int missed = 0, keystrokes = 0, runs = 0, rows = 0, unchanged = 0, mostRuns = 0;
    auto measure = [&](auto&& key) {
        const int before = Paints;
        std::array<ShortString, DisplayModeCount + 1> texts;
        std::copy(std::begin(Win->rows.texts), std::end(Win->rows.texts), texts.begin());
        RowPaints.fill(0);
        const Clock::time_point start = Clock::now();
        key();
        uitest::Settle();
        ++keystrokes;
        runs += Paints - before;
        mostRuns = std::max(mostRuns, Paints - before);
        for (int mode = 1; mode <= DisplayModeCount; ++mode) {
            rows += RowPaints[mode];
            if (Win->rows.texts[mode] == texts[mode]) unchanged += RowPaints[mode];
        }
        if (Paints == before) {
            ++missed;
            return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(LastPaintEnd - start).count());
    };
    for (int round = 0; round < rounds; ++round) {
        for (const char* line : Lines) {
            measure([] { uitest::PressCtrl('a'); });
            for (const char* c = line; *c; ++c) {
                char key[2] = {*c, 0};
                measure([&] { uitest::TypeText(key); });
            }
            measure([] { uitest::PressBackspace(); });
            measure([&] { uitest::TypeText(std::string(1, line[std::strlen(line) - 1])); });
        }
    }

    std::printf("numora-window-bench: %zu keystrokes (%d without a repaint)\n", micros.size(),
                missed);
    std::printf("key event to repainted rows: median %.1f us, p99 %.1f us, max %.1f us\n",
                Percentile(micros, 0.5), Percentile(micros, 0.99), Percentile(micros, 1.0));
    std::printf("per keystroke: %.2f paint runs (at most %d), %.2f rows painted, "
                "%.2f of them unchanged\n",
                double(runs) / keystrokes, mostRuns, double(rows) / keystrokes,
                double(unchanged) / keystrokes);

    app->CloseMainWindow();
    delete app;
    return 0;
}
