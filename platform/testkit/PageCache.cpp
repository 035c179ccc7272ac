/*
 * Flushes dirty data, then asks the kernel through /proc to drop its caches, returning the text of
 * the first failure.
 */
#include "platform/testkit/PageCache.h"

#include <fcntl.h>

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

const char kDropCaches[] = "/proc/sys/vm/drop_caches";

std::string failure(const char* what) {
    return std::string(what) + " " + kDropCaches + ": " + std::strerror(errno);
}

}  // namespace

std::optional<std::string> dropPageCache() {
    // The kernel drops only clean pages, so dirty ones are written out first.
    sync();
    const int fd = open(kDropCaches, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("cannot open");
    const bool written = write(fd, "3", 1) == 1;
    // The text is made before close, which may change errno.
    std::optional<std::string> failed = written ? std::nullopt : std::optional<std::string>(failure("cannot write"));
    if (close(fd) != 0 && !failed)
        failed = failure("cannot close");
    return failed;
}

}  // namespace platform
