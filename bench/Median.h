#pragma once
// The median of a series of timings: what every table of the benchmark
// gives, so that one slow run (a busy moment of the machine) moves nothing.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Milliseconds of `step`, median of `rounds` runs of it.
inline double medianMilliseconds(int rounds, const std::function<void()>& step) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point start = Clock::now();
        step();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return median(seconds) * 1000;
}
