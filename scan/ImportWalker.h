#pragma once
// The walk of a folder read from an export (ImportTree), in the export's
// order: the same counts, sums, rows and refresh points as FolderWalker's
// walk of the disk, events run where they fall overdue as there, and the same
// answer to a stop request, with no disk read.

#include <cstdint>
#include <vector>

#include "scan/ByteSum.h"
#include "scan/ImportTree.h"
#include "scan/PathStore.h"
#include "scan/WalkRequest.h"

class ScanHost;
class ResultTable;
struct RunFigures;

class ImportWalker {
public:
    // `nodeFolders` receives, for every path the walk adds to the table, the
    // folder of the tree it names (indexed by the path's node).
    ImportWalker(ScanHost& host, RunFigures& figures, ResultTable& table, std::vector<ImportTree::Folder>& nodeFolders);

    // Visits `folder` of `tree` and everything below it as `request` asks,
    // `folder` under its whole path at `depth`. False when the run was
    // already stopped (nothing done); otherwise `bytes` and `alloc` receive
    // the sums of the export's sizes.
    bool walk(const ImportTree& tree, ImportTree::Folder folder, std::int32_t depth, const WalkRequest& request,
              double& bytes, double& alloc);

private:
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

    struct Visit {
        ImportTree::Folder folder = ImportTree::kNoFolder;
        std::size_t row = kNoRow;
        PathStore::Node path = PathStore::kNoNode;  // made when a row needs it
        ByteSum bytes;
        ByteSum alloc;
        std::int32_t depth = 0;
        std::int32_t filesSinceRefresh = 0;
    };

    void beginVisit(const ImportTree::Entry& entry, std::string_view name, std::int32_t depth);
    PathStore::Node pathOfTopVisit();
    void countFile(std::string_view name, std::uint64_t bytes, std::uint64_t alloc);
    void endVisit();

    ScanHost& host_;
    RunFigures& figures_;
    ResultTable& table_;
    std::vector<ImportTree::Folder>& nodeFolders_;
    const ImportTree* tree_ = nullptr;
    const WalkRequest* request_ = nullptr;
    std::string rootPath_;
    std::vector<Visit> visits_;
    std::int32_t filesSinceClockCheck_ = 0;
};
