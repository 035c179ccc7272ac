#include "platform/testkit/BusyLoad.h"

#include <sys/prctl.h>
#include <sys/wait.h>

#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

// Only this runs in the child: no allocation, no lock another thread of the
// parent may have held at the fork.
[[noreturn]] void spin() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the benchmark, however it ends
    volatile std::uint64_t turns = 0;
    for (;;)
        turns = turns + 1;
}

}  // namespace

BusyLoad::BusyLoad(int count) {
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0)
            spin();
        if (pid > 0)
            children_.push_back(pid);
    }
}

BusyLoad::~BusyLoad() {
    for (const std::int64_t child : children_)
        kill(static_cast<pid_t>(child), SIGKILL);
    for (const std::int64_t child : children_) {
        while (waitpid(static_cast<pid_t>(child), nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace platform
