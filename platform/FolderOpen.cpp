#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/FolderListing.h"

namespace platform {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// For a path the kernel refuses as too long: walk it one component at a time.
// Links are followed here as they would be by open(), since this is the start
// folder as the user named it.
int openLongPath(std::string_view path) {
    int fd = open(path.front() == '/' ? "/" : ".", kFolderFlags);
    std::size_t at = 0;
    while (fd >= 0 && at < path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > at) {
            const std::string component(path.substr(at, end - at));
            const int child = openat(fd, component.c_str(), kFolderFlags);
            close(fd);
            fd = child;
        }
        at = end + 1;
    }
    return fd;
}

}  // namespace

FolderHandle openFolder(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return {};
    const std::string terminated(path);
    int fd = open(terminated.c_str(), kFolderFlags);
    if (fd < 0 && errno == ENAMETOOLONG)
        fd = openLongPath(path);
    return FolderHandle{fd};
}

FolderHandle openSubfolder(FolderHandle parent, std::string_view name) {
    if (!parent.isOpen())
        return {};
    // The name comes from a listing buffer, where it is NUL-terminated already.
    FolderHandle child{openat(parent.fd, name.data(), kFolderFlags | O_NOFOLLOW)};
    child.outOfDescriptors = !child.isOpen() && (errno == EMFILE || errno == ENFILE);
    return child;
}

void closeFolder(FolderHandle& folder) {
    if (folder.isOpen())
        close(folder.fd);
    folder.fd = -1;
}

bool folderExists(std::string_view path) {
    FolderHandle folder = openFolder(path);
    if (folder.isOpen()) {
        closeFolder(folder);
        return true;
    }
    // A folder without read permission still exists; ask its inode.
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return false;
    struct stat st;
    return stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
