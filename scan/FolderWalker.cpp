#include "scan/FolderWalker.h"

#include "platform/PathJoin.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"
#include "scan/ScanHost.h"

namespace {

constexpr std::int32_t kFilesPerRefresh = 100;  // the count line changes at the 101st file
constexpr std::int32_t kVisitsPerProgress = 10;
constexpr std::int32_t kMostStars = 10;
constexpr int kProgressSleepMs = 10;

bool isDotEntry(std::string_view name) {
    return name == "." || name == "..";
}

}  // namespace

FolderWalker::FolderWalker(ScanHost& host, RunState& state, ResultTable& table)
    : host_(host), state_(state), table_(table) {}

bool FolderWalker::scanFolder(std::string_view path, std::int32_t depth, std::int32_t level,
                              std::int32_t cluster, double& bytes, double& alloc) {
    if (!host_.isRunning())
        return false;
    level_ = level;
    cluster_ = cluster > 0 ? static_cast<std::uint64_t>(cluster) : 1;
    visits_.clear();
    path_.assign(path);
    beginVisit(platform::openFolder(path), depth, 0, 0);

    platform::FolderEntry entry;
    for (;;) {
        const std::size_t top = visits_.size() - 1;
        if (visits_[top].suspended)
            resumeTopVisit({});
        Visit& visit = visits_[top];
        if (platform::nextEntry(visit.folder, listings_[top], entry)) {
            if (isDotEntry(entry.name))
                continue;
            if (!entry.isFolder) {
                countFile(visit, entry.size);
                continue;
            }
            // A visit begun after an abort request does nothing at all.
            if (!host_.isRunning())
                continue;
            const std::size_t parentPathLength = path_.size();
            platform::appendPathPart(path_, entry.name);
            const std::size_t nameStart = path_.size() - entry.name.size();
            beginVisit(openChild(entry.name), visit.depth + 1, parentPathLength, nameStart);
            continue;
        }
        endVisit(visit);
        const Visit done = visit;
        visits_.pop_back();
        path_.resize(done.parentPathLength);
        if (!visits_.empty() && visits_.back().suspended)
            resumeTopVisit(done.folder);
        platform::FolderHandle finished = done.folder;
        platform::closeFolder(finished);
        if (visits_.empty()) {
            bytes = done.bytes;
            alloc = done.alloc;
            return true;
        }
        visits_.back().bytes += done.bytes;
        visits_.back().alloc += done.alloc;
    }
}

// Opens a subfolder of the innermost visit. When descriptors run out, the
// outer visits give theirs back and the open is tried once more.
platform::FolderHandle FolderWalker::openChild(std::string_view name) {
    platform::FolderHandle child = platform::openSubfolder(visits_.back().folder, name);
    if (child.outOfDescriptors && visits_.size() > 1) {
        suspendOuterVisits();
        child = platform::openSubfolder(visits_.back().folder, name);
    }
    return child;
}

void FolderWalker::suspendOuterVisits() {
    for (std::size_t i = 0; i + 1 < visits_.size(); ++i) {
        if (visits_[i].suspended || !visits_[i].folder.isOpen())
            continue;
        platform::suspendListing(visits_[i].folder, listings_[i]);
        visits_[i].suspended = true;
    }
}

// The innermost visit goes on where it stopped; path_ is its path now.
void FolderWalker::resumeTopVisit(platform::FolderHandle child) {
    Visit& visit = visits_.back();
    visit.folder = platform::resumeListing(child, path_, listings_[visits_.size() - 1]);
    visit.suspended = false;
}

void FolderWalker::beginVisit(platform::FolderHandle folder, std::int32_t depth, std::size_t parentPathLength,
                              std::size_t nameStart) {
    state_.FolderCount += 1;
    Visit visit;
    visit.folder = folder;
    visit.parentPathLength = parentPathLength;
    visit.nameStart = nameStart;
    visit.depth = depth;
    visits_.push_back(visit);
    if (listings_.size() < visits_.size())
        listings_.resize(visits_.size());
    listings_[visits_.size() - 1].restart();
    if (!host_.depthLimitOn() || depth <= level_)
        visits_.back().row = table_.appendRow(pathOfTopVisit(), depth);
}

// The path of the innermost visit in the table's path store. Visits that made
// no row have none yet (the depth limit hid them), so it is made here for them
// too, top down.
PathStore::Node FolderWalker::pathOfTopVisit() {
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

void FolderWalker::countFile(Visit& visit, std::uint64_t size) {
    const std::uint64_t rounded = (size + cluster_ - 1) / cluster_ * cluster_;
    visit.bytes += static_cast<double>(size);
    visit.alloc += static_cast<double>(rounded);
    state_.FileCount += 1;
    if (++visit.filesSinceRefresh > kFilesPerRefresh) {
        host_.showCountLine(state_.FolderCount, state_.FileCount);
        host_.letEventsRun();
        visit.filesSinceRefresh = 0;
    }
}

void FolderWalker::endVisit(Visit& visit) {
    if (visit.row != kNoRow)
        table_.completeRow(visit.row, Round(visit.bytes / 1024.0));
    showProgress();
}

void FolderWalker::showProgress() {
    if (++state_.ProgressTick < kVisitsPerProgress)
        return;
    state_.ProgressTick = 0;
    if (++state_.ProgressStars > kMostStars)
        state_.ProgressStars = 0;
    host_.showProgress(state_.ProgressStars);
    host_.showCountLine(state_.FolderCount, state_.FileCount);
    host_.letEventsRun();
    host_.sleepMs(kProgressSleepMs);
}
