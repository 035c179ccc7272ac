#pragma once
// Everything a front end asks of one walk, carried in one value from the
// front end to the walker, which alone reads it.

#include <cstdint>
#include <functional>

#include "scan/CountingRules.h"

class WalkListener;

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
    // Names left out, link counting and the figure for the space on disk.
    CountingRules counting{};

    // Does a folder entered now at `depth` get a row?
    bool listsFolderAt(std::int32_t depth) const { return depth <= level || !depthLimitOn || !depthLimitOn(); }
};
