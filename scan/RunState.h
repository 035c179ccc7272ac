#pragma once
// The figures one run shares with the window's handlers.

#include <array>
#include <cstdint>

struct RunState {
    bool Running = false;          // a run is in progress; clearing it asks for an abort
    std::int32_t FolderCount = 0;  // folder visits begun in this run, the root included
    std::int32_t FileCount = 0;    // non-folder entries counted in this run
    double TotalBytes = 0.0;       // bytes held by all files of the tree
    double TotalAlloc = 0.0;       // the same, each file rounded up to the allocation unit
    std::int32_t SortColumn = 0;   // column clicked last
    std::array<std::int32_t, 4> SortSign{};  // each column's next direction, +1 or -1
    std::int32_t ProgressTick = 0;   // finished visits modulo 10; carries over between runs
    std::int32_t ProgressStars = 0;  // stars in the progress text, 0 to 10; carries over too
};

// The one instance of the program, alive from start to exit.
extern RunState runState;
