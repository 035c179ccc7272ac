#include "platform/WalkThreads.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/WholeFileRead.h"

namespace platform {

int processorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

bool takeOwnDescriptorTable() {
    return unshare(CLONE_FILES) == 0;
}

void nameReaderThread() {
    pthread_setname_np(pthread_self(), "pelnaro-reader");  // a name is only a help: its failure changes nothing
}

namespace {

// The queue's "rotational" flag of the block device `at` (a folder of
// /sys/dev/block), "1" or "0"; empty when it has none.
std::string rotationalFlagAt(const std::string& at) {
    std::string flag;
    std::string reason;
    if (readWholeFile(at + "/queue/rotational", 16, flag, reason) != WholeFileRead::Read)
        return {};
    return flag.substr(0, flag.find('\n'));
}

}  // namespace

bool isOnRotatingDisk(FolderHandle folder) {
    struct stat st;
    if (!folder.isOpen() || fstat(folder.fd, &st) != 0 || major(st.st_dev) == 0)
        return false;  // major 0: no block device behind it (tmpfs, overlay, network)
    const std::string device =
        "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    // A virtio disk says it rotates whatever lies behind it: the host does
    // not tell. Reads in parallel pay there (measured on one), so it counts
    // as not rotating.
    char target[4096];
    const ssize_t length = readlink(device.c_str(), target, sizeof target - 1);
    if (length > 0 &&
        std::string_view(target, static_cast<std::size_t>(length)).find("/virtio") != std::string_view::npos)
        return false;
    std::string flag = rotationalFlagAt(device);
    if (flag.empty())
        flag = rotationalFlagAt(device + "/..");  // a partition: its disk's queue
    return flag == "1";
}

}  // namespace platform
