// The display's refresh as the window keeps it: presents one refresh interval apart, on a grid.
#pragma once

#include <chrono>

class RefreshClock {
public:
    using Clock = std::chrono::steady_clock;

    // The display's refresh rate in Hz; 0 or less when unknown (then 60).
    void SetRate(int hz);
    Clock::duration Interval() const { return interval_; }

    // True when a present now comes at least one refresh after the last one.
    bool Due(Clock::time_point now) const { return now >= next_; }
    // How long a present must wait to be due (zero when it is due).
    Clock::duration UntilDue(Clock::time_point now) const;
    // How long until the next refresh: the moment a present becomes due, or past it the next point
    // of the grid of refreshes that the last present started.
    Clock::duration UntilNextRefresh(Clock::time_point now) const;
    // A present happened at `now`. Presents keep to one grid while they come at every refresh;
    // after a pause the grid starts again from this present.
    void Presented(Clock::time_point now);

private:
    Clock::duration interval_ = std::chrono::microseconds(16667);
    Clock::time_point next_{};
};
