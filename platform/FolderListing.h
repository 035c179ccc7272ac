#pragma once
// Enumerating one open folder, relative to its descriptor: no full-path lookups,
// so trees deeper than the path limit are read whole.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

// An open folder; `fd` is -1 when opening failed.
struct FolderHandle {
    int fd = -1;
    bool outOfDescriptors = false;  // opening failed only for want of a descriptor
    bool isOpen() const { return fd >= 0; }
};

// One entry of a listing. `name` points into the listing's buffer and stays
// valid until the next call of nextEntry on the same listing.
struct FolderEntry {
    std::string_view name;
    bool isFolder = false;    // a real directory; a link never is one
    std::uint64_t size = 0;   // bytes held; 0 for folders
};

// The state of one listing in progress. The buffer is kept between listings,
// so one listing reused for folder after folder allocates nothing per folder.
class ListingBuffer {
public:
    void restart() { filled_ = next_ = 0; ended_ = false; }

private:
    friend bool nextEntry(FolderHandle folder, ListingBuffer& listing, FolderEntry& entry);
    static constexpr std::size_t kCapacity = 32 * 1024;
    std::unique_ptr<char[]> bytes_;
    std::size_t filled_ = 0;
    std::size_t next_ = 0;
    bool ended_ = false;
};

// Which folder an open handle is: enough to know it again after it was closed,
// and to tell the volume it is on.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Opens the folder at `path` (following a link only for this start folder).
// Paths longer than the platform accepts are opened component by component.
FolderHandle openFolder(std::string_view path);
// Opens the subfolder `name` of `parent` without following links.
FolderHandle openSubfolder(FolderHandle parent, std::string_view name);
// The same by its whole path, for when the parent has given its descriptor
// back: a link as the last component is not followed.
FolderHandle openSubfolderByPath(std::string_view path);
// Opens the folder at `path` only to ask about it (its volume, its inode):
// needs no right to read it.
FolderHandle openFolderPathOnly(std::string_view path);
void closeFolder(FolderHandle& folder);

// True when `path` names an existing folder (a link to one counts).
bool folderExists(std::string_view path);

// The identity of an open folder; false when it cannot be told.
bool identifyFolder(FolderHandle folder, FolderIdentity& identity);
// Opens again a folder that gave its descriptor back while it was walked:
// through ".." of `child` (an open subfolder of it) when that is the same
// folder, else by `path`. Not open when the folder there is another one by
// now; when only descriptors are lacking, the handle says so.
FolderHandle reopenFolder(FolderHandle child, std::string_view path, const FolderIdentity& identity);

// The next entry of the listing, "." and ".." included as the system gives them.
// False at the end of the listing and on a read error, which ends it as well.
bool nextEntry(FolderHandle folder, ListingBuffer& listing, FolderEntry& entry);

}  // namespace platform
