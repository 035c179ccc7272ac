#include "TreemapBench.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "Median.h"
#include "ScannedRows.h"
#include "app/TreemapPainter.h"
#include "platform/VolumeInfo.h"
#include "run/TreemapLayout.h"
#include "run/TreemapTree.h"
#include "scan/DiskSource.h"
#include "scan/QuietHost.h"
#include "scan/ResultTable.h"
#include "scan/RowsWalk.h"
#include "scan/RunFigures.h"
#include "scan/WalkRequest.h"

namespace {

// What the window does when a run ends: the tree from the rows, its layout and its image.
std::size_t drawn(const ResultTable& table, RowFigure figure, int width, int height, std::size_t& tiles) {
    const TreemapTree tree = TreemapTree::fromRows(table, figure);
    const TreemapLayout layout(tree, width, height);
    const QImage image = paintTreemap(layout, width, height);
    tiles = layout.tiles().size();
    return tree.size() + static_cast<std::size_t>(image.isNull());
}

void measure(int rounds, const std::string& folder) {
    // By blocks, a folder's own space counts too (see below).
    WalkRequest request;
    request.options.allocationFigure = AllocationFigure::Blocks;
    ScannedRows scanned;
    scanRows(folder, request, scanned);
    const ResultTable& table = scanned.table;
    const double bytes = scanned.bytes;

    // A tree of empty folders (the grid) holds no bytes: by the space on
    // disk (blocks), their own, it still has a tile for each.
    const RowFigure figure = bytes > 0 ? RowFigure::Bytes : RowFigure::Disk;
    std::size_t folders = 0;
    std::size_t tiles = 0;
    const double first = medianMilliseconds(rounds, [&] { folders = drawn(table, figure, 1280, 800, tiles); });
    // A resize keeps the tree: only the layout and the image are made again.
    const TreemapTree tree = TreemapTree::fromRows(table, figure);
    const double resize = medianMilliseconds(rounds, [&] {
        const TreemapLayout layout(tree, 1000, 700);
        const QImage image = paintTreemap(layout, 1000, 700);
    });
    std::printf("treemap %s: %zu folders, layout and paint %.1f ms, resize %.1f ms (%zu tiles, by %s)\n",
                folder.c_str(), folders, first, resize, tiles, figure == RowFigure::Bytes ? "bytes" : "disk");
    std::fflush(stdout);
}

}  // namespace

int treemapBenchCommand(int rounds, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders)
        measure(rounds, folder);
    return 0;
}
