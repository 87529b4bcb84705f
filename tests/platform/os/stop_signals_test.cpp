// SPDX-License-Identifier: GPL-3.0-or-later
// The stop signals reach the pipe instead of ending the process, and the
// handlers that were there before come back when they are removed.

#include "platform/os/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

volatile sig_atomic_t Seen = 0;
void Earlier(int signo) {
    Seen = signo;
}

} // namespace

TEST(StopSignals, EachSignalBecomesABytePerSignalAndTheProcessLives) {
    StopSignals stop;
    ASSERT_TRUE(stop.Install());
    EXPECT_GE(stop.ReadFd(), 0);
    EXPECT_EQ(stop.Take(), 0) << "nothing arrived yet";
    for (int signo : StopSignalNumbers) {
        ASSERT_EQ(std::raise(signo), 0);
        EXPECT_EQ(stop.Take(), signo);
        EXPECT_EQ(stop.Take(), 0) << "taken once";
    }
    // Two before the loop looks: the later one is told.
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    EXPECT_EQ(stop.Take(), SIGTERM);
}

TEST(StopSignals, OneAtATimeAndTheEarlierHandlersComeBack) {
    struct sigaction earlier {
    }, saved{};
    earlier.sa_handler = Earlier;
    sigemptyset(&earlier.sa_mask);
    ASSERT_EQ(sigaction(SIGTERM, &earlier, &saved), 0);
    {
        StopSignals stop;
        ASSERT_TRUE(stop.Install());
        StopSignals second;
        EXPECT_FALSE(second.Install()) << "the handler has one pipe";
        std::raise(SIGTERM);
        EXPECT_EQ(stop.Take(), SIGTERM);
        EXPECT_EQ(Seen, 0);
        stop.Remove();
        EXPECT_EQ(stop.ReadFd(), -1);
        StopSignals again;
        EXPECT_TRUE(again.Install()) << "free again once removed";
    }
    std::raise(SIGTERM);
    EXPECT_EQ(Seen, SIGTERM) << "the earlier handler is back";
    sigaction(SIGTERM, &saved, nullptr);
}

TEST(StopSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    // As nohup leaves SIGHUP for the program it starts.
    struct sigaction ignore {
    }, saved{}, now{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &saved), 0);
    {
        StopSignals stop;
        ASSERT_TRUE(stop.Install());
        std::raise(SIGHUP);
        EXPECT_EQ(stop.Take(), 0);
        sigaction(SIGHUP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        std::raise(SIGTERM);
        EXPECT_EQ(stop.Take(), SIGTERM) << "the others are still taken";
    }
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGHUP, &saved, nullptr);
}
