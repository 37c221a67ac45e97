// The window's refresh clock: when a present is due and how long the idle window sleeps.
#include "frontends/sdl/refresh.h"

namespace {
constexpr int UnknownRefreshRate = 60;
}  // namespace

void RefreshClock::SetRate(int hz) {
    if (hz <= 0) hz = UnknownRefreshRate;
    interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

RefreshClock::Clock::duration RefreshClock::UntilDue(Clock::time_point now) const {
    return now < next_ ? next_ - now : Clock::duration::zero();
}

RefreshClock::Clock::duration RefreshClock::UntilNextRefresh(Clock::time_point now) const {
    if (now < next_) return next_ - now;
    return interval_ - (now - next_) % interval_;
}

void RefreshClock::Presented(Clock::time_point now) {
    if (now - next_ >= interval_) next_ = now;
    next_ += interval_;
}
