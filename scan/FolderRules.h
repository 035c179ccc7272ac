#pragma once
// The two rules a walk of the disk applies to each folder as it begins,
// the same for the walk alone and the walk with readers ahead: whether its
// entries are read, and what space on disk counts for the folder itself.

#include <cstdint>

#include "platform/FolderListing.h"
#include "scan/WalkListener.h"
#include "scan/WalkOptions.h"

// A folder as its status told it; `identified` is false when it could not
// be asked.
struct KnownFolder {
    bool identified = false;
    platform::FolderIdentity identity{};
};

// What the listeners learn of a folder's identity: none when it could not be
// asked.
inline EntryIdentity identityOf(const KnownFolder& known) {
    return known.identified ? EntryIdentity{known.identity.device, known.identity.inode} : EntryIdentity{};
}

// A folder on its parent's volume is read; elsewhere (or for the walk's
// first folder, which has no parent) only when one file system is not asked
// for, or it is the scanned one, and its file system is storage, not one of
// the kernel's. The file system is asked only where the volume changes.
FolderReading readingOfFolder(platform::FolderHandle folder, const KnownFolder& known, const KnownFolder* parent,
                              bool oneFileSystem, std::uint64_t scannedDevice);

// The space on disk counted for a folder itself: only when blocks are
// counted. A folder read has its blocks from the status taken as it began;
// one that could not be opened from `unopenedBlocks()` (asked through its
// parent, as du counts the blocks of a folder it cannot read). A folder on
// another or a kernel file system is left out with all it holds, as du -x
// leaves a mount point out.
template <class UnopenedBlocks>
std::uint64_t folderOwnAlloc(const WalkOptions& options, FolderReading reading, const KnownFolder& known,
                             UnopenedBlocks unopenedBlocks) {
    if (options.allocationFigure != AllocationFigure::Blocks)
        return 0;
    switch (reading) {
        case FolderReading::Read:
            return known.identified ? known.identity.blocks * 512 : 0;
        case FolderReading::Unreadable:
            return unopenedBlocks() * 512;
        case FolderReading::OtherFileSystem:
        case FolderReading::KernelFileSystem:
            return 0;
    }
    return 0;
}
