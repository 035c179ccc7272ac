#pragma once
// The largest files of a run as tiles of their own in the treemap: each goes
// into the deepest folder of the map that holds it (a file below the depth
// limit into the listed folder above it), whose own tile shrinks by it.

#include <span>

#include "run/TreemapTree.h"
#include "scan/LargestFiles.h"
#include "scan/PathStore.h"
#include "scan/WalkOptions.h"

// `paths` is the store the tree's folders name their paths in (the rows').
// A file outside the map's root, or one its folder's own tile cannot hold
// (a folder an aborted run left open has no own figure), stays out.
void addLargestFileTiles(TreemapTree& tree, std::span<const LargeFile> files, RowFigure figure, const PathStore& paths);
