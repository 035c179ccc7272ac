#pragma once
// When the window's walk sleeps. The walker asks for a 10 ms sleep at every
// tenth finished folder, so that a long scan leaves the processor to others
// while the window stays responsive. Where ten folders are read in a few
// milliseconds, a sleep at each of those points would make the scan mostly
// sleeping; so the sleep is taken only once the walk has run for
// kWalkPerSleep since the last one (or since the run began). The scan then
// holds the processor about 90 % of the time at most, and where ten folders
// take longer than that to read (a slow disk, a network share), every one of
// those points still sleeps.
//
// The clock and the sleep are one object, so the rule is tested over a fake
// clock without waiting.

#include <chrono>

class PacingClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~PacingClock() = default;
    virtual TimePoint now() = 0;
    virtual void sleepMs(int milliseconds) = 0;

    // The steady clock and a real sleep of the calling thread.
    static PacingClock& real();
};

class PacingRule {
public:
    static constexpr std::chrono::milliseconds kWalkPerSleep{90};

    explicit PacingRule(PacingClock& clock = PacingClock::real()) : clock_(&clock) {}

    void setClock(PacingClock& clock) { clock_ = &clock; }
    PacingClock& clock() const { return *clock_; }

    // A walk begins: its time counts from now, whatever came before.
    void start() { walkingSince_ = clock_->now(); }
    // At a refresh point: sleeps `milliseconds` when the walk has run for
    // kWalkPerSleep since the last sleep; true when it slept.
    bool sleepIfDue(int milliseconds);

private:
    PacingClock* clock_;
    PacingClock::TimePoint walkingSince_{};
};
