#pragma once
// What a front end asks of one walk: the options it sets once for all its
// walks, and what this walk adds (its depth limit, its own output). Carried
// in one value from the front end to the source, which alone reads it.

#include <cstdint>
#include <functional>
#include <optional>

#include "scan/WalkOptions.h"

// A file known by its volume and inode, whatever its name.
struct FileKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

struct WalkRequest {
    // Names left out, link counting, the figures, the file system boundary.
    WalkOptions options{};
    // While the depth limit is on, only folders down to this depth get a row
    // (0 is the folder walked); sizes still cover everything below.
    std::int32_t level = 0;
    // Whether the depth limit is on, asked as each folder is entered: the
    // window's check box may change during a walk. None: off.
    std::function<bool()> depthLimitOn;
    // The walk's own output while it is written inside the walked tree (a new
    // file with a name there, before it takes its place): left out wherever
    // the walk meets it, as if it were not there yet. None: nothing so.
    std::optional<FileKey> ownOutput{};
    // With the options' threads automatic: the most threads this walk may
    // take (a window leaves some to the desktop).
    std::int32_t mostThreads = 1 << 10;

    // Does a folder entered now at `depth` get a row?
    bool listsFolderAt(std::int32_t depth) const { return depth <= level || !depthLimitOn || !depthLimitOn(); }
    // Is the file at `device` and `inode` the walk's own output?
    bool isOwnOutput(std::uint64_t device, std::uint64_t inode) const {
        return ownOutput && ownOutput->device == device && ownOutput->inode == inode;
    }
};
