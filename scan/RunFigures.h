#pragma once
// The figures of one run, kept by the run and counted by the walker.

#include <cstdint>

struct RunFigures {
    bool Running = false;            // the run is on; clearing it asks the walker to stop
    std::int32_t FolderCount = 0;    // folder visits begun in this run, the root included
    std::int32_t FileCount = 0;      // non-folder entries counted in this run
    double TotalBytes = 0.0;         // bytes held by all files of the tree
    double TotalAlloc = 0.0;         // the same, each file rounded up to the allocation unit
    std::int32_t ProgressTick = 0;   // finished visits modulo 10; carries over between runs
    std::int32_t ProgressStars = 0;  // stars in the progress text, 0 to 10; carries over too
};
