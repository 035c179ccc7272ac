#pragma once
// The median of a series of timings: what every table of the benchmark
// gives, so that one slow run (a busy moment of the machine) moves nothing.

#include <algorithm>
#include <vector>

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
