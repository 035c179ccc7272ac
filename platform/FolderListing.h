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

// One entry of a listing. `name` points into the listing's buffer, where a
// NUL follows it, and stays valid until the next call of nextEntry on the
// same listing.
struct FolderEntry {
    std::string_view name;
    bool isFolder = false;   // a real directory; a link never is one
    std::uint64_t size = 0;  // bytes held; 0 for folders
    // From the same status as `size`, for files only; 0 for folders and for
    // an entry that vanished since it was listed.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 0;   // names the file has, this one included
    std::uint64_t blocks = 0;  // 512-byte units allocated to it
};

// Where one listing stands: the file system's position of its next entry.
// A few bytes, kept by each open level of a walk, so that a level can give
// its buffer to another listing, or close its descriptor, and later go on
// from here.
struct ListingPlace {
    std::int64_t next = 0;   // the position of the next entry; 0 at the start
    bool ended = false;      // read to its end, or it cannot go on
    bool seekFirst = false;  // the descriptor is not at `next`: moved there before the next read

    // The entries read ahead for this listing are gone (its buffer went to
    // another listing, or its descriptor was opened anew): they are read
    // again from `next`.
    void readAgain() { seekFirst = true; }
};

// The entries of a listing read ahead, in one read of the folder. A buffer
// can go from one listing to another; it is kept between listings, so a
// buffer reused for folder after folder allocates nothing per folder.
class ListingBuffer {
public:
    // Empties it for a listing that begins, or one that reads again.
    void restart() { filled_ = next_ = 0; }
    // True while it holds entries not yet returned.
    bool hasUnread() const { return next_ < filled_; }

private:
    friend void findEnd(FolderHandle folder, ListingPlace& place, ListingBuffer& scratch);
    friend struct ListingReader;
    static constexpr std::size_t kCapacity = 32 * 1024;
    std::unique_ptr<char[]> bytes_;
    std::size_t filled_ = 0;
    std::size_t next_ = 0;
};

// Which folder an open handle is: enough to know it again after it was closed,
// and to tell the volume it is on; and the space the folder itself takes,
// taken from the same status.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t blocks = 0;  // 512-byte units allocated to the folder itself
};

// Opens the folder at `path` (following a link only for this start folder).
// Paths longer than the platform accepts are opened component by component.
FolderHandle openFolder(std::string_view path);
// Opens the subfolder `name` of `parent` without following links.
FolderHandle openSubfolder(FolderHandle parent, std::string_view name);
// The same by its whole path, for when the parent has given its descriptor
// back: a link as the last component is not followed.
FolderHandle openSubfolderByPath(std::string_view path);
// Opens the folder at `relativePath` below `root` (names joined by "/"),
// following no link on the way and never leaving `root`; the handle says
// when only descriptors were lacking.
FolderHandle openFolderBelow(FolderHandle root, std::string_view relativePath);
// Opens the folder at `path` only to ask about it (its volume, its inode):
// needs no right to read it.
FolderHandle openFolderPathOnly(std::string_view path);
void closeFolder(FolderHandle& folder);
// A second descriptor of the same open folder, to be closed on its own.
FolderHandle duplicateFolder(FolderHandle folder);

// True when `path` names an existing folder (a link to one counts).
bool folderExists(std::string_view path);

// The identity of an open folder; false when it cannot be told.
bool identifyFolder(FolderHandle folder, FolderIdentity& identity);
// The 512-byte units allocated to a folder that could not be opened for
// reading but can still be asked about (no right to read it): the subfolder
// `name` of `parent`, not following a link, or when `parent` is not open the
// folder at `path` (a link as its last component followed only with
// `followLink`). 0 when it cannot be told or is no folder.
std::uint64_t unopenedFolderBlocks(FolderHandle parent, std::string_view name, std::string_view path, bool followLink);
// Opens again a folder that gave its descriptor back while it was walked:
// through ".." of `child` (an open subfolder of it) when that is the same
// folder, else by `path`. Not open when the folder there is another one by
// now; when only descriptors are lacking, the handle says so.
FolderHandle reopenFolder(FolderHandle child, std::string_view path, const FolderIdentity& identity);

// The next entry of the listing at `place`, read ahead through `buffer`
// (which holds this listing's entries, or none); "." and ".." are left out. False at the end of the listing and on a
// read error, which ends it as well; also when the listing cannot be taken up again at its place.
bool nextEntry(FolderHandle folder, ListingPlace& place, ListingBuffer& buffer, FolderEntry& entry);

// What a listing says of an entry's kind before its status is asked.
enum class ListedKind {
    Folder,   // a real directory: no status needed
    Other,    // anything else: its status gives its size
    Unknown,  // the file system does not say: the status tells
};

// As nextEntry, without asking the entry's status: only `entry.name` and,
// for a Folder, `entry.isFolder` are set.
bool nextName(FolderHandle folder, ListingPlace& place, ListingBuffer& buffer, FolderEntry& entry, ListedKind& kind);
// Asks the status of the entry `name` (NUL-terminated) of `folder` listed
// as `kind` (not a Folder) into `entry`, as nextEntry does.
void askStatus(FolderHandle folder, const char* name, ListedKind kind, FolderEntry& entry);

// For a listing with no entries read ahead, before its folder is closed:
// one read into `scratch` tells whether anything is left. A listing at its
// end is marked ended, so its folder need not be opened again; otherwise the
// entries read are dropped and read again from its place.
void findEnd(FolderHandle folder, ListingPlace& place, ListingBuffer& scratch);

}  // namespace platform
