#pragma once
// The process's limit of open descriptors, and a few held back below it.

#include <array>

namespace platform {

// Raises the soft limit of open descriptors to the hard limit: the walker
// keeps one descriptor open per level of the folder being walked.
void raiseOpenFileLimit();

// The soft limit of open descriptors (-1 when unknown), and setting it below
// the hard limit; false when that fails.
long openFileLimit();
bool setOpenFileLimit(long soft);

// A few descriptors a walk holds back while it runs. The walk gives them up
// when its own opens run short, and whenever the event loop runs, so the rest
// of the program always finds some free; it takes them again afterwards.
class DescriptorReserve {
public:
    static constexpr int kSize = 2;

    DescriptorReserve() = default;
    ~DescriptorReserve() { release(); }
    DescriptorReserve(const DescriptorReserve&) = delete;
    DescriptorReserve& operator=(const DescriptorReserve&) = delete;

    // Fills the free places; stops quietly when no descriptor is left.
    void take();
    // Closes them all; false when it held none.
    bool release();

private:
    std::array<int, kSize> held_{-1, -1};
};

}  // namespace platform
