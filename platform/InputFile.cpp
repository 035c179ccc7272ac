/*
 * Hands out a descriptor's bytes piece by piece and keeps a failure as text; once one is stored,
 * read returns 0 without trying again.
 */
#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

InputFile::~InputFile() {
    if (ownsDescriptor_)
        ::close(descriptor_);
}

bool InputFile::open(std::string_view path) {
    if (path == "-") {
        // Standard input is only borrowed: ownsDescriptor_ stays false, so the destructor leaves
        // it open.
        descriptor_ = STDIN_FILENO;
        return true;
    }
    const std::string name(path);
    do
        descriptor_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ < 0) {
        failure_ = std::strerror(errno);
        return false;
    }
    // Set before the folder check, because a folder opens for reading without error and the
    // destructor must close it too.
    ownsDescriptor_ = true;
    struct stat status {};
    if (::fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
        failure_ = std::strerror(EISDIR);
        return false;
    }
    return true;
}

std::size_t InputFile::read(char* into, std::size_t room) {
    if (descriptor_ < 0 || !failure_.empty())
        return 0;
    for (;;) {
        const ssize_t got = ::read(descriptor_, into, room);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR) {
            failure_ = std::strerror(errno);
            return 0;
        }
    }
}

}  // namespace platform
