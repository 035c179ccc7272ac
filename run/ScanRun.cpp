#include "run/ScanRun.h"

#include <optional>

#include "platform/PathJoin.h"
#include "platform/VolumeInfo.h"
#include "run/FinishRows.h"
#include "run/SummaryText.h"
#include "scan/DiskSource.h"
#include "scan/ExportSource.h"
#include "scan/ImportFolderRows.h"
#include "scan/RowsWalk.h"

namespace {

constexpr char kNotScannedHere[] = "an export's folder, not scanned here";

}  // namespace

std::int32_t ScanRun::clusterSize(std::string_view path) {
    return platform::allocationUnit(path);
}

void ScanRun::start(std::string_view folder) {
    folder_.assign(folder);
    // Opened once: the walk starts from this descriptor, and the identity
    // that binds the report and the allocation unit come from it too, so no
    // swap of the path in between can part them.
    root_ = platform::ScanRoot(folder_);
    cluster_ = root_.allocationUnit();
    importFile_.clear();
    begin(std::make_unique<DiskSource>(folder_, &root_, cluster_));
}

void ScanRun::startImport(std::shared_ptr<const ImportTree> tree, ImportTree::Folder folder, std::string_view file) {
    folder_ = tree->path(folder);
    root_ = platform::ScanRoot();
    cluster_ = 0;
    importFile_.assign(file);
    auto source = std::make_unique<ExportSource>(std::move(tree), folder);
    const ExportSource* exported = source.get();
    begin(std::move(source));
    import_ = exported;
}

void ScanRun::begin(std::unique_ptr<WalkSource> source) {
    figures_.FileCount = 0;
    figures_.FolderCount = 0;
    figures_.TotalBytes = 0.0;
    rows_.clear();
    ranOutOfDescriptors_ = false;
    complete_ = false;
    figures_.Running = true;
    source_ = std::move(source);
    import_ = nullptr;
    importNodes_.clear();
    largest_.reset();
}

std::vector<LargeFile> ScanRun::largestFiles() const {
    return largest_ ? largest_->ranked() : std::vector<LargeFile>{};
}

const std::shared_ptr<const ImportTree>& ScanRun::importTree() const {
    static const std::shared_ptr<const ImportTree> none;
    return import_ ? import_->tree() : none;
}

ImportTree::Folder ScanRun::importFolder() const {
    return import_ ? import_->folder() : ImportTree::kRoot;
}

// Goes through the row's path node, not its position, because importNodes_ is indexed by node. The
// bounds test covers nodes that have no folder recorded.
ImportTree::Folder ScanRun::importFolderOfRow(std::size_t row) const {
    const PathStore::Node node = rows_.row(row).path;
    return import_ && node < importNodes_.size() ? importNodes_[node] : ImportTree::kNoFolder;
}

void ScanRun::walk(ScanHost& host, const WalkRequest& request, WalkListener* also) {
    double bytes = 0.0;
    double alloc = 0.0;
    if (visit(host, folder_, 0, request, cluster_, also, bytes, alloc))
        setTotals(bytes, alloc);
}

bool ScanRun::scanFolder(ScanHost& host, std::string_view path, std::int32_t depth, const WalkRequest& request,
                         std::int32_t cluster, double& bytes, double& alloc) {
    return visit(host, path, depth, request, cluster, nullptr, bytes, alloc);
}

bool ScanRun::visit(ScanHost& host, std::string_view path, std::int32_t depth, const WalkRequest& request,
                    std::int32_t cluster, WalkListener* also, double& bytes, double& alloc) {
    if (depth == 0)
        rowsFigure_ = request.options.rows;
    // The export's folder, whatever the path: no disk is read.
    if (import_ || (depth == 0 && path == folder_))
        return walkSource(*source_, host, depth, request, also, bytes, alloc);
    DiskSource other(path, nullptr, cluster);
    return walkSource(other, host, depth, request, also, bytes, alloc);
}

// The rows and counts are made from the source's walk, with the export's
// folder of each row noted, the largest files kept when they are asked for
// (from the walk of the run's whole folder), and the caller's own listener
// told too.
bool ScanRun::walkSource(WalkSource& source, ScanHost& host, std::int32_t depth, const WalkRequest& request,
                         WalkListener* also, double& bytes, double& alloc) {
    std::optional<ImportFolderRows> exportFolders;
    if (import_)
        exportFolders.emplace(rows_, import_->folder(), importNodes_);
    LargestFiles* largest = nullptr;
    if (depth == 0) {
        largest_.reset();
        if (largestWanted_ > 0)
            largest = &largest_.emplace(largestWanted_, request.options.rows);
    }
    const bool visited = walkIntoRows(source, host, figures_, rows_, depth, request,
                                      {exportFolders ? &*exportFolders : nullptr, also}, bytes, alloc, largest);
    ranOutOfDescriptors_ = ranOutOfDescriptors_ || source.ranOutOfDescriptors();
    return visited;
}

void ScanRun::setTotals(double bytes, double alloc) {
    figures_.TotalBytes = bytes;
    figures_.TotalAlloc = alloc;
}

bool ScanRun::finish() {
    if (!figures_.Running)
        return false;  // an aborted run keeps the walker's raw figures
    finishRows(rows_, rowsFigureOf(rowsFigure_, figures_.TotalBytes, figures_.TotalAlloc));
    complete_ = true;
    return true;
}

void ScanRun::removeFolderRow(std::size_t row, RowsLeaving& view) {
    const ResultRow& gone = rows_.row(row);
    const RemovedFigures removed{gone.bytes, gone.allocBytes, gone.counts};
    const PathStore::Node path = gone.path;
    if (largest_)
        largest_->forget(rows_.caption(row));
    rows_.removeRows(rows_.rowsOfSubtree(row), view);
    // Its own row is gone already: only the rows above it are left to shrink.
    const PathStore::Node parent = rows_.paths().parent(path);
    if (parent != PathStore::kNoNode)
        rows_.shrinkRowsFrom(parent, removed, rowsFigure_);
    shrinkFigures(removed);
}

std::size_t ScanRun::rowHoldingFile(std::string_view path) const {
    std::size_t holder = rows_.size();
    std::size_t holderLength = 0;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const std::string folder = rows_.caption(row);
        if (folder.size() >= holderLength && platform::isBelow(folder, path)) {
            holder = row;
            holderLength = folder.size();
        }
    }
    return holder;
}

void ScanRun::removeFileOfRow(std::size_t row, std::string_view file, std::uint64_t bytes, std::uint64_t alloc) {
    if (largest_)
        largest_->forget(file);
    const RemovedFigures removed{ByteSum(bytes), ByteSum(alloc), RowCounts{0, 1}};
    const PathStore::Node path = rows_.row(row).path;
    rows_.shrinkRowsFrom(path, removed, rowsFigure_);
    shrinkFigures(removed);
}

// The totals are the sums of the tree's first folder, so they shrink as its
// row does; the shares follow only when the run had given them.
void ScanRun::shrinkFigures(const RemovedFigures& removed) {
    figures_.TotalBytes -= removed.bytes.toDouble();
    figures_.TotalAlloc -= removed.allocBytes.toDouble();
    figures_.FolderCount -= static_cast<std::int32_t>(removed.counts.folders);
    figures_.FileCount -= static_cast<std::int32_t>(removed.counts.files);
    if (complete_)
        finishRows(rows_, rowsFigureOf(rowsFigure_, figures_.TotalBytes, figures_.TotalAlloc));
}

ReportTrailer ScanRun::trailer() const {
    return ReportTrailer{folder_, informationLine(figures_.FolderCount, figures_.FileCount, figures_.TotalBytes),
                         diskSizeLine(figures_.TotalAlloc),
                         import_ ? importSourceLine(importFile_) : allocationLine(cluster_)};
}

FileWriteResult ScanRun::writeReportIntoFolder(const std::string& name) const {
    // An export names folders of whatever machine it was made on, and may
    // come from anyone: a folder of that name here was never walked, so a
    // fixed name is not written into it.
    if (import_)
        return FileWriteResult{.outcome = FileWriteOutcome::CannotCreate, .fixedReason = kNotScannedHere};
    return writeReportFileInFolder(folder_, root_.identity(), name, rows_, trailer(), platform::TargetLinks::Refuse);
}
