/*
 * Spawns a program from an argument list, waits for it and fills in its times and exit status;
 * small helpers send signals to a process by its id. Fields that runQuietly does not reach keep
 * their defaults, so a failed spawn leaves `started` false and a failed wait leaves `status` at
 * -1.
 */
#include "platform/testkit/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>

extern char** environ;

namespace platform {

ChildRun runQuietly(const std::vector<std::string>& arguments) {
    ChildRun run;
    if (arguments.empty())
        return run;
    // The pointers lead into `arguments`, which outlives the spawn; posix_spawnp needs the closing
    // null.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return run;
    for (int descriptor : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return run;
    run.started = true;
    int status = 0;
    struct rusage usage = {};
    // wait4 gives the usage of this one child, where getrusage would add up all children reaped so
    // far.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // ru_maxrss is left out: Linux carries the peak of the spawning process
    // over into the child, so it would measure this process, not the child.
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // An exit code of 3 gives 3; a child killed by SIGKILL (9) gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

namespace {

bool sendSignal(std::int64_t pid, int signal) {
    // kill takes zero and negative ids as process groups or every process, so they are refused
    // first.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), signal) == 0;
}

}  // namespace

bool interruptProcess(std::int64_t pid) {
    return sendSignal(pid, SIGINT);
}

bool pauseProcess(std::int64_t pid) {
    return sendSignal(pid, SIGSTOP);
}

bool resumeProcess(std::int64_t pid) {
    return sendSignal(pid, SIGCONT);
}

}  // namespace platform
