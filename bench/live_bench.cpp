// SPDX-License-Identifier: GPL-3.0-or-later
// Live mode per keystroke: readline's handling of the key, the evaluation,
// the six texts and the drawing of the rows that changed, for a realistic
// typing sequence on an 80-column xterm. CPU time and the bytes written to
// the terminal per key both count; the label says whether each kept to its
// target (100 us and 300 bytes).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <unistd.h>

#include "cli/live_session.h"
#include "cli/terminal_caps.h"

namespace {

constexpr double CpuTargetSeconds = 100e-6;
constexpr double BytesTarget = 300;

// Someone works out a time, mends a typo, tries a function and clears the
// line with Ctrl+U, so that the sequence can repeat.
constexpr std::string_view Keys[] = {
    "1",
    ":",
    "3",
    "0",
    ":",
    "1",
    "5",
    " ",
    "+",
    " ",
    "9",
    "0", // 1:30:15 + 90
    "\x7f",
    "\x7f",
    "4",
    "5", // ... + 45
    "\x1b[D",
    "\x1b[D",
    "\x1b[D",
    "\x1b[D",
    "*",
    "2", // 1:30:15*2 + 45
    "\x1b[F",
    " ",
    "-",
    " ",
    "s",
    "q",
    "r",
    "t",
    "(",
    "2",
    ")", // - sqrt(2)
    "\x1b"
    "b",
    "\x1b"
    "f",
    "\x1b[H",
    "(",
    "\x1b[F",
    ")",
    "/",
    "7",
    "\x15", // (...)/7, cleared
};

struct Counter {
    std::size_t bytes = 0;
};

ssize_t CountBytes(void* cookie, const char*, size_t size) {
    static_cast<Counter*>(cookie)->bytes += size;
    return static_cast<ssize_t>(size);
}

void Live_Keystroke(benchmark::State& state) {
    // A fixed terminal, and none of the user's readline settings.
    setenv("TERM", "xterm-256color", 1);
    setenv("INPUTRC", "/dev/null", 1);
    setenv("COLUMNS", "80", 1);
    setenv("LINES", "24", 1);
    TerminalCaps caps;
    if (!caps.Load("xterm-256color", true)) {
        state.SkipWithError("no terminfo entry for xterm-256color");
        return;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    FILE* in = fdopen(pipeFds[0], "r");
    Counter counter;
    FILE* out = fopencookie(&counter, "w", {nullptr, CountBytes, nullptr, nullptr});
    {
        LiveSettings settings;
        for (std::string& text : settings.errorTexts)
            text = "Cannot compute";
        LiveSession session(caps, settings, in, out);
        session.Start();
        counter.bytes = 0;
        std::size_t next = 0;
        std::size_t most = 0; // the key that wrote the most
        std::clock_t cpuStart = std::clock();
        for (auto _ : state) {
            std::string_view key = Keys[next];
            next = (next + 1) % std::size(Keys);
            if (write(pipeFds[1], key.data(), key.size()) != static_cast<ssize_t>(key.size()))
                break;
            std::size_t before = counter.bytes;
            for (std::size_t i = 0; i < key.size(); ++i)
                session.ReadInput();
            most = std::max(most, counter.bytes - before);
        }
        double keys = static_cast<double>(state.iterations());
        double cpuPerKey = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / keys;
        double bytesPerKey = static_cast<double>(counter.bytes) / keys;
        state.counters["bytes/key"] = bytesPerKey;
        state.counters["most bytes"] = static_cast<double>(most);
        bool bytesMet = static_cast<double>(most) <= BytesTarget;
        state.SetLabel(std::string(cpuPerKey <= CpuTargetSeconds ? "CPU within" : "CPU OVER") +
                       " 100 us, " + (bytesMet ? "every key within" : "a key OVER") + " 300 bytes");
    }
    std::fclose(out);
    std::fclose(in);
    close(pipeFds[1]);
}

BENCHMARK(Live_Keystroke)->Unit(benchmark::kMicrosecond);

} // namespace
