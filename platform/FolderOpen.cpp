#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/FolderListing.h"

namespace platform {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int kPathOnlyFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// For a path the kernel refuses as too long: walk it one component at a time.
// Links on the way are followed as open() would follow them; `lastFlags` opens
// the final component.
int openLongPath(std::string_view path, int flags, int lastFlags) {
    int fd = open(path.front() == '/' ? "/" : ".", flags);
    std::size_t at = 0;
    while (fd >= 0 && at < path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > at) {
            const std::string component(path.substr(at, end - at));
            const bool last = path.find_first_not_of('/', end) == std::string_view::npos;
            const int child = openat(fd, component.c_str(), last ? lastFlags : flags);
            close(fd);
            fd = child;
        }
        at = end + 1;
    }
    return fd;
}

// Opens `path` with `flags` (with `lastFlags` on its final component when
// it is too long to open at once), noting a failure for want of descriptors.
FolderHandle openByPath(std::string_view path, int flags, int lastFlags) {
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return {};
    const std::string terminated(path);
    FolderHandle folder{open(terminated.c_str(), lastFlags)};
    if (!folder.isOpen() && errno == ENAMETOOLONG)
        folder.fd = openLongPath(path, flags, lastFlags);
    folder.outOfDescriptors = !folder.isOpen() && (errno == EMFILE || errno == ENFILE);
    return folder;
}

}  // namespace

FolderHandle openFolder(std::string_view path) {
    return openByPath(path, kFolderFlags, kFolderFlags);
}

FolderHandle openSubfolderByPath(std::string_view path) {
    return openByPath(path, kFolderFlags, kFolderFlags | O_NOFOLLOW);
}

FolderHandle openFolderPathOnly(std::string_view path) {
    return openByPath(path, kPathOnlyFlags, kPathOnlyFlags);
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
