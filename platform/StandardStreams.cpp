#include "platform/StandardStreams.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kPiece = 1 << 20;

}  // namespace

std::string writeAll(StandardStream stream, std::string_view bytes, bool (*stop)()) {
    const int descriptor = static_cast<int>(stream);
    while (!bytes.empty()) {
        if (stop && stop())
            return std::strerror(EINTR);
        const ssize_t written = ::write(descriptor, bytes.data(), std::min(bytes.size(), kPiece));
        if (written < 0) {
            if (errno == EINTR)
                continue;  // `stop` decides whether to go on
            return std::strerror(errno);
        }
        if (written == 0)
            return std::strerror(EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

bool isTerminal(StandardStream stream) {
    return ::isatty(static_cast<int>(stream)) == 1;
}

}  // namespace platform
