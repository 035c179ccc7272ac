/*
 * Gathers a file piece by piece through a 64 KiB stack buffer, giving up once the bytes held pass
 * the caller's bound.
 */
#include "platform/WholeFileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

WholeFileRead readWholeFile(const std::string& path, std::size_t maxBytes, std::string& contents, std::string& reason) {
    contents.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return WholeFileRead::Unreadable;
    }
    char piece[64 * 1024];
    for (;;) {
        // One byte past the bound tells a file of exactly maxBytes from a larger one.
        const std::size_t wanted = std::min(sizeof piece, maxBytes + 1 - contents.size());
        const ssize_t got = read(fd, piece, wanted);
        if (got > 0) {
            contents.append(piece, static_cast<std::size_t>(got));
            // With maxBytes 16, a file of 16 bytes goes round again, asks for 1 more and gets 0; a
            // 17th byte ends the read.
            if (contents.size() <= maxBytes)
                continue;
            close(fd);
            contents.clear();
            return WholeFileRead::TooLarge;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // The reason is taken before close, which may overwrite errno; pieces already appended
        // stay in contents.
        if (got < 0)
            reason = std::strerror(errno);  // a folder ends here: EISDIR
        close(fd);
        return got == 0 ? WholeFileRead::Read : WholeFileRead::Unreadable;
    }
}

}  // namespace platform
