#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kPiece = 1 << 20;

bool outputClosedAtStart = false;

bool isClosed(int descriptor) {
    return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// Fills the lowest free descriptor, which is `descriptor` when every one below
// it is open: /dev/null, or where even that cannot be opened (a bare chroot)
// a descriptor of the root that neither reads nor writes.
void occupy(int descriptor) {
    int opened = ::open("/dev/null", (descriptor == 0 ? O_RDONLY : O_WRONLY) | O_NOCTTY);
    if (opened < 0)
        opened = ::open("/", O_PATH | O_DIRECTORY);
    if (opened >= 0 && opened != descriptor)
        ::close(opened);  // a lower one was free after all: nothing to guard there
}

// Ends the process as a closed pipe ends it by default: SIGPIPE's own
// action, quietly, status 128 + 13 to the shell. A handler or an ignored
// disposition set before makes way for it; should the signal not end us
// after all, the status says the same.
[[noreturn]] void endAsBrokenPipe() {
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(SIGPIPE, &byDefault, nullptr);
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    ::pthread_sigmask(SIG_UNBLOCK, &pipeOnly, nullptr);
    ::raise(SIGPIPE);
    ::_exit(128 + SIGPIPE);
}

}  // namespace

void occupyClosedStandardStreams() {
    for (const int descriptor : {0, 1, 2}) {
        if (!isClosed(descriptor))
            continue;
        if (descriptor == static_cast<int>(StandardStream::Output))
            outputClosedAtStart = true;
        occupy(descriptor);
    }
}

bool standardOutputClosed() {
    return outputClosedAtStart;
}

std::string writeAll(StandardStream stream, std::string_view bytes, bool (*stop)()) {
    const int descriptor = static_cast<int>(stream);
    if (stream == StandardStream::Output && outputClosedAtStart && !bytes.empty())
        return std::strerror(EBADF);
    while (!bytes.empty()) {
        if (stop && stop())
            return std::strerror(EINTR);
        const ssize_t written = ::write(descriptor, bytes.data(), std::min(bytes.size(), kPiece));
        if (written < 0) {
            if (errno == EINTR)
                continue;  // `stop` decides whether to go on
            if (errno == EPIPE && stream == StandardStream::Output)
                endAsBrokenPipe();  // the reader wants no more: not a failure to tell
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
