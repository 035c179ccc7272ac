#pragma once
// The walk of an export read into memory (scan/ImportTree.h), in the export's
// order: the same events and refresh points as FolderWalker's walk of the
// disk, events run where they fall overdue as there, and the same answer to a
// stop request, with no disk read. What the walk makes is its listeners'.

#include <cstdint>
#include <vector>

#include "scan/ImportTree.h"
#include "scan/WalkRequest.h"

class ScanHost;
class WalkListener;
struct RunFigures;

class ImportWalker {
public:
    // A walk that tells its listeners only.
    ImportWalker(ScanHost& host, RunFigures& figures);

    // Tells `sink` of `folder` of `tree` and everything below it, `folder`
    // under its whole path, as `request` asks. False when the run was
    // already stopped (nothing told).
    bool walk(const ImportTree& tree, ImportTree::Folder folder, const WalkRequest& request, WalkListener& sink);

private:
    ScanHost& host_;
    RunFigures& figures_;
    std::vector<std::int32_t> filesSinceRefresh_;  // of each open folder
    std::int32_t filesSinceClockCheck_ = 0;
};
