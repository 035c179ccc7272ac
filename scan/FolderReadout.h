#pragma once
// One folder as a reader thread read it, ahead of the walk that tells its
// listeners: whether it could be read, and its entries in listing order,
// each file with its figures and each subfolder with a readout of its own
// (read later, perhaps by another thread). The walk tells them in the
// sequential walk's order and frees each folder once it has ended.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderListing.h"
#include "scan/FolderRules.h"
#include "scan/WalkListener.h"
#include "scan/WalkRequest.h"

struct FolderReadout;

struct ReadEntry {
    enum class Kind : std::uint8_t {
        File,           // counted with its figures
        LinkedFile,     // the same, with its key: it has several names (the key settles which name
                        // counts, when links count once)
        ElsewhereFile,  // the same, with its key: on another volume than its folder (one mounted
                        // over a name); counted at every name, as the walk alone counts it
        Folder,         // `child` holds it
        Skipped,        // a file met but not counted (excluded, or the walk's own output)
        SkippedFolder,  // a folder met but excluded
    };
    Kind kind = Kind::File;
    std::uint16_t nameLength = 0;
    std::uint32_t nameStart = 0;  // in the readout's `names`
    // A file's figures and inode, or a folder's readout: 32 bytes an entry in all.
    struct Figures {
        std::uint64_t bytes = 0;
        std::uint64_t alloc = 0;
        std::uint64_t inode = 0;
    };
    union {
        Figures figures{};
        FolderReadout* child;
    };

    bool isFolder() const { return kind == Kind::Folder || kind == Kind::SkippedFolder; }
};

// The entries of a folder that has any.
struct ReadListing {
    std::vector<ReadEntry> entries;
    std::string names;                // the entries' names, each followed by a NUL
    std::vector<FileKey> linkedKeys;  // of the LinkedFile entries, in their order
};

struct FolderReadout {
    FolderReadout* parent = nullptr;  // none for the walk's first folder
    // Its name, one component, in its parent's listing (empty for the first
    // folder): the parent is not freed before it.
    std::uint32_t nameStart = 0;
    std::uint16_t nameLength = 0;
    // Set last by the thread that read it: everything below is complete.
    std::atomic<bool> read{false};
    std::atomic<std::int16_t> reader{-1};  // the reader that took it, once one did
    FolderReading reading = FolderReading::Unreadable;
    bool outOfDescriptors = false;  // not opened for want of a descriptor
    KnownFolder known{};            // its status as it was read; for one not opened, the blocks alone
    // None for a folder with no entries: most folders of a wide tree.
    std::unique_ptr<ReadListing> listing;

    std::size_t entryCount() const { return listing ? listing->entries.size() : 0; }
    const ReadEntry& entry(std::size_t index) const { return listing->entries[index]; }
    const FileKey& linkedKey(std::size_t index) const { return listing->linkedKeys[index]; }
    std::string_view nameOf(const ReadEntry& entry) const {
        return std::string_view(listing->names).substr(entry.nameStart, entry.nameLength);
    }
    std::string_view name() const {
        return parent ? std::string_view(parent->listing->names).substr(nameStart, nameLength) : std::string_view{};
    }
    ReadListing& listingToFill() {
        if (!listing)
            listing = std::make_unique<ReadListing>();
        return *listing;
    }
};

// Frees `folder` and every readout below it.
void freeReadouts(FolderReadout* folder);
