#include "scan/FolderWalker.h"

#include <cstring>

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

bool FolderWalker::scanFolder(std::string_view path, std::int32_t depth, const WalkRequest& request,
                              std::int32_t cluster, double& bytes, double& alloc) {
    if (!host_.isRunning())
        return false;
    beginWalk(path, request, cluster);
    platform::FolderHandle root = platform::openFolder(path);
    descriptorsWereShort_ = root.outOfDescriptors;
    if (root.outOfDescriptors && reserve_.release())
        root = platform::openFolder(path);
    return walkFrom(root, depth, bytes, alloc);
}

bool FolderWalker::scanFolder(platform::FolderHandle root, std::string_view path, std::int32_t depth,
                              const WalkRequest& request, std::int32_t cluster, double& bytes, double& alloc) {
    if (!host_.isRunning()) {
        platform::closeFolder(root);
        return false;
    }
    beginWalk(path, request, cluster);
    descriptorsWereShort_ = root.outOfDescriptors;
    return walkFrom(root, depth, bytes, alloc);
}

void FolderWalker::beginWalk(std::string_view path, const WalkRequest& request, std::int32_t cluster) {
    request_ = request;
    cluster_ = cluster > 0 ? static_cast<std::uint64_t>(cluster) : 1;
    visits_.clear();
    names_.popTo({});
    path_.assign(path);
    ranOutOfDescriptors_ = false;
    descriptorsWereShort_ = false;
    reserve_.take();
}

bool FolderWalker::walkFrom(platform::FolderHandle root, std::int32_t depth, double& bytes, double& alloc) {
    if (root.outOfDescriptors) {
        runOutOfDescriptors();
        return false;
    }
    platform::FolderIdentity rootIdentity;
    if (request_.oneFileSystem && platform::identifyFolder(root, rootIdentity))
        scannedDevice_ = rootIdentity.device;
    beginVisit(root, depth, 0, 0);

    std::string_view name;
    for (;;) {
        const std::size_t top = visits_.size() - 1;
        if (names_.next(visits_[top].nextName, names_.top(), name)) {
            // A visit begun after an abort request does nothing at all.
            if (host_.isRunning() && !ranOutOfDescriptors_)
                enterSubfolder(name);
            else
                visits_[top].nextName = names_.top();
            continue;
        }
        Visit& visit = visits_[top];
        endVisit(visit);
        const Visit done = visit;
        visits_.pop_back();
        names_.popTo(done.namesStart);
        path_.resize(done.parentPathLength);
        platform::FolderHandle finished = done.folder;
        // Its parent is reopened through it only when it still has folders to enter.
        if (!visits_.empty() && visits_.back().suspended && hasNamesLeft(visits_.size() - 1))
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

// Opens the subfolder `name` of the innermost visit, reopening that visit
// first when it gave its descriptor back, and begins its visit.
void FolderWalker::enterSubfolder(std::string_view name) {
    if (visits_.back().suspended) {
        platform::FolderHandle noChild;
        resumeTopVisit(noChild);
        if (!visits_.back().folder.isOpen())
            return;
    }
    const std::size_t parentPathLength = path_.size();
    platform::appendPathPart(path_, name);
    const std::size_t nameStart = path_.size() - name.size();
    platform::FolderHandle child = openChild(name);
    if (child.outOfDescriptors) {
        path_.resize(parentPathLength);
        runOutOfDescriptors();
        return;
    }
    // A folder of another volume is visited as one that cannot be read.
    if (request_.oneFileSystem && child.isOpen() && !isOnScannedVolume(child))
        platform::closeFolder(child);
    beginVisit(child, visits_.back().depth + 1, parentPathLength, nameStart);
}

bool FolderWalker::isOnScannedVolume(platform::FolderHandle folder) const {
    platform::FolderIdentity identity;
    return !platform::identifyFolder(folder, identity) || identity.device == scannedDevice_;
}

// True when the visit at `index` has subfolders left to enter: its names end
// where those of the visit below it begin.
bool FolderWalker::hasNamesLeft(std::size_t index) const {
    const NameStack::Mark end = index + 1 < visits_.size() ? visits_[index + 1].namesStart : names_.top();
    return !(visits_[index].nextName == end);
}

// Opens a subfolder of the innermost visit. When descriptors run out, the
// outer visits give theirs back, then the reserve; as a last resort the
// innermost visit gives back its own and the subfolder is opened by its path.
platform::FolderHandle FolderWalker::openChild(std::string_view name) {
    platform::FolderHandle child = openMakingRoom([&] { return platform::openSubfolder(visits_.back().folder, name); });
    if (!child.outOfDescriptors || !visits_.back().folder.isOpen())
        return child;
    suspendVisit(visits_.size() - 1);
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

// The visit at `index` gives its descriptor back. It needs it again only to
// open the subfolders it has left; so that it is known again then, its
// identity is taken now. A visit that cannot be told enters none of them.
void FolderWalker::suspendVisit(std::size_t index) {
    Visit& visit = visits_[index];
    if (hasNamesLeft(index) && !platform::identifyFolder(visit.folder, visit.identity))
        visit.nextName = index + 1 < visits_.size() ? visits_[index + 1].namesStart : names_.top();
    platform::closeFolder(visit.folder);
    visit.suspended = true;
}

// True when any descriptor was given back.
bool FolderWalker::suspendOuterVisits() {
    bool any = false;
    for (std::size_t i = 0; i + 1 < visits_.size(); ++i) {
        if (visits_[i].suspended || !visits_[i].folder.isOpen())
            continue;
        suspendVisit(i);
        any = true;
    }
    return any;
}

// Reopens the innermost visit; path_ is its path now. `child`, a finished
// subfolder of it, may be closed here to make room. A visit that is another
// folder by now enters none of the subfolders it has left.
void FolderWalker::resumeTopVisit(platform::FolderHandle& child) {
    const std::size_t top = visits_.size() - 1;
    const platform::FolderIdentity identity = visits_[top].identity;
    platform::FolderHandle folder = platform::reopenFolder(child, path_, identity);
    if (folder.outOfDescriptors) {
        platform::closeFolder(child);
        folder = openMakingRoom([&] { return platform::reopenFolder(child, path_, identity); });
    }
    // Without a descriptor its other subfolders cannot be entered: the run
    // cannot be complete.
    if (folder.outOfDescriptors)
        runOutOfDescriptors();
    else if (!folder.isOpen())
        visits_[top].nextName = names_.top();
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

// The visit reads its whole listing at once: it counts its files and keeps
// only the names of its subfolders, so an open level costs a few bytes more
// than its own row, however full its folder.
void FolderWalker::beginVisit(platform::FolderHandle folder, std::int32_t depth, std::size_t parentPathLength,
                              std::size_t nameStart) {
    figures_.FolderCount += 1;
    Visit visit;
    visit.folder = folder;
    visit.parentPathLength = parentPathLength;
    visit.nameStart = nameStart;
    visit.depth = depth;
    visit.namesStart = visit.nextName = names_.top();
    visits_.push_back(visit);
    if (request_.listsFolderAt(depth))
        visits_.back().row = table_.appendRow(pathOfTopVisit(), depth);
    readListing(visits_.back());
}

void FolderWalker::readListing(Visit& visit) {
    listing_.restart();
    platform::FolderEntry entry;
    std::int32_t filesSinceRefresh = 0;
    while (platform::nextEntry(visit.folder, listing_, entry)) {
        if (!entry.isFolder)
            countFile(visit, entry.size, filesSinceRefresh);
        else if (!isDotEntry(entry.name))
            names_.push(entry.name);
    }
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

void FolderWalker::countFile(Visit& visit, std::uint64_t size, std::int32_t& filesSinceRefresh) {
    const std::uint64_t rounded = (size + cluster_ - 1) / cluster_ * cluster_;
    visit.bytes += static_cast<double>(size);
    visit.alloc += static_cast<double>(rounded);
    visit.exactBytes += size;
    visit.exactAlloc += rounded;
    figures_.FileCount += 1;
    if (++filesSinceRefresh > kFilesPerRefresh) {
        host_.showCountLine(figures_.FolderCount, figures_.FileCount);
        letEventsRun();
        filesSinceRefresh = 0;
    }
}

// `visit` is the innermost one; its exact sums go to its parent here.
void FolderWalker::endVisit(Visit& visit) {
    if (visit.row != kNoRow)
        table_.completeRow(visit.row, roundToWhole(visit.bytes / 1024.0), visit.exactBytes, visit.exactAlloc);
    if (visits_.size() > 1) {
        Visit& parent = visits_[visits_.size() - 2];
        parent.exactBytes += visit.exactBytes;
        parent.exactAlloc += visit.exactAlloc;
    }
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

void FolderWalker::NameStack::push(std::string_view name) {
    const auto size = static_cast<std::uint32_t>(name.size() + 1);
    if (blocks_.empty())
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(kBlockSize), 0});
    if (blocks_[current_].used + size > kBlockSize) {
        if (++current_ == blocks_.size())
            blocks_.push_back({std::make_unique_for_overwrite<char[]>(kBlockSize), 0});
        blocks_[current_].used = 0;
    }
    Block& block = blocks_[current_];
    std::memcpy(block.bytes.get() + block.used, name.data(), name.size());
    block.bytes[block.used + size - 1] = '\0';
    block.used += size;
}

bool FolderWalker::NameStack::next(Mark& at, Mark end, std::string_view& name) const {
    if (at == end)
        return false;
    if (at.offset >= blocks_[at.block].used) {  // the next name did not fit in that block
        ++at.block;
        at.offset = 0;
        if (at == end)
            return false;
    }
    const char* start = blocks_[at.block].bytes.get() + at.offset;
    name = std::string_view(start, std::strlen(start));
    at.offset += static_cast<std::uint32_t>(name.size() + 1);
    return true;
}

void FolderWalker::NameStack::popTo(Mark mark) {
    if (blocks_.empty())
        return;
    current_ = mark.block;
    blocks_[current_].used = mark.offset;
    // One block beyond is kept for the next push; the rest goes back.
    if (blocks_.size() > current_ + 2)
        blocks_.resize(current_ + 2);
}
