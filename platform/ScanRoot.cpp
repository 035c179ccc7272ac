/*
 * Opens a folder once, notes its device and inode through that descriptor, and gives the
 * descriptor away on the first call of forWalk. Until then the object owns it and the destructor
 * closes it. Afterwards the path, device and inode remain, and later walks reopen the folder by
 * them.
 */
#include "platform/ScanRoot.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace platform {

namespace {

// The identity of the folder open as `folder`.
NotedFolder noteOpenFolder(FolderHandle folder) {
    NotedFolder identity;
    struct stat found {};
    if (fstat(folder.fd, &found) != 0) {
        identity.error = errno != 0 ? errno : EIO;
        return identity;
    }
    identity.found = true;
    identity.device = found.st_dev;
    identity.inode = found.st_ino;
    return identity;
}

}  // namespace

ScanRoot::ScanRoot(std::string_view path) : path_(path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        identity_.error = path.empty() ? ENOENT : EINVAL;
        return;
    }
    // Cleared so that a failure which sets no errno is told as EIO, not as some older error.
    errno = 0;
    folder_ = openFolder(path);
    if (!folder_.isOpen()) {
        identity_.error = errno != 0 ? errno : EIO;
        // A folder that cannot be listed still tells its volume.
        allocationUnit_ = platform::allocationUnit(path);
        return;
    }
    identity_ = noteOpenFolder(folder_);
    allocationUnit_ = platform::allocationUnit(folder_);
}

ScanRoot::~ScanRoot() {
    closeFolder(folder_);
}

// The source is left with a handle that is not open, so its destructor cannot close the descriptor
// taken from it.
ScanRoot::ScanRoot(ScanRoot&& other) noexcept
    : path_(std::move(other.path_)),
      folder_(std::exchange(other.folder_, FolderHandle{})),
      handedOver_(other.handedOver_),
      identity_(other.identity_),
      allocationUnit_(other.allocationUnit_) {}

ScanRoot& ScanRoot::operator=(ScanRoot&& other) noexcept {
    if (this != &other) {
        closeFolder(folder_);
        path_ = std::move(other.path_);
        folder_ = std::exchange(other.folder_, FolderHandle{});
        handedOver_ = other.handedOver_;
        identity_ = other.identity_;
        allocationUnit_ = other.allocationUnit_;
    }
    return *this;
}

FolderHandle ScanRoot::forWalk() {
    // The first call gives folder_ even when opening it failed, so the walk sees that handle's own
    // state; later calls then end at identity_.found.
    if (!handedOver_) {
        handedOver_ = true;
        return std::exchange(folder_, FolderHandle{});
    }
    if (!identity_.found)
        return {};
    return reopenFolder(FolderHandle{}, path_, FolderIdentity{identity_.device, identity_.inode});
}

}  // namespace platform
