/*
 * Reads a file to its end in pieces of up to 64 KiB, appending each to the caller's string.
 */
#include "platform/WholeFileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool readWholeFile(const std::string& path, std::string& contents, std::string& reason) {
    contents.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    char piece[64 * 1024];
    for (;;) {
        const ssize_t got = read(fd, piece, sizeof piece);
        if (got > 0) {
            contents.append(piece, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            reason = std::strerror(errno);  // a folder ends here: EISDIR
        close(fd);
        // Zero is the end of the file. After a failed read `contents` still holds what came before
        // it.
        return got == 0;
    }
}

}  // namespace platform
