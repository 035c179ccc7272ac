/*
 * Asks getcwd with a growing buffer and puts relative paths behind its answer; an empty string
 * means it failed.
 */
#include "platform/CurrentFolder.h"

#include <unistd.h>
#include <cerrno>

#include "platform/PathJoin.h"

namespace platform {

std::string currentFolder() {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        // Only ERANGE means too small a buffer: 256 bytes become 512, 1024 and so on, the last try
        // being at 32 MiB.
        if (errno != ERANGE || buffer.size() > (1U << 24))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string absoluteFromCurrent(std::string_view path) {
    if (path.empty() || path.front() == kSeparator)
        return std::string(path);
    const std::string here = currentFolder();
    if (here.empty())
        return std::string(path);
    return joinPath(here, path);
}

}  // namespace platform
