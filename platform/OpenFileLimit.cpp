/*
 * Reads and moves the soft RLIMIT_NOFILE value, and keeps a reserve of spare descriptors that
 * take() fills and release() empties. A free place in the reserve holds -1, and heldCount_ tracks
 * how many places are filled.
 */
#include "platform/OpenFileLimit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void raiseOpenFileLimit() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

long openFileLimit() {
    struct rlimit limit;
    // An unlimited soft limit is reported as -1 too, a value setOpenFileLimit refuses.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return static_cast<long>(limit.rlim_cur);
}

bool setOpenFileLimit(long soft) {
    struct rlimit limit;
    if (soft < 0 || getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_max != RLIM_INFINITY && static_cast<rlim_t>(soft) > limit.rlim_max)
        return false;
    limit.rlim_cur = static_cast<rlim_t>(soft);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

void DescriptorReserve::setSize(int size) {
    // Closed first, since assign overwrites the numbers and the open descriptors would leak.
    release();
    held_.assign(static_cast<std::size_t>(size > 0 ? size : 0), -1);
}

void DescriptorReserve::take() {
    if (heldCount_ == size())
        return;
    for (int& fd : held_) {
        if (fd >= 0)
            continue;
        // A path-only descriptor of the root: it always opens and costs nothing.
        fd = open("/", O_PATH | O_CLOEXEC);
        // The failed place stays -1, so a later take() tries it again.
        if (fd < 0)
            return;
        ++heldCount_;
    }
}

bool DescriptorReserve::release() {
    if (heldCount_ == 0)
        return false;
    for (int& fd : held_) {
        if (fd < 0)
            continue;
        close(fd);
        fd = -1;
    }
    heldCount_ = 0;
    return true;
}

}  // namespace platform
