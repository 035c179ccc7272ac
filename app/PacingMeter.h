#pragma once
// What the walker's pacing costs in a run: time spent sleeping, refreshing the
// count line and progress text, running events and handing rows to the list,
// the walk's own share, and the longest stretch in which no event could run.
// Kept by the window; read by the benchmark.

#include <algorithm>
#include <chrono>

struct PacingMeter {
    using Clock = std::chrono::steady_clock;

    double sleepSeconds = 0;
    double refreshSeconds = 0;
    double pumpSeconds = 0;     // the events run in pumps
    double publishSeconds = 0;  // rows handed to the list
    long pumps = 0;
    long sleeps = 0;     // sleeps taken at refresh points and as the run ends
    long publishes = 0;  // batches of rows handed to the list
    double longestGapSeconds = 0;
    double longestWalkGapSeconds = 0;  // of the stretches that ended during the walk
    double longestPumpSeconds = 0;     // events queued behind a long one wait as long
    double longestPublishSeconds = 0;  // the longest batch of rows handed to the list
    // The walk from its start to its return, and the pacing inside it.
    Clock::time_point walkStarted{};
    Clock::time_point walkEnded{};
    double walkPacingSeconds = 0;

    void reset() { *this = PacingMeter{}; }
    double totalSeconds() const { return sleepSeconds + refreshSeconds + pumpSeconds + publishSeconds; }
    double walkSeconds() const { return std::chrono::duration<double>(walkEnded - walkStarted).count(); }

    // Measures one piece of pacing into `into`, and the longest such piece
    // into `longest` if given.
    template <class Work>
    void measure(double& into, Work work, double* longest = nullptr) {
        const Clock::time_point start = Clock::now();
        work();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        into += took;
        if (longest)
            *longest = std::max(*longest, took);
    }

    // A run begins now: the first stretch without events starts here.
    void start() {
        reset();
        lastPumpEnd_ = Clock::now();
    }
    // Notes the event loop starting and ending its run in a pump; the
    // stretches between are the ones the window cannot answer in.
    void notePumpStart() {
        const double gap = std::chrono::duration<double>(Clock::now() - lastPumpEnd_).count();
        if (gap > longestGapSeconds)
            longestGapSeconds = gap;
        ++pumps;
        pumpStarted_ = Clock::now();
    }
    void notePumpEnd() {
        lastPumpEnd_ = Clock::now();
        longestPumpSeconds =
            std::max(longestPumpSeconds, std::chrono::duration<double>(lastPumpEnd_ - pumpStarted_).count());
    }

    // Measures the walk, `walk`, and the pacing inside it.
    template <class Walk>
    void measureWalk(Walk walk) {
        const double pacingBefore = totalSeconds();
        walkStarted = Clock::now();
        walk();
        walkEnded = Clock::now();
        walkPacingSeconds = totalSeconds() - pacingBefore;
        longestWalkGapSeconds = longestGapSeconds;
    }

private:
    Clock::time_point lastPumpEnd_ = Clock::now();
    Clock::time_point pumpStarted_{};
};
