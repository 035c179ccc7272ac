#include "scan/FolderWalker.h"

#include "platform/PathJoin.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"
#include "scan/RunFigures.h"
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

FolderWalker::FolderWalker(ScanHost& host, RunFigures& figures, ResultTable& table)
    : host_(host), figures_(figures), table_(table) {}

bool FolderWalker::scanFolder(std::string_view path, std::int32_t depth, std::int32_t level, std::int32_t cluster,
                              double& bytes, double& alloc) {
    if (!host_.isRunning())
        return false;
    level_ = level;
    cluster_ = cluster > 0 ? static_cast<std::uint64_t>(cluster) : 1;
    visits_.clear();
    path_.assign(path);
    ranOutOfDescriptors_ = false;
    descriptorsWereShort_ = false;
    reserve_.take();
    platform::FolderHandle root = platform::openFolder(path);
    descriptorsWereShort_ = root.outOfDescriptors;
    if (root.outOfDescriptors && reserve_.release())
        root = platform::openFolder(path);
    if (root.outOfDescriptors) {
        runOutOfDescriptors();
        return false;
    }
    beginVisit(root, depth, 0, 0);

    platform::FolderEntry entry;
    for (;;) {
        const std::size_t top = visits_.size() - 1;
        if (visits_[top].suspended) {
            platform::FolderHandle noChild;
            resumeTopVisit(noChild);
        }
        Visit& visit = visits_[top];
        if (platform::nextEntry(visit.folder, listings_[top], entry)) {
            if (isDotEntry(entry.name))
                continue;
            if (!entry.isFolder) {
                countFile(visit, entry.size);
                continue;
            }
            // A visit begun after an abort request does nothing at all.
            if (!host_.isRunning() || ranOutOfDescriptors_)
                continue;
            const std::size_t parentPathLength = path_.size();
            platform::appendPathPart(path_, entry.name);
            const std::size_t nameStart = path_.size() - entry.name.size();
            const platform::FolderHandle child = openChild(entry.name);
            if (child.outOfDescriptors) {
                path_.resize(parentPathLength);
                runOutOfDescriptors();
                continue;
            }
            beginVisit(child, visit.depth + 1, parentPathLength, nameStart);
            continue;
        }
        endVisit(visit);
        const Visit done = visit;
        visits_.pop_back();
        path_.resize(done.parentPathLength);
        platform::FolderHandle finished = done.folder;
        if (!visits_.empty() && visits_.back().suspended)
            resumeTopVisit(finished);
        platform::closeFolder(finished);
        reserve_.take();
        if (visits_.empty()) {
            reserve_.release();
            bytes = done.bytes;
            alloc = done.alloc;
            return true;
        }
        visits_.back().bytes += done.bytes;
        visits_.back().alloc += done.alloc;
    }
}

// Opens a subfolder of the innermost visit. When descriptors run out, the
// outer visits give theirs back, then the reserve; as a last resort the
// innermost visit gives back its own and the subfolder is opened by its path.
platform::FolderHandle FolderWalker::openChild(std::string_view name) {
    platform::FolderHandle child = openMakingRoom([&] { return platform::openSubfolder(visits_.back().folder, name); });
    if (!child.outOfDescriptors || !visits_.back().folder.isOpen())
        return child;
    const std::size_t top = visits_.size() - 1;
    platform::suspendListing(visits_[top].folder, listings_[top]);
    visits_[top].suspended = true;
    return platform::openSubfolderByPath(path_);
}

// Opens with `open`; while it fails for want of descriptors, gives back first
// the outer visits' descriptors, then the reserve, trying again after each.
template <class Open>
platform::FolderHandle FolderWalker::openMakingRoom(Open open) {
    platform::FolderHandle folder = open();
    descriptorsWereShort_ = descriptorsWereShort_ || folder.outOfDescriptors;
    if (folder.outOfDescriptors && suspendOuterVisits())
        folder = open();
    if (folder.outOfDescriptors && reserve_.release())
        folder = open();
    return folder;
}

// True when any descriptor was given back.
bool FolderWalker::suspendOuterVisits() {
    bool any = false;
    for (std::size_t i = 0; i + 1 < visits_.size(); ++i) {
        if (visits_[i].suspended || !visits_[i].folder.isOpen())
            continue;
        platform::suspendListing(visits_[i].folder, listings_[i]);
        visits_[i].suspended = true;
        any = true;
    }
    return any;
}

// The innermost visit goes on where it stopped; path_ is its path now.
// `child`, a finished subfolder of it, may be closed here to make room.
void FolderWalker::resumeTopVisit(platform::FolderHandle& child) {
    const std::size_t top = visits_.size() - 1;
    platform::FolderHandle folder = platform::resumeListing(child, path_, listings_[top]);
    if (folder.outOfDescriptors) {
        platform::closeFolder(child);
        folder = openMakingRoom([&] { return platform::resumeListing(child, path_, listings_[top]); });
    }
    // Without a descriptor the rest of its listing cannot be read: the run
    // cannot be complete.
    if (folder.outOfDescriptors)
        runOutOfDescriptors();
    visits_[top].folder = folder;
    visits_[top].suspended = false;
}

void FolderWalker::runOutOfDescriptors() {
    ranOutOfDescriptors_ = true;
    figures_.Running = false;
}

// Once descriptors have been short, the reserve is handed to the rest of the
// program while its events run. Until then it stays held: giving it back and
// taking it again would cost four system calls at every refresh.
void FolderWalker::letEventsRun() {
    if (!descriptorsWereShort_) {
        host_.letEventsRun();
        return;
    }
    reserve_.release();
    host_.letEventsRun();
    reserve_.take();
}

void FolderWalker::beginVisit(platform::FolderHandle folder, std::int32_t depth, std::size_t parentPathLength,
                              std::size_t nameStart) {
    figures_.FolderCount += 1;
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
    figures_.FileCount += 1;
    if (++visit.filesSinceRefresh > kFilesPerRefresh) {
        host_.showCountLine(figures_.FolderCount, figures_.FileCount);
        letEventsRun();
        visit.filesSinceRefresh = 0;
    }
}

void FolderWalker::endVisit(Visit& visit) {
    if (visit.row != kNoRow)
        table_.completeRow(visit.row, roundToWhole(visit.bytes / 1024.0), visit.bytes, visit.alloc);
    showProgress();
}

void FolderWalker::showProgress() {
    if (++figures_.ProgressTick < kVisitsPerProgress)
        return;
    figures_.ProgressTick = 0;
    if (++figures_.ProgressStars > kMostStars)
        figures_.ProgressStars = 0;
    host_.showProgress(figures_.ProgressStars);
    host_.showCountLine(figures_.FolderCount, figures_.FileCount);
    letEventsRun();
    host_.sleepMs(kProgressSleepMs);
}
