/*
 * Walks a folder tree depth first through getdents64, counting folders and files and adding up
 * file sizes, plain and rounded up to whole clusters. Each folder is read through its own
 * descriptor, and its entries are looked up relative to it. A link inside the tree counts as a
 * file with its own size, while the root itself may be a link.
 */
#include "platform/testkit/ReferenceWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 32 * 1024;

struct Walk {
    std::uint64_t cluster;
    ReferenceTotals totals;
    // A folder's buffer is still being read while its subfolders are walked, so they need another;
    // siblings share one. Growing the vector moves the pointers, not the blocks, so `buffer` stays
    // valid.
    std::vector<std::unique_ptr<char[]>> buffers;  // one per depth

    void folder(int fd, std::size_t depth) {
        ++totals.folders;
        if (buffers.size() <= depth)
            buffers.emplace_back(new char[kBufferSize]);
        char* buffer = buffers[depth].get();
        for (;;) {
            const ssize_t got = getdents64(fd, buffer, kBufferSize);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* record = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += record->d_reclen;
                const char* name = record->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                unsigned char type = record->d_type;
                struct stat st;
                if (type != DT_DIR) {
                    // An entry that cannot be asked counts as a file of size 0.
                    if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                        st.st_size = 0, st.st_mode = 0;
                    if (type == DT_UNKNOWN && S_ISDIR(st.st_mode))
                        type = DT_DIR;
                }
                if (type == DT_DIR) {
                    const int child = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (child >= 0) {
                        folder(child, depth + 1);
                        close(child);
                    } else {
                        // folder() was not entered, so the folder is counted here.
                        ++totals.folders;
                    }
                    continue;
                }
                const auto size = static_cast<std::uint64_t>(st.st_size);
                ++totals.files;
                totals.bytes += static_cast<double>(size);
                // With clusters of 4096, 5000 bytes give 9095 / 4096 = 2 clusters, 8192 bytes; an
                // empty file gives 0.
                totals.alloc += static_cast<double>((size + cluster - 1) / cluster * cluster);
            }
        }
    }
};

}  // namespace

ReferenceTotals referenceWalk(const std::string& root, std::uint64_t cluster) {
    // A cluster of 0 would make the rounding divide by zero.
    Walk walk{cluster > 0 ? cluster : 1, {}, {}};
    const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return walk.totals;
    walk.folder(fd, 0);
    close(fd);
    return walk.totals;
}

}  // namespace platform
