/*
 * Supplies the real clock and decides, from the time walked since the last sleep, whether to
 * sleep.
 */
#include "app/PacingRule.h"

#include <thread>

namespace {

class SteadyClock : public PacingClock {
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepMs(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

}  // namespace

PacingClock& PacingClock::real() {
    static SteadyClock clock;
    return clock;
}

bool PacingRule::sleepIfDue(int milliseconds) {
    // With 89 ms walked it returns at once and walkingSince_ stays, so the time adds up; at 90 ms
    // it sleeps.
    if (clock_->now() - walkingSince_ < kWalkPerSleep)
        return false;
    clock_->sleepMs(milliseconds);
    // The sleep itself, however long it took, is not walking.
    walkingSince_ = clock_->now();
    return true;
}
