#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

namespace {

// One component at a time, each opened without following a link: for
// kernels without openat2 and paths too long for one call.
int openBelowByComponents(int rootFd, std::string_view relativePath) {
    int fd = fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    std::size_t at = 0;
    while (fd >= 0 && at < relativePath.size()) {
        std::size_t end = relativePath.find('/', at);
        if (end == std::string_view::npos)
            end = relativePath.size();
        if (end > at) {
            const std::string component(relativePath.substr(at, end - at));
            const int child = component == ".." ? -1 : openat(fd, component.c_str(), kFolderFlags | O_NOFOLLOW);
            const int saved = errno;
            close(fd);
            errno = component == ".." ? ENOENT : saved;
            fd = child;
        }
        at = end + 1;
    }
    return fd;
}

}  // namespace

FolderHandle openFolderBelow(FolderHandle root, std::string_view relativePath) {
    if (!root.isOpen() || relativePath.find('\0') != std::string_view::npos)
        return {};
    if (relativePath.empty())
        relativePath = ".";
    const std::string terminated(relativePath);
    struct open_how how {};
    how.flags = kFolderFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    FolderHandle folder{static_cast<int>(syscall(SYS_openat2, root.fd, terminated.c_str(), &how, sizeof how))};
    if (!folder.isOpen() && (errno == ENOSYS || errno == ENAMETOOLONG || errno == EAGAIN))
        folder.fd = openBelowByComponents(root.fd, relativePath);
    folder.outOfDescriptors = !folder.isOpen() && (errno == EMFILE || errno == ENFILE);
    return folder;
}

void closeFolder(FolderHandle& folder) {
    if (folder.isOpen())
        close(folder.fd);
    folder.fd = -1;
}

FolderHandle duplicateFolder(FolderHandle folder) {
    if (!folder.isOpen())
        return {};
    FolderHandle copy{fcntl(folder.fd, F_DUPFD_CLOEXEC, 0)};
    copy.outOfDescriptors = !copy.isOpen() && (errno == EMFILE || errno == ENFILE);
    return copy;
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
