/*
 * Caps the process's address space for the life of an object: the constructor adds an allowance to
 * what is mapped and sets that as the soft limit, and the destructor puts the saved pair back if
 * the change took.
 */
#include "platform/testkit/MemoryLimit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace platform {

std::uint64_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages))
        return 0;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? pages * static_cast<std::uint64_t>(pageSize) : 0;
}

AddressSpaceLimit::AddressSpaceLimit(std::uint64_t moreBytes) {
    struct rlimit before {};
    const std::uint64_t inUse = addressSpaceInUse();
    if (inUse == 0 || ::getrlimit(RLIMIT_AS, &before) != 0)
        return;
    softBefore_ = before.rlim_cur;
    hardBefore_ = before.rlim_max;
    struct rlimit limited = before;
    // Only the soft limit moves, because an unprivileged process cannot raise a hard limit it has
    // lowered.
    limited.rlim_cur = static_cast<rlim_t>(inUse + moreBytes);
    if (before.rlim_max != RLIM_INFINITY && limited.rlim_cur > before.rlim_max)
        limited.rlim_cur = before.rlim_max;
    active_ = ::setrlimit(RLIMIT_AS, &limited) == 0;
}

AddressSpaceLimit::~AddressSpaceLimit() {
    if (!active_)
        return;
    const struct rlimit before { static_cast<rlim_t>(softBefore_), static_cast<rlim_t>(hardBefore_) };
    (void)::setrlimit(RLIMIT_AS, &before);
}

}  // namespace platform
