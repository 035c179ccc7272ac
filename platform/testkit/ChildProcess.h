#pragma once
// Other processes, for the benchmark and the tests: run one quietly and
// measure it, and send signals to one.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ChildRun {
    bool started = false;
    int status = -1;        // exit status; 128 + signal when killed by one
    double seconds = 0;     // wall time from start to end
    double cpuSeconds = 0;  // user and system time of the child
};

// Runs `arguments[0]` (looked up in PATH) with `arguments`, standard input,
// output and error on /dev/null, and waits for it.
ChildRun runQuietly(const std::vector<std::string>& arguments);

// SIGINT, SIGSTOP and SIGCONT to process `pid`; false when it cannot be sent.
bool interruptProcess(std::int64_t pid);
bool pauseProcess(std::int64_t pid);
bool resumeProcess(std::int64_t pid);

}  // namespace platform
