#pragma once
// The process's limit of open descriptors, and a few held back below it.

#include <vector>

namespace platform {

// Raises the soft limit of open descriptors to the hard limit: the walker
// keeps one descriptor open per level of the folder being walked.
void raiseOpenFileLimit();

// The soft limit of open descriptors (-1 when unknown), and setting it below
// the hard limit; false when that fails.
long openFileLimit();
bool setOpenFileLimit(long soft);

// Descriptors held back for the event loop while a walk holds all the rest:
// the reserve is filled before each of the walk's own opens, so the walk
// never takes those places, and emptied just before the event loop runs, so
// whatever the loop then opens (a new thread's wake-up descriptor, a font, a
// dialog's watcher) finds them free.
class DescriptorReserve {
public:
    DescriptorReserve() = default;
    ~DescriptorReserve() { release(); }
    DescriptorReserve(const DescriptorReserve&) = delete;
    DescriptorReserve& operator=(const DescriptorReserve&) = delete;

    // How many it holds once full; extra ones held are given back.
    void setSize(int size);
    int size() const { return static_cast<int>(held_.size()); }
    // Fills the free places; stops quietly when no descriptor is left. Costs
    // nothing when it is full already.
    void take();
    // Closes them all; false when it held none.
    bool release();

private:
    std::vector<int> held_;
    int heldCount_ = 0;
};

}  // namespace platform
