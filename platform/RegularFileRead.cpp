/*
 * Reads a whole file into a string after checking type and size on the open descriptor, so the
 * file checked is the one read. The limit is checked again for each piece, and a failure leaves
 * the string empty.
 */
#include "platform/RegularFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Reads `fd` to its end, giving up beyond `limit` bytes.
bool readUpTo(int fd, std::size_t limit, std::string& contents) {
    char piece[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Exactly limit bytes still pass: with a limit of 10 and 8 held, 2 more fit and 3 fail.
        if (contents.size() + static_cast<std::size_t>(got) > limit)
            return false;  // grown since it was looked at
        contents.append(piece, static_cast<std::size_t>(got));
    }
}

}  // namespace

bool readRegularFile(const std::string& path, std::size_t limit, std::string& contents) {
    contents.clear();
    int fd = -1;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat status {};
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    const bool read = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
                      static_cast<std::size_t>(status.st_size) <= limit && readUpTo(fd, limit, contents);
    ::close(fd);
    if (!read)
        contents.clear();
    return read;
}

}  // namespace platform
