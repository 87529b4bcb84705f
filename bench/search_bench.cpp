// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop search provider as the shells meet it, on a private session bus:
// a cold start by bus activation to the first answer, the round trip of a
// query once it runs (GNOME Shell's two calls and KRunner's one), and its
// resident memory, before and after floods of queries and faulty input.
// Usage: numora-search-bench [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <systemd/sd-bus.h>

#include "tests/support/private_bus.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* Name = NUMORA_SEARCH_BUS_NAME;
constexpr const char* Path = NUMORA_SEARCH_OBJECT_PATH;
constexpr const char* Gnome = "org.gnome.Shell.SearchProvider2";
constexpr const char* KRunner = "org.kde.krunner1";

sd_bus* Connect(const std::string& address) {
    sd_bus* bus = nullptr;
    // The steps depend on their order: the address and the bus-client flag must be set before the
    // start, since the flag makes the connection say Hello to the bus daemon and so get a name of
    // its own. The chain stops at the first failure.
    if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, address.c_str()) < 0 ||
        sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
        std::fprintf(stderr, "cannot connect to the private bus\n");
        std::exit(1);
    }
    // The caller owns this reference and gives it up with sd_bus_flush_close_unref.
    return bus;
}

// sd-bus calls return a negative errno on failure and zero or more on success, so only r < 0 ends
// the run.
void Check(int r, const char* what) {
    if (r < 0) {
        std::fprintf(stderr, "%s failed: %d\n", what, r);
        std::exit(1);
    }
}

// One call with a single string array or string argument; the time it took.
double CallMs(sd_bus* bus, const char* interface, const char* method, const char* types,
              const std::vector<std::string>& args) {
    sd_bus_message* m = nullptr;
    Check(sd_bus_message_new_method_call(bus, &m, Name, Path, interface, method), "new call");
    if (std::string(types) == "as") {
        // The array form wants a null-terminated list of char pointers. They point into args,
        // which outlives the append; the cast only fits the signature.
        std::vector<char*> strv;
        for (const std::string& a : args)
            strv.push_back(const_cast<char*>(a.c_str()));
        strv.push_back(nullptr);
        Check(sd_bus_message_append_strv(m, strv.data()), "append");
    } else {
        Check(sd_bus_message_append(m, "s", args.at(0).c_str()), "append");
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // The clock starts once the message is built, so only the round trip counts, plus the
    // activation when the provider is not running yet.
    const auto start = Clock::now();
    // The timeout is in microseconds, here 30 s. An error reply also comes back negative and ends
    // the run, so a refused call never enters the figures as a fast one.
    Check(sd_bus_call(bus, m, 30 * 1000 * 1000, &error, &reply), method);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sd_bus_message_unref(reply);
    sd_bus_message_unref(m);
    sd_bus_error_free(&error);
    return ms;
}

// Asks the bus daemon itself which process holds Name; 0 when the call fails.
pid_t Owner(sd_bus* bus) {
    sd_bus_message* reply = nullptr;
    std::uint32_t pid = 0;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "GetConnectionUnixProcessID", nullptr, &reply,
                           "s", Name) >= 0)
        sd_bus_message_read(reply, "u", &pid);
    sd_bus_message_unref(reply);
    return static_cast<pid_t>(pid);
}

// VmRSS and VmHWM of a process, in KiB.
std::pair<long, long> Memory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    long rss = 0, hwm = 0;
    while (std::getline(status, line)) {
        // Both prefixes are 6 characters long; atol skips the blanks after them and stops at the
        // unit. A value stays 0 when its line or the whole file can't be read.
        if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
    }
    return {rss, hwm};
}

struct Summary {
    double median, p99, max;
};
// Needs at least one value. With 30 values the median is v[15] and p99 is v[29], the same as the
// maximum; with 10000 they are v[5000] and v[9900].
Summary Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back()};
}
void Print(const char* what, const Summary& s) {
    std::printf("%-44s median %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", what, s.median, s.p99,
                s.max);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10000;
    const std::string service = NUMORA_SEARCH_SERVICE_FILE;

    // Cold starts: the bus is up (as in a session), the provider is not.
    std::vector<double> cold;
    for (int i = 0; i < 30; ++i) {
        // A new bus for every sample, so that no provider from the round before can answer.
        numora::test::PrivateBus bus({"LANG=en_GB.UTF-8"});
        bus.AddServiceFile(service);
        sd_bus* caller = Connect(bus.Address());
        cold.push_back(CallMs(caller, Gnome, "GetInitialResultSet", "as", {"0xFF*3"}));
        sd_bus_flush_close_unref(caller);
    }
    Print("cold start by activation to the first answer", Summarise(cold));

    numora::test::PrivateBus bus({"LANG=en_GB.UTF-8"});
    bus.AddServiceFile(service);
    sd_bus* caller = Connect(bus.Address());
    // Untimed: this call activates the provider, which keeps the cold start out of the warm
    // figures and gives Owner a process to find.
    CallMs(caller, Gnome, "GetInitialResultSet", "as", {"1"});
    // Read once, so all three memory readings are of the same process.
    const pid_t provider = Owner(caller);
    const auto [startRss, startHwm] = Memory(provider);

    std::vector<double> initial, metas, match, word;
    const std::vector<std::string> ids = {"Dec:0xFF*3", "Hex:0xFF*3", "Bin:0xFF*3",
                                          "Oct:0xFF*3", "Exp:0xFF*3", "Time:0xFF*3"};
    for (int i = 0; i < rounds; ++i) {
        // The text changes with every round (0*0xFF/7, 1*0xFF/7 and so on), so no round repeats an
        // expression from an earlier one.
        const std::string expression = std::to_string(i) + "*0xFF/7";
        initial.push_back(CallMs(caller, Gnome, "GetInitialResultSet", "as", {expression}));
        metas.push_back(CallMs(caller, Gnome, "GetResultMetas", "as", ids));
        match.push_back(CallMs(caller, KRunner, "Match", "s", {expression}));
        word.push_back(CallMs(caller, KRunner, "Match", "s", {"firefox"}));
    }
    Print("GetInitialResultSet (warm)", Summarise(initial));
    Print("GetResultMetas, six ids (warm)", Summarise(metas));
    Print("Match (warm)", Summarise(match));
    Print("Match of a word, no result (warm)", Summarise(word));
    const auto [queriedRss, queriedHwm] = Memory(provider);

    // Faulty input: floods of terms and long queries.
    std::vector<double> flood;
    // 10,000 terms of two characters make 20,000 bytes in one call.
    const std::vector<std::string> terms(10000, "1+");
    const std::string longQuery(100000, '1');
    // Two calls a round give the 400 floods named in the last line printed. Each must still get a
    // proper reply, or Check ends the run.
    for (int i = 0; i < 200; ++i) {
        flood.push_back(CallMs(caller, Gnome, "GetInitialResultSet", "as", terms));
        flood.push_back(CallMs(caller, KRunner, "Match", "s", {longQuery}));
    }
    Print("10,000 terms, or a 100,000-byte query", Summarise(flood));
    const auto [floodRss, floodHwm] = Memory(provider);

    std::printf("resident memory after start          %6ld KiB (peak %ld KiB)\n", startRss,
                startHwm);
    std::printf("after %d queries of each kind     %6ld KiB (peak %ld KiB)\n", rounds, queriedRss,
                queriedHwm);
    std::printf("after 400 floods                     %6ld KiB (peak %ld KiB)\n", floodRss,
                floodHwm);
    sd_bus_flush_close_unref(caller);
    return 0;
}
