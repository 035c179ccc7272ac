#pragma once
// Everything a front end asks of one walk, carried in one value from the
// front end to the walker, which alone reads it.

#include <cstdint>
#include <functional>
#include <optional>

#include "scan/CountingRules.h"

class WalkListener;

// A file known by its volume and inode, whatever its name.
struct FileKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

struct WalkRequest {
    // While the depth limit is on, only folders down to this depth get a row
    // (0 is the folder walked); sizes still cover everything below.
    std::int32_t level = 0;
    // Whether the depth limit is on, asked as each folder is entered: the
    // window's check box may change during a walk. None: off.
    std::function<bool()> depthLimitOn;
    // Stay on the walked folder's file system: a folder on another one (a
    // mount point) counts as a folder with nothing in it.
    bool oneFileSystem = false;
    // Told of every folder and file as the walk meets them. None: no one.
    WalkListener* listener = nullptr;
    // Threads that read ahead of the walk: 1 walks alone; 0 as many as the
    // processors, at most `mostThreads`, and alone on a rotating disk.
    std::int32_t threads = 1;
    std::int32_t mostThreads = 1 << 10;
    // Names left out, link counting and the figure for the space on disk.
    CountingRules counting{};
    // The walk's own output while it is written inside the walked tree (a new
    // file with a name there, before it takes its place): left out wherever
    // the walk meets it, as if it were not there yet. None: nothing so.
    std::optional<FileKey> ownOutput{};

    // Does a folder entered now at `depth` get a row?
    bool listsFolderAt(std::int32_t depth) const { return depth <= level || !depthLimitOn || !depthLimitOn(); }
    // Is the file at `device` and `inode` the walk's own output?
    bool isOwnOutput(std::uint64_t device, std::uint64_t inode) const {
        return ownOutput && ownOutput->device == device && ownOutput->inode == inode;
    }
};
