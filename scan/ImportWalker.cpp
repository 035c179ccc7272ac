#include "scan/ImportWalker.h"

#include "scan/NumberText.h"
#include "scan/RefreshPoints.h"
#include "scan/ResultTable.h"
#include "scan/RunFigures.h"
#include "scan/ScanHost.h"
#include "scan/WalkListener.h"

ImportWalker::ImportWalker(ScanHost& host, RunFigures& figures, ResultTable& table,
                           std::vector<ImportTree::Folder>& nodeFolders)
    : host_(host), figures_(figures), table_(table), nodeFolders_(nodeFolders) {}

bool ImportWalker::walk(const ImportTree& tree, ImportTree::Folder folder, std::int32_t depth,
                        const WalkRequest& request, double& bytes, double& alloc) {
    if (!host_.isRunning())
        return false;
    tree_ = &tree;
    request_ = &request;
    rootPath_ = tree.path(folder);
    visits_.clear();
    filesSinceClockCheck_ = 0;

    ImportTree::Cursor cursor(tree, folder);
    ImportTree::Entry entry;
    cursor.next(entry);  // the folder itself
    beginVisit(entry, rootPath_, depth);
    while (cursor.next(entry)) {
        switch (entry.kind) {
            case ImportTree::Entry::FolderBegins:
                refresh::entryMet(filesSinceClockCheck_, true, host_);
                // A visit begun after a stop request does nothing at all.
                if (host_.isRunning())
                    beginVisit(entry, entry.name, visits_.back().depth + 1);
                else
                    cursor.skipFolder(entry.folder);
                break;
            case ImportTree::Entry::File:
                refresh::entryMet(filesSinceClockCheck_, false, host_);
                countFile(entry.name, entry.bytes, entry.alloc);
                break;
            case ImportTree::Entry::FolderEnds: {
                endVisit();
                const Visit done = visits_.back();
                visits_.pop_back();
                if (visits_.empty()) {
                    bytes = done.bytes.toDouble();
                    alloc = done.alloc.toDouble();
                    return true;
                }
                visits_.back().bytes += done.bytes;
                visits_.back().alloc += done.alloc;
                break;
            }
        }
    }
    return true;  // not reached: the cursor ends with the folder's own end
}

void ImportWalker::beginVisit(const ImportTree::Entry& entry, std::string_view name, std::int32_t depth) {
    figures_.FolderCount += 1;
    Visit visit;
    visit.folder = entry.folder;
    visit.depth = depth;
    visits_.push_back(visit);
    if (request_->listener)
        request_->listener->folderBegins(name, entry.reading);
    if (request_->listsFolderAt(depth))
        visits_.back().row = table_.appendRow(pathOfTopVisit(), depth);
}

// The path of the innermost visit in the table's path store, made for the
// visits above it too where the depth limit hid them.
PathStore::Node ImportWalker::pathOfTopVisit() {
    std::size_t first = visits_.size() - 1;
    while (first > 0 && visits_[first - 1].path == PathStore::kNoNode)
        --first;
    for (std::size_t i = first; i < visits_.size(); ++i) {
        const PathStore::Node parent = i > 0 ? visits_[i - 1].path : PathStore::kNoNode;
        const std::string_view name = i > 0 ? tree_->name(visits_[i].folder) : std::string_view(rootPath_);
        visits_[i].path = table_.addPath(parent, name);
        if (nodeFolders_.size() <= visits_[i].path)
            nodeFolders_.resize(visits_[i].path + 1, ImportTree::kNoFolder);
        nodeFolders_[visits_[i].path] = visits_[i].folder;
    }
    return visits_.back().path;
}

void ImportWalker::countFile(std::string_view name, std::uint64_t bytes, std::uint64_t alloc) {
    if (request_->listener)
        request_->listener->file(name, bytes, alloc);
    Visit& visit = visits_.back();
    visit.bytes += bytes;
    visit.alloc += alloc;
    figures_.FileCount += 1;
    refresh::fileCounted(visit.filesSinceRefresh, host_, figures_);
}

void ImportWalker::endVisit() {
    if (request_->listener)
        request_->listener->folderEnds();
    const Visit& visit = visits_.back();
    if (visit.row != kNoRow)
        table_.completeRow(visit.row, roundToWhole(visit.bytes.toDouble() / 1024.0), visit.bytes, visit.alloc);
    refresh::folderFinished(figures_, host_);
}
