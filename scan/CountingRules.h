#pragma once
// What a walk counts and how: entries left out by name, files with several
// links, and which figure stands for the space on disk. A front end sets them
// once (the command line) and hands them to every walk it asks for.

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

struct CountingRules {
    // Shell patterns matched against each entry's name (one component, raw
    // bytes); a match is neither walked nor counted nor listed. The walk's
    // own folder is never matched.
    std::vector<std::string> excludedNames;
    LinkCounting links = LinkCounting::EveryLink;
    AllocationFigure allocationFigure = AllocationFigure::RoundedSize;

    // Does a pattern match `name` (NUL-terminated)?
    bool excludes(const char* name) const;
    bool countsLinksOnce() const { return links == LinkCounting::Once; }
    // The space on disk counted for a file of `size` bytes and `blocks`
    // 512-byte units on a volume whose allocation unit is `cluster`.
    std::uint64_t allocationOf(std::uint64_t size, std::uint64_t blocks, std::uint64_t cluster) const {
        return allocationFigure == AllocationFigure::Blocks ? blocks * 512 : (size + cluster - 1) / cluster * cluster;
    }
};
