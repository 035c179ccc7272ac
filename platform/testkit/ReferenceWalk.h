#pragma once
// The fastest single-threaded walk we know how to write, summing sizes only.
// Built into the benchmark alone, as the yardstick for the program's walker.

#include <cstdint>
#include <string>

namespace platform {

struct ReferenceTotals {
    std::int64_t folders = 0;
    std::int64_t files = 0;
    double bytes = 0;
    double alloc = 0;
};

ReferenceTotals referenceWalk(const std::string& root, std::uint64_t cluster);

}  // namespace platform
