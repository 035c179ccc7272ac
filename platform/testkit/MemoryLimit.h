#pragma once
// A limit on this process's address space (RLIMIT_AS, as `ulimit -v` sets
// it), for tests of what happens when memory runs out.

#include <cstdint>

namespace platform {

// The address space the process has mapped now, in bytes; 0 when unknown.
std::uint64_t addressSpaceInUse();

// While it lives, the process may map at most `moreBytes` beyond what it has
// mapped now; the limit before comes back when it goes.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::uint64_t moreBytes);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    // False when the limit could not be set.
    bool active() const { return active_; }

private:
    bool active_ = false;
    std::uint64_t softBefore_ = 0;
    std::uint64_t hardBefore_ = 0;
};

}  // namespace platform
