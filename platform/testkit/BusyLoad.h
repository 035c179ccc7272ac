#pragma once
// Busy processes beside a measurement, for the benchmark: children that spin
// until the object goes, so that the processor is shared as on a loaded
// machine.

#include <cstdint>
#include <vector>

namespace platform {

class BusyLoad {
public:
    // Starts `count` spinning children; fewer when a fork fails.
    explicit BusyLoad(int count);
    // Kills and reaps them.
    ~BusyLoad();
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

    int started() const { return static_cast<int>(children_.size()); }

private:
    std::vector<std::int64_t> children_;
};

}  // namespace platform
