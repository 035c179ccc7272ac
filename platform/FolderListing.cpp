#include "platform/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Size of a non-folder entry, taken from the link itself, never its target.
// An entry that vanished since it was listed counts with size 0.
std::uint64_t entrySize(int folderFd, const char* name, bool* isFolder) {
    struct stat st;
    if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    if (isFolder && S_ISDIR(st.st_mode)) {
        *isFolder = true;
        return 0;
    }
    return st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

}  // namespace

bool nextEntry(FolderHandle folder, ListingBuffer& listing, FolderEntry& entry) {
    if (!folder.isOpen() || listing.ended_)
        return false;
    if (listing.next_ >= listing.filled_) {
        if (!listing.bytes_)
            listing.bytes_.reset(new char[ListingBuffer::kCapacity]);  // not zeroed: only what is read is touched
        const ssize_t got = getdents64(folder.fd, listing.bytes_.get(), ListingBuffer::kCapacity);
        if (got <= 0) {  // end of the listing, or a read error: keep what was read
            listing.ended_ = true;
            return false;
        }
        listing.filled_ = static_cast<std::size_t>(got);
        listing.next_ = 0;
    }
    const auto* record = reinterpret_cast<const struct dirent64*>(listing.bytes_.get() + listing.next_);
    listing.next_ += record->d_reclen;

    const char* name = record->d_name;
    entry.name = std::string_view(name, std::strlen(name));
    entry.isFolder = false;
    entry.size = 0;
    switch (record->d_type) {
    case DT_DIR:
        entry.isFolder = true;
        break;
    case DT_UNKNOWN:  // some file systems do not fill d_type: ask the inode
        entry.size = entrySize(folder.fd, name, &entry.isFolder);
        break;
    default:
        entry.size = entrySize(folder.fd, name, nullptr);
        break;
    }
    return true;
}

void suspendListing(FolderHandle& folder, ListingBuffer& listing) {
    if (!folder.isOpen())
        return;
    struct stat st;
    const off_t position = lseek(folder.fd, 0, SEEK_CUR);
    if (position < 0 || fstat(folder.fd, &st) != 0) {
        listing.ended_ = true;  // cannot come back to it: what was read counts
    } else {
        listing.resumeAt_ = position;
        listing.device_ = st.st_dev;
        listing.inode_ = st.st_ino;
    }
    closeFolder(folder);
}

namespace {

bool isSameFolder(int fd, std::uint64_t device, std::uint64_t inode) {
    struct stat st;
    return fstat(fd, &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

}  // namespace

FolderHandle resumeListing(FolderHandle child, std::string_view path, ListingBuffer& listing) {
    if (listing.ended_)
        return {};
    FolderHandle folder;
    if (child.isOpen())
        folder.fd = openat(child.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.isOpen() && !isSameFolder(folder.fd, listing.device_, listing.inode_))
        closeFolder(folder);
    if (!folder.isOpen()) {
        folder = openFolder(path);
        if (folder.isOpen() && !isSameFolder(folder.fd, listing.device_, listing.inode_))
            closeFolder(folder);
    }
    if (folder.isOpen() && lseek(folder.fd, listing.resumeAt_, SEEK_SET) < 0)
        closeFolder(folder);
    if (!folder.isOpen() && !folder.outOfDescriptors)
        listing.ended_ = true;
    return folder;
}

}  // namespace platform
