#pragma once
// Told of every entry a walk counts, in the order it meets them. A walk (of
// the disk, of an export) only tells; what it makes is its listeners' (the
// rows, an export, a TSV). The walk's start folder begins first, under its
// path as given; every other name is one component, raw bytes.

#include <cstdint>
#include <string_view>

// Why a folder that begins is read or not.
enum class FolderReading {
    Read,              // its entries follow
    Unreadable,        // it could not be opened: it counts as empty
    OtherFileSystem,   // one file system only, and it is a mount point: not read
    KernelFileSystem,  // on one of the kernel's pseudo file systems: not read
};

// Which object on disk an entry is, from the status the walk asked of it:
// enough to know it again later, before acting on it. Zeros where the walk
// has none (an export, a folder that could not be opened).
struct EntryIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool known() const { return device != 0 || inode != 0; }
    bool operator==(const EntryIdentity&) const = default;
};

class WalkListener {
public:
    virtual ~WalkListener() = default;

    // A folder is entered; its entries and subfolders follow until its end.
    // `ownAlloc`: the space on disk the walk counts for the folder itself,
    // apart from its entries (its blocks, when blocks are counted; else 0).
    virtual void folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                              const EntryIdentity& identity) = 0;
    // A file (any entry that is not a folder) of the innermost folder: the
    // bytes it holds and the space on disk the walk counts for it.
    // Excluded names are not told.
    virtual void file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc,
                      const EntryIdentity& identity) = 0;
    // With links counted once, a later name of a file already counted: not
    // counted again. A listener that writes every name out sees it as a file
    // holding nothing.
    virtual void laterLink(std::string_view name) { file(name, 0, 0, EntryIdentity{}); }
    // The innermost folder is done.
    virtual void folderEnds() = 0;
};
