#pragma once
// The fastest parallel walk we know how to write, summing sizes only: the
// yardstick for the program's parallel walk. Built into the benchmark alone.
//
// Every entry that is not a folder is counted each time it is met (a file
// with two links twice), as `du -l` counts; its bytes are the file's size,
// its blocks the space the file system gives it.

#include <cstdint>
#include <string>

namespace platform {

struct FloorTotals {
    std::int64_t folders = 0;  // the root included, and folders that could not be opened
    std::int64_t files = 0;    // every entry that is not a folder
    std::uint64_t bytes = 0;   // the files' sizes
    std::uint64_t blocks = 0;  // the files' allocated space, in bytes
    std::uint64_t alloc = 0;   // the files' sizes rounded up to the allocation unit
    // The folders' own sizes and allocated space, when asked for.
    std::uint64_t folderBytes = 0;
    std::uint64_t folderBlocks = 0;
    std::int64_t failures = 0;  // folders that could not be opened or listed, entries not statted
    int threads = 0;            // threads that walked
    int sharedTables = 0;       // of them, those left on the process's descriptor table
};

struct FloorRequest {
    int threads = 1;
    std::uint64_t cluster = 4096;  // the allocation unit for `alloc`
    bool folderSizes = false;      // stat each folder too, for a sum as `du` gives it
};

FloorTotals floorWalk(const std::string& root, const FloorRequest& request);

}  // namespace platform
