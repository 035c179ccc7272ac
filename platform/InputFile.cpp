#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Interrupt.h"

namespace platform {

namespace {

constexpr char kNotRegular[] = "not a regular file";
constexpr char kStopped[] = "stopped by a signal";

}  // namespace

InputFile::~InputFile() {
    if (ownsDescriptor_)
        ::close(descriptor_);
}

bool InputFile::fail(const std::string& reason) {
    failure_ = reason;
    return false;
}

bool InputFile::stop() {
    stopped_ = true;
    return fail(kStopped);
}

bool InputFile::open(std::string_view path, InputOrigin origin) {
    struct stat status {};
    if (origin == InputOrigin::Named && path == "-") {
        descriptor_ = STDIN_FILENO;
        regular_ = ::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode);
        return true;
    }
    const std::string name(path);
    // Looked at before it is opened: opening a device may already act on it.
    if (origin == InputOrigin::Outside) {
        if (::stat(name.c_str(), &status) != 0)
            return fail(std::strerror(errno));
        if (!S_ISREG(status.st_mode))
            return fail(S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : kNotRegular);
    }
    // Never waits here: a FIFO without a writer opens at once, and the
    // first read waits for one where a stop signal can end the wait.
    do
        descriptor_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (descriptor_ < 0 && errno == EINTR && !interrupted());
    if (descriptor_ < 0)
        return interrupted() ? stop() : fail(std::strerror(errno));
    ownsDescriptor_ = true;
    if (::fstat(descriptor_, &status) != 0)
        return fail(std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return fail(std::strerror(EISDIR));
    regular_ = S_ISREG(status.st_mode);
    // Swapped for something else since it was looked at.
    if (origin == InputOrigin::Outside && !regular_)
        return fail(kNotRegular);
    return true;
}

std::size_t InputFile::read(char* into, std::size_t room) {
    if (descriptor_ < 0 || !failure_.empty())
        return 0;
    for (;;) {
        if (interrupted() || (!regular_ && !waitForInput(descriptor_))) {
            stop();
            return 0;
        }
        const ssize_t got = ::read(descriptor_, into, room);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // EAGAIN: the descriptor does not wait, and nothing came after all.
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            fail(std::strerror(errno));
            return 0;
        }
    }
}

}  // namespace platform
