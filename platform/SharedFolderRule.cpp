/*
 * Decides from mode bits and owner ids alone, without a system call; mode 0777 lacks the sticky
 * bit, so any entry passes.
 */
#include "platform/SharedFolderRule.h"

#include <sys/stat.h>

namespace platform {

bool sharedFolderTrusts(std::uint32_t folderMode, std::uint32_t folderOwner, std::uint32_t entryOwner,
                        std::uint32_t user) {
    const bool shared = (folderMode & S_ISVTX) != 0 && (folderMode & S_IWOTH) != 0;
    return !shared || entryOwner == user || entryOwner == folderOwner;
}

}  // namespace platform
