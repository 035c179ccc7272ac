#pragma once
// A folder walked into rows as the program walks it, with nothing watching:
// what the benchmark's steps after the walk start from.

#include <string>

#include "platform/VolumeInfo.h"
#include "scan/DiskSource.h"
#include "scan/QuietHost.h"
#include "scan/ResultTable.h"
#include "scan/RowsWalk.h"
#include "scan/RunFigures.h"
#include "scan/WalkRequest.h"

struct ScannedRows {
    RunFigures figures;
    ResultTable table;
    double bytes = 0;
    double alloc = 0;
};

// Walks `folder` into `rows` (emptied first) as `request` asks.
inline void scanRows(const std::string& folder, const WalkRequest& request, ScannedRows& rows) {
    QuietHost host;
    rows.figures = RunFigures{};
    rows.figures.Running = true;
    rows.table.clear();
    rows.bytes = rows.alloc = 0;
    DiskSource disk(folder, nullptr, platform::allocationUnit(folder));
    walkIntoRows(disk, host, rows.figures, rows.table, 0, request, {}, rows.bytes, rows.alloc);
}
