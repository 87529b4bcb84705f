// SPDX-License-Identifier: GPL-3.0-or-later
// Live mode per keystroke: readline's handling of the key, the evaluation,
// the six texts and the drawing of the rows that changed, for a realistic
// typing sequence on an 80-column xterm, through a pipe (every byte counted)
// and on a pseudo-terminal (the terminal's line discipline included). CPU
// time and the bytes written to the terminal per key both count; the label
// says whether each kept to its target (100 us and 300 bytes).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pty.h>
#include <string>
#include <string_view>
#include <thread>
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

// A fixed terminal, and none of the user's readline settings.
bool FixTerminal(benchmark::State& state, TerminalCaps& caps) {
    setenv("TERM", "xterm-256color", 1);
    setenv("INPUTRC", "/dev/null", 1);
    setenv("COLUMNS", "80", 1);
    setenv("LINES", "24", 1);
    if (caps.Load("xterm-256color", true)) return true;
    state.SkipWithError("no terminfo entry for xterm-256color");
    return false;
}

// Types the keys, round after round, into a session that reads in and writes
// out; keysFd is where in reads from. With bytes (what out has taken so far),
// the bytes per key too.
void TypeKeys(benchmark::State& state, const TerminalCaps& caps, FILE* in, FILE* out, int keysFd,
              const std::size_t* bytes) {
    LiveSettings settings;
    for (std::string& text : settings.errorTexts)
        text = "Cannot compute";
    LiveSession session(caps, settings, in, out);
    session.Start();
    const std::size_t startBytes = bytes ? *bytes : 0;
    std::size_t next = 0;
    std::size_t most = 0; // the key that wrote the most
    std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        std::string_view key = Keys[next];
        next = (next + 1) % std::size(Keys);
        if (write(keysFd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) break;
        std::size_t before = bytes ? *bytes : 0;
        for (std::size_t i = 0; i < key.size(); ++i)
            session.ReadInput();
        if (bytes) most = std::max(most, *bytes - before);
    }
    double keys = static_cast<double>(state.iterations());
    double cpuPerKey = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / keys;
    std::string label = cpuPerKey <= CpuTargetSeconds ? "CPU within 100 us" : "CPU OVER 100 us";
    if (bytes) {
        state.counters["bytes/key"] = static_cast<double>(*bytes - startBytes) / keys;
        state.counters["most bytes"] = static_cast<double>(most);
        label += static_cast<double>(most) <= BytesTarget ? ", every key within 300 bytes"
                                                          : ", a key OVER 300 bytes";
    }
    state.SetLabel(label);
}

// Through a pipe, every byte to the terminal counted.
void Live_Keystroke(benchmark::State& state) {
    TerminalCaps caps;
    if (!FixTerminal(state, caps)) return;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    FILE* in = fdopen(pipeFds[0], "r");
    Counter counter;
    FILE* out = fopencookie(&counter, "w", {nullptr, CountBytes, nullptr, nullptr});
    TypeKeys(state, caps, in, out, pipeFds[1], &counter.bytes);
    std::fclose(out);
    std::fclose(in);
    close(pipeFds[1]);
}

// On a pseudo-terminal, as in a terminal emulator: readline sets the line
// discipline as it would there, and every write goes through it; a thread
// reads the other side as the emulator would. The CPU time includes the
// kernel's part of it.
void Live_Keystroke_Pty(benchmark::State& state) {
    TerminalCaps caps;
    if (!FixTerminal(state, caps)) return;
    int master = -1, slave = -1;
    winsize size{24, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::thread emulator([master] {
        char buffer[4096];
        while (read(master, buffer, sizeof buffer) > 0) {
        }
    });
    FILE* in = fdopen(slave, "r");
    FILE* out = fdopen(dup(slave), "w");
    TypeKeys(state, caps, in, out, master, nullptr);
    std::fclose(out);
    std::fclose(in); // the last descriptor of the terminal's side: the reader sees its end
    emulator.join();
    close(master);
}

BENCHMARK(Live_Keystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(Live_Keystroke_Pty)->Unit(benchmark::kMicrosecond);

} // namespace
