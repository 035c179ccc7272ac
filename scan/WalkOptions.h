#pragma once
// Every option of a walk the user sets once, for every walk a front end asks
// for: entries left out by name, files with several links, which figure
// stands for the space on disk, the file system boundary, the threads, and
// which figure the rows show. The command line makes one; the report and the
// window take it whole.

#include <cstdint>
#include <string>
#include <vector>

// How a file with several names (hard links) counts.
enum class LinkCounting {
    EveryLink,  // at every name, as a separate file
    Once,       // at the first name a walk meets; later names add nothing
};

// The figure summed as the space a file takes on disk.
enum class AllocationFigure {
    RoundedSize,  // its size rounded up to the volume's allocation unit
    Blocks,       // the blocks the file system allocated to it (holes of a sparse file take none)
};

// The figure the rows show and sort by: their kilobytes, share and bar.
enum class RowFigure {
    Bytes,  // the bytes the files hold
    Disk,   // the space on disk (AllocationFigure): a sparse file ranks by what it takes
};

// The rows' figure of the two a folder sums: the one place that chooses.
template <class Figure>
const Figure& rowsFigureOf(RowFigure figure, const Figure& bytes, const Figure& disk) {
    return figure == RowFigure::Disk ? disk : bytes;
}

struct WalkOptions {
    // Shell patterns matched against each entry's name (one component, raw
    // bytes); a match is neither walked nor counted nor listed. The walk's
    // own folder is never matched.
    std::vector<std::string> excludedNames;
    LinkCounting links = LinkCounting::EveryLink;
    AllocationFigure allocationFigure = AllocationFigure::RoundedSize;
    // Stay on the walked folder's file system: a folder on another one (a
    // mount point) counts as a folder with nothing in it.
    bool oneFileSystem = false;
    // The threads a walk may use; 0 lets the walk take the machine's
    // processors.
    std::int32_t threads = 0;
    RowFigure rows = RowFigure::Bytes;

    // Does a pattern match `name` (NUL-terminated)?
    bool excludes(const char* name) const;
    bool countsLinksOnce() const { return links == LinkCounting::Once; }
    // The space on disk counted for a file of `size` bytes and `blocks`
    // 512-byte units on a volume whose allocation unit is `cluster`.
    std::uint64_t allocationOf(std::uint64_t size, std::uint64_t blocks, std::uint64_t cluster) const {
        return allocationFigure == AllocationFigure::Blocks ? blocks * 512 : (size + cluster - 1) / cluster * cluster;
    }
};
