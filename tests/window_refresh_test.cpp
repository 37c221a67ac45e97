// The window's refresh clock: presents a refresh apart on one grid, the idle sleep to the next refresh.
#include <gtest/gtest.h>

#include "frontends/sdl/refresh.h"

namespace {

using namespace std::chrono_literals;
using Clock = RefreshClock::Clock;

const Clock::time_point T0 = Clock::time_point() + 1000s;

TEST(RefreshClock, RateGivesTheInterval) {
    RefreshClock clock;
    clock.SetRate(0);  // unknown: 60 Hz
    EXPECT_NEAR(std::chrono::duration<double>(clock.Interval()).count(), 1.0 / 60, 1e-9);
    clock.SetRate(144);
    EXPECT_NEAR(std::chrono::duration<double>(clock.Interval()).count(), 1.0 / 144, 1e-9);
}

TEST(RefreshClock, APresentIsDueOneRefreshAfterTheLast) {
    RefreshClock clock;
    clock.SetRate(50);  // 20 ms
    EXPECT_TRUE(clock.Due(T0));  // the first present never waits
    clock.Presented(T0);
    EXPECT_FALSE(clock.Due(T0 + 19ms));
    EXPECT_EQ(clock.UntilDue(T0 + 5ms), 15ms);
    EXPECT_TRUE(clock.Due(T0 + 20ms));
    EXPECT_EQ(clock.UntilDue(T0 + 25ms), Clock::duration::zero());
}

TEST(RefreshClock, PresentsAtEveryRefreshKeepToOneGrid) {
    RefreshClock clock;
    clock.SetRate(50);
    clock.Presented(T0);
    clock.Presented(T0 + 27ms);  // late by 7 ms: the next one is still due at T0 + 40 ms
    EXPECT_EQ(clock.UntilDue(T0 + 27ms), 13ms);
    clock.Presented(T0 + 40ms);
    EXPECT_EQ(clock.UntilDue(T0 + 40ms), 20ms);
}

TEST(RefreshClock, AfterAPauseTheGridStartsFromThePresent) {
    RefreshClock clock;
    clock.SetRate(50);
    clock.Presented(T0);
    clock.Presented(T0 + 1003ms);  // a second of nothing to show, then a present
    EXPECT_EQ(clock.UntilDue(T0 + 1003ms), 20ms);
    EXPECT_TRUE(clock.Due(T0 + 1023ms));
}

TEST(RefreshClock, TheIdleWindowSleepsToTheNextRefresh) {
    RefreshClock clock;
    clock.SetRate(50);
    clock.Presented(T0);
    EXPECT_EQ(clock.UntilNextRefresh(T0 + 5ms), 15ms);   // before the next present is due
    EXPECT_EQ(clock.UntilNextRefresh(T0 + 20ms), 20ms);  // at it: a whole refresh
    EXPECT_EQ(clock.UntilNextRefresh(T0 + 47ms), 13ms);  // later: the next point of the grid
    EXPECT_GT(clock.UntilNextRefresh(T0 + 1s), Clock::duration::zero());  // never a busy loop
}

}  // namespace
