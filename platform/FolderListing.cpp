#include "platform/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Size and identity of a non-folder entry, taken from the link itself, never
// its target. An entry that vanished since it was listed counts with size 0.
// With `askFolder`, a folder is only marked as one.
void statEntry(int folderFd, const char* name, bool askFolder, FolderEntry& entry) {
    struct stat st;
    if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (askFolder && S_ISDIR(st.st_mode)) {
        entry.isFolder = true;
        return;
    }
    entry.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    entry.links = st.st_nlink;
    entry.blocks = st.st_blocks > 0 ? static_cast<std::uint64_t>(st.st_blocks) : 0;
}

bool isDotRecord(const struct dirent64* record) {
    const char* name = record->d_name;
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

// The records of a buffer, as the system's listing gives them.
struct ListingReader {
    static const struct dirent64* recordAt(const ListingBuffer& buffer) {
        return reinterpret_cast<const struct dirent64*>(buffer.bytes_.get() + buffer.next_);
    }

    // Returns the next record of the buffer and moves the place past it.
    static const struct dirent64* takeRecord(ListingPlace& place, ListingBuffer& buffer) {
        const struct dirent64* record = recordAt(buffer);
        buffer.next_ += record->d_reclen;
        place.next = record->d_off;  // where the entry after this one is
        return record;
    }

    // Reads the next part of the listing into the buffer; false at its end,
    // on a read error (what was read counts) and where the file system
    // cannot go back to the place.
    static bool refill(FolderHandle folder, ListingPlace& place, ListingBuffer& buffer) {
        allocate(buffer);
        if (place.seekFirst && lseek(folder.fd, place.next, SEEK_SET) < 0) {
            place.ended = true;
            return false;
        }
        place.seekFirst = false;
        const ssize_t got = getdents64(folder.fd, buffer.bytes_.get(), ListingBuffer::kCapacity);
        if (got <= 0) {
            place.ended = true;
            return false;
        }
        buffer.filled_ = static_cast<std::size_t>(got);
        buffer.next_ = 0;
        return true;
    }

    static void allocate(ListingBuffer& buffer) {
        if (!buffer.bytes_)
            buffer.bytes_.reset(new char[ListingBuffer::kCapacity]);  // not zeroed: only what is read is touched
    }
};

bool nextName(FolderHandle folder, ListingPlace& place, ListingBuffer& buffer, FolderEntry& entry, ListedKind& kind) {
    if (!folder.isOpen() || place.ended)
        return false;
    const struct dirent64* record = nullptr;
    do {
        if (!buffer.hasUnread() && !ListingReader::refill(folder, place, buffer))
            return false;
        record = ListingReader::takeRecord(place, buffer);
    } while (isDotRecord(record));
    // Dots right after it are passed over now: a buffer left with only them
    // holds nothing unread, and its level need not read them again.
    while (buffer.hasUnread() && isDotRecord(ListingReader::recordAt(buffer)))
        ListingReader::takeRecord(place, buffer);

    const char* name = record->d_name;
    entry.name = std::string_view(name, std::strlen(name));
    entry.isFolder = record->d_type == DT_DIR;
    entry.size = 0;
    entry.device = entry.inode = entry.links = entry.blocks = 0;
    kind = record->d_type == DT_DIR       ? ListedKind::Folder
           : record->d_type == DT_UNKNOWN ? ListedKind::Unknown  // some file systems do not fill d_type
                                          : ListedKind::Other;
    return true;
}

void askStatus(FolderHandle folder, const char* name, ListedKind kind, FolderEntry& entry) {
    if (kind != ListedKind::Folder)
        statEntry(folder.fd, name, kind == ListedKind::Unknown, entry);
}

bool nextEntry(FolderHandle folder, ListingPlace& place, ListingBuffer& buffer, FolderEntry& entry) {
    ListedKind kind = ListedKind::Other;
    if (!nextName(folder, place, buffer, entry, kind))
        return false;
    askStatus(folder, entry.name.data(), kind, entry);
    return true;
}

void findEnd(FolderHandle folder, ListingPlace& place, ListingBuffer& scratch) {
    if (!folder.isOpen() || place.ended)
        return;
    ListingReader::allocate(scratch);
    scratch.restart();
    if (place.seekFirst && lseek(folder.fd, place.next, SEEK_SET) < 0)
        return;  // left to the listing itself
    place.seekFirst = true;
    if (getdents64(folder.fd, scratch.bytes_.get(), ListingBuffer::kCapacity) == 0)
        place.ended = true;
}

bool identifyFolder(FolderHandle folder, FolderIdentity& identity) {
    struct stat st;
    if (!folder.isOpen() || fstat(folder.fd, &st) != 0)
        return false;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.blocks = st.st_blocks > 0 ? static_cast<std::uint64_t>(st.st_blocks) : 0;
    return true;
}

std::uint64_t unopenedFolderBlocks(FolderHandle parent, std::string_view name, std::string_view path, bool followLink) {
    const std::string_view asked = parent.isOpen() ? name : path;
    if (asked.empty() || asked.find('\0') != std::string_view::npos)
        return 0;
    const std::string terminated(asked);
    const int flags = parent.isOpen() || !followLink ? AT_SYMLINK_NOFOLLOW : 0;
    struct stat st;
    if (fstatat(parent.isOpen() ? parent.fd : AT_FDCWD, terminated.c_str(), &st, flags) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    return st.st_blocks > 0 ? static_cast<std::uint64_t>(st.st_blocks) : 0;
}

namespace {

bool isSameFolder(FolderHandle folder, const FolderIdentity& identity) {
    FolderIdentity found;
    return identifyFolder(folder, found) && found.device == identity.device && found.inode == identity.inode;
}

}  // namespace

FolderHandle reopenFolder(FolderHandle child, std::string_view path, const FolderIdentity& identity) {
    FolderHandle folder;
    if (child.isOpen()) {
        folder.fd = openat(child.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder.outOfDescriptors = !folder.isOpen() && (errno == EMFILE || errno == ENFILE);
        if (folder.outOfDescriptors)
            return folder;
    }
    if (folder.isOpen() && !isSameFolder(folder, identity))
        closeFolder(folder);
    if (!folder.isOpen()) {
        folder = openFolder(path);
        if (folder.isOpen() && !isSameFolder(folder, identity))
            closeFolder(folder);
    }
    return folder;
}

}  // namespace platform
