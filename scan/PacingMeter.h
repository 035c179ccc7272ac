#pragma once
// What the walker's pacing costs in a run: time spent sleeping, refreshing the
// count line and progress text, and running events, and the longest stretch
// between two event pumps. Kept by the window; read by the benchmark.

#include <chrono>

struct PacingMeter {
    using Clock = std::chrono::steady_clock;

    double sleepSeconds = 0;
    double refreshSeconds = 0;
    double pumpSeconds = 0;
    long pumps = 0;
    double longestGapSeconds = 0;

    void reset() { *this = PacingMeter{}; }
    double totalSeconds() const { return sleepSeconds + refreshSeconds + pumpSeconds; }

    // Measures one piece of pacing into `into`.
    template <class Work>
    void measure(double& into, Work work) {
        const Clock::time_point start = Clock::now();
        work();
        into += std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Notes an event pump starting now.
    void notePump() {
        const Clock::time_point now = Clock::now();
        if (pumps > 0) {
            const double gap = std::chrono::duration<double>(now - lastPump_).count();
            if (gap > longestGapSeconds)
                longestGapSeconds = gap;
        }
        ++pumps;
        lastPump_ = now;
    }

private:
    Clock::time_point lastPump_{};
};
