// SPDX-License-Identifier: GPL-3.0-or-later
// numora-help-bench: the help window opening a help library of the largest
// size the help manager accepts, in-process on the offscreen platform. Each
// library is the shipped guide repeated, or one construct repeated (the ones
// whose cost in the browser's document grows fastest), filled to the cap. It
// prints the time from the contents request to the laid-out window and the
// growth of resident memory, against the ceilings of 1 s and 16 MB; the exit
// status is 1 when a library exceeds either.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/pm/help_library.h"
#include "platform/pm/pm.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double TimeCeilingSeconds = 1.0;
constexpr long MemoryCeilingKiB = 16 * 1024;

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
    return 0;
}

// The size of the libraries: the cap, or less for a quick look (argument).
std::size_t LibraryBytes = numora::pm::MaxHelpLibraryBytes;

std::string Fill(std::string_view piece, std::string_view head = {}) {
    std::string out(head);
    while (out.size() + piece.size() <= LibraryBytes)
        out += piece;
    return out;
}

std::string ShippedGuide(const fs::path& bin) {
    std::ifstream in(bin / "lang/en/numora.hlp", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 1) LibraryBytes = std::strtoul(argv[1], nullptr, 10);
    fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    fs::path dir = fs::temp_directory_path() / ("numora-help-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);

    std::string guide = ShippedGuide(bin);
    const std::vector<std::pair<const char*, std::string>> libraries = {
        {"the guide, repeated", Fill(guide)},
        {"one list of items", Fill("- x\n")},
        {"numbered items", Fill("1. x\n")},
        {"nested lists", Fill("- a\n  - b\n    - c\n")},
        {"table rows", Fill("|1|2|\n", "|a|b|\n|---|---|\n")},
        {"one-cell tables", Fill("|a|\n|---|\n\n")},
        {"code spans in one paragraph", Fill("`a` ")},
        {"emphasis in one paragraph", Fill("*a* ")},
        {"links in one paragraph", Fill("[a](#b) ")},
        {"headings", Fill("# h\n")},
        {"quotes", Fill("> a\n\n")},
        {"quotes in quotes", Fill(">")},
        {"lists in lists", Fill("- ")},
        {"numbered lists in quotes", Fill("> 1. ")},
        {"plain words", Fill("word ")},
    };

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) {
        std::fprintf(stderr, "numora-help-bench: no display\n");
        return 2;
    }
    std::printf("help libraries of %zu bytes (the cap: %zu); ceilings %.1f s and %ld MB\n",
                LibraryBytes, numora::pm::MaxHelpLibraryBytes, TimeCeilingSeconds,
                MemoryCeilingKiB / 1024);
    bool within = true;
    for (const auto& [name, text] : libraries) {
        fs::path file = dir / "numora.hlp";
        std::ofstream(file, std::ios::binary) << text;
        long before = ResidentKiB();
        HELPINIT init{};
        init.cb = HELPINIT_SIZE;
        init.pszHelpWindowTitle = const_cast<PSZ>("Numora Help");
        std::string path = file.string();
        init.pszHelpLibraryName = path.data();
        auto start = Clock::now();
        HWND help = WinCreateHelpInstance(hab, &init);
        ULONG rc = help ? LONGFROMMR(WinSendMsg(help, HM_HELP_CONTENTS, MPFROMSHORT(5000), 0)) : 1;
        // Let the host paint the first page.
        QMSG qmsg;
        WinPostMsg(help, WM_NULL, 0, 0);
        WinGetMsg(hab, &qmsg, nullptr, 0, 0);
        std::chrono::duration<double> spent = Clock::now() - start;
        long grown = ResidentKiB() - before;
        bool ok = rc == 0 && spent.count() <= TimeCeilingSeconds && grown <= MemoryCeilingKiB;
        within &= ok;
        std::printf("%-30s %7.3f s  %+6ld KB  %s\n", name, spent.count(), grown,
                    rc != 0 ? "NOT OPENED"
                    : ok    ? "within"
                            : "OVER");
        if (help) WinDestroyHelpInstance(help);
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    fs::remove_all(dir);
    return within ? 0 : 1;
}
