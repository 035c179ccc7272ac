#include "scan/RowSink.h"

#include "platform/PathJoin.h"
#include "scan/LargestFiles.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"
#include "scan/RunFigures.h"
#include "scan/WalkRequest.h"

RowSink::RowSink(RunFigures& figures, ResultTable& table, const WalkRequest& request, std::int32_t depth)
    : figures_(figures), table_(table), request_(request), firstDepth_(depth) {}

// The first folder begins under its whole path, every other under its name.
// Its own space counts in its sums from the start, as its files' do.
void RowSink::folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                           const EntryIdentity& identity) {
    figures_.FolderCount += 1;
    if (largest_)
        largest_->folderBegins(name, reading, ownAlloc, identity);
    Visit visit;
    visit.alloc += ownAlloc;
    visit.counts.folders = 1;
    visit.parentPathLength = path_.size();
    if (visits_.empty())
        path_.assign(name);
    else
        platform::appendPathPart(path_, name);
    visit.nameStart = path_.size() - name.size();
    visit.depth = visits_.empty() ? firstDepth_ : visits_.back().depth + 1;
    visits_.push_back(visit);
    if (request_.listsFolderAt(visit.depth))
        visits_.back().row = table_.appendRow(pathOfTopVisit(), visit.depth, identity);
}

void RowSink::file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity) {
    if (largest_)
        largest_->file(name, bytes, alloc, identity);
    Visit& visit = visits_.back();
    visit.bytes += bytes;
    visit.alloc += alloc;
    visit.counts.files += 1;
    figures_.FileCount += 1;
}

// A later name of a file counted once: neither counted nor summed.
void RowSink::laterLink(std::string_view) {}

void RowSink::folderEnds() {
    if (largest_)
        largest_->folderEnds();
    const Visit& visit = visits_.back();
    if (visit.row != kNoRow)
        table_.completeRow(
            visit.row, roundToWhole(rowsFigureOf(request_.options.rows, visit.bytes, visit.alloc).toDouble() / 1024.0),
            visit.bytes, visit.alloc, visit.counts);
    if (visits_.size() > 1) {
        Visit& parent = visits_[visits_.size() - 2];
        parent.bytes += visit.bytes;
        parent.alloc += visit.alloc;
        parent.counts.folders += visit.counts.folders;
        parent.counts.files += visit.counts.files;
    } else {
        total_ = visit;
        finished_ = true;
    }
    path_.resize(visit.parentPathLength);
    visits_.pop_back();
}

// The path of the innermost folder in the table's path store. Folders that
// made no row have none yet (the depth limit hid them), so it is made here
// for them too, top down.
PathStore::Node RowSink::pathOfTopVisit() {
    std::size_t first = visits_.size() - 1;
    while (first > 0 && visits_[first - 1].path == PathStore::kNoNode)
        --first;
    for (std::size_t i = first; i < visits_.size(); ++i) {
        const std::size_t end = i + 1 < visits_.size() ? visits_[i + 1].parentPathLength : path_.size();
        const PathStore::Node parent = i > 0 ? visits_[i - 1].path : PathStore::kNoNode;
        const std::string_view name = std::string_view(path_).substr(visits_[i].nameStart, end - visits_[i].nameStart);
        visits_[i].path = table_.addPath(parent, name);
    }
    return visits_.back().path;
}
