#include "scan/FolderWalker.h"

#include "platform/PathJoin.h"
#include "scan/RefreshPoints.h"
#include "scan/RunFigures.h"
#include "scan/ScanHost.h"

FolderWalker::FolderWalker(ScanHost& host, RunFigures& figures) : host_(host), figures_(figures) {}

FolderWalker::~FolderWalker() {
    for (Visit& visit : visits_)
        platform::closeFolder(visit.folder);
}

bool FolderWalker::walk(platform::FolderHandle root, std::string_view path, const WalkRequest& request,
                        std::int32_t cluster, WalkListener& sink) {
    if (!host_.isRunning()) {
        platform::closeFolder(root);
        return false;
    }
    beginWalk(path, request, cluster, sink);
    return walkFrom(root);
}

void FolderWalker::beginWalk(std::string_view path, const WalkRequest& request, std::int32_t cluster,
                             WalkListener& sink) {
    request_ = request;
    sink_ = &sink;
    cluster_ = cluster > 0 ? static_cast<std::uint64_t>(cluster) : 1;
    visits_.clear();
    for (KeptListing& kept : listings_)
        kept.visit = kNoVisit;
    path_.assign(path);
    ranOutOfDescriptors_ = false;
    linkedFiles_.clear();
    filesSinceClockCheck_ = 0;
}

bool FolderWalker::walkFrom(platform::FolderHandle root) {
    if (root.outOfDescriptors) {
        runOutOfDescriptors();
        return false;
    }
    platform::FolderIdentity rootIdentity;
    if (request_.options.oneFileSystem && platform::identifyFolder(root, rootIdentity))
        scannedDevice_ = rootIdentity.device;
    beginVisit(root, 0, 0);

    platform::FolderEntry entry;
    for (;;) {
        const std::size_t top = visits_.size() - 1;
        Visit& visit = visits_[top];
        if (platform::nextEntry(visit.folder, visit.place, bufferOf(top), entry)) {
            refresh::entryMet(filesSinceClockCheck_, entry.isFolder, host_);
            if (!request_.options.excludedNames.empty() && request_.options.excludes(entry.name.data()))
                continue;
            if (!entry.isFolder)
                countFile(visit, entry);
            // A visit begun after an abort request does nothing at all.
            else if (host_.isRunning() && !ranOutOfDescriptors_)
                enterSubfolder(entry.name);
            continue;
        }
        endVisit();
        const Visit done = visit;
        visits_.pop_back();
        if (listings_[top % kListingsKept].visit == top)
            listings_[top % kListingsKept].visit = kNoVisit;
        path_.resize(done.parentPathLength);
        platform::FolderHandle finished = done.folder;
        // Its parent is reopened through it only when its listing goes on.
        if (!visits_.empty() && visits_.back().suspended && !visits_.back().place.ended)
            resumeTopVisit(finished);
        platform::closeFolder(finished);
        if (visits_.empty())
            return true;
    }
}

// Opens the subfolder `name` of the innermost visit and begins its visit.
void FolderWalker::enterSubfolder(std::string_view name) {
    const std::size_t parentPathLength = path_.size();
    platform::appendPathPart(path_, name);
    const std::size_t nameStart = path_.size() - name.size();
    platform::FolderHandle child = openChild(name);
    if (child.outOfDescriptors) {
        path_.resize(parentPathLength);
        runOutOfDescriptors();
        return;
    }
    beginVisit(child, parentPathLength, nameStart);
}

// The buffer of the visit at `index`, the innermost one. A visit keeps its
// buffer until the visit kListingsKept levels below it takes it; it then
// reads again from its place what it had read ahead and not yet taken.
platform::ListingBuffer& FolderWalker::bufferOf(std::size_t index) {
    KeptListing& kept = listings_[index % kListingsKept];
    if (kept.visit == index)
        return kept.buffer;
    if (kept.visit < index && kept.buffer.hasUnread())
        visits_[kept.visit].place.readAgain();
    kept.buffer.restart();
    kept.visit = index;
    return kept.buffer;
}

// Takes the identity of the visit that begins and says whether to read its
// folder (scan/FolderRules.h).
FolderReading FolderWalker::readingOf(Visit& visit) {
    visit.known.identified = platform::identifyFolder(visit.folder, visit.known.identity);
    const KnownFolder* parent = visits_.size() > 1 ? &visits_[visits_.size() - 2].known : nullptr;
    return readingOfFolder(visit.folder, visit.known, parent, request_.options.oneFileSystem, scannedDevice_);
}

// Opens a subfolder of the innermost visit. When descriptors run out, the
// outer visits give theirs back; as a last resort the innermost visit gives
// back its own and the subfolder is opened by its path.
platform::FolderHandle FolderWalker::openChild(std::string_view name) {
    platform::FolderHandle child = openMakingRoom([&] { return platform::openSubfolder(visits_.back().folder, name); });
    if (!child.outOfDescriptors || !visits_.back().folder.isOpen())
        return child;
    suspendVisit(visits_.size() - 1);
    return openOutsideReserve([&] { return platform::openSubfolderByPath(path_); });
}

// Opens with `open`; when it fails for want of descriptors, the outer visits
// give theirs back and it tries again.
template <class Open>
platform::FolderHandle FolderWalker::openMakingRoom(Open open) {
    platform::FolderHandle folder = openOutsideReserve(open);
    if (folder.outOfDescriptors && suspendOuterVisits())
        folder = openOutsideReserve(open);
    return folder;
}

// The host holds back what its events need first: a place the rest of the
// program gave back since (a thread of the toolkit's that ended) goes to
// them, not to the walk.
template <class Open>
platform::FolderHandle FolderWalker::openOutsideReserve(Open open) {
    host_.holdDescriptorsForEvents();
    return open();
}

// The visit at `index` gives its descriptor back; its listing goes on from
// its place once it is opened again. A visit that could not be told when it
// began would not be known again: its listing ends with what it read.
void FolderWalker::suspendVisit(std::size_t index) {
    Visit& visit = visits_[index];
    const KeptListing& kept = listings_[index % kListingsKept];
    if (!visit.known.identified)
        visit.place.ended = true;
    else if (!visit.place.seekFirst && !(kept.visit == index && kept.buffer.hasUnread()))
        platform::findEnd(visit.folder, visit.place, scratch_);  // one read now spares a reopening later
    platform::closeFolder(visit.folder);
    visit.suspended = true;
}

// True when any descriptor was given back. Down a chain of thousands of
// folders this takes long enough that events may fall due meanwhile.
bool FolderWalker::suspendOuterVisits() {
    bool any = false;
    for (std::size_t i = 0; i + 1 < visits_.size(); ++i) {
        if (visits_[i].suspended || !visits_[i].folder.isOpen())
            continue;
        suspendVisit(i);
        any = true;
        refresh::entryMet(filesSinceClockCheck_, true, host_);  // a folder given back counts as one met
    }
    return any;
}

// Reopens the innermost visit; path_ is its path now. `child`, a finished
// subfolder of it, may be closed here to make room. Its listing goes on from
// its place; a visit that is another folder by now reads nothing more.
void FolderWalker::resumeTopVisit(platform::FolderHandle& child) {
    const std::size_t top = visits_.size() - 1;
    const platform::FolderIdentity identity = visits_[top].known.identity;
    platform::FolderHandle folder = openOutsideReserve([&] { return platform::reopenFolder(child, path_, identity); });
    if (folder.outOfDescriptors) {
        platform::closeFolder(child);
        folder = openMakingRoom([&] { return platform::reopenFolder(child, path_, identity); });
    }
    // Without a descriptor the rest of its listing cannot be read: the run
    // cannot be complete.
    if (folder.outOfDescriptors)
        runOutOfDescriptors();
    else if (!folder.isOpen())
        visits_[top].place.ended = true;
    else
        visits_[top].place.readAgain();
    visits_[top].folder = folder;
    visits_[top].suspended = false;
}

void FolderWalker::runOutOfDescriptors() {
    ranOutOfDescriptors_ = true;
    figures_.Running = false;
}

// A folder that is not to be read (see readingOf) is visited as one that
// cannot be read: a folder with nothing in it, with its row.
void FolderWalker::beginVisit(platform::FolderHandle folder, std::size_t parentPathLength, std::size_t nameStart) {
    Visit visit;
    visit.folder = folder;
    visit.parentPathLength = parentPathLength;
    visit.nameStart = nameStart;
    visits_.push_back(visit);
    Visit& begun = visits_.back();
    const FolderReading reading = begun.folder.isOpen() ? readingOf(begun) : FolderReading::Unreadable;
    if (reading != FolderReading::Read)
        platform::closeFolder(begun.folder);
    const std::string_view name = std::string_view(path_).substr(nameStart);
    sink_->folderBegins(name, reading, ownAllocOf(begun, reading, name), identityOf(begun.known));
}

// The space on disk of the innermost folder itself (scan/FolderRules.h); one
// that could not be opened is asked through its parent, the start folder by
// its path.
std::uint64_t FolderWalker::ownAllocOf(const Visit& visit, FolderReading reading, std::string_view name) const {
    return folderOwnAlloc(request_.options, reading, visit.known, [&] {
        const bool isStart = visits_.size() == 1;
        const platform::FolderHandle parent = isStart ? platform::FolderHandle{} : visits_[visits_.size() - 2].folder;
        return platform::unopenedFolderBlocks(parent, name, path_, isStart);
    });
}

// A later name of a file counted once is told as such; it still paces the
// refreshes. The walk's own output is not told.
void FolderWalker::countFile(Visit& visit, const platform::FolderEntry& entry) {
    if (request_.isOwnOutput(entry.device, entry.inode))
        return;
    if (request_.options.countsLinksOnce() && isLaterLink(entry))
        sink_->laterLink(entry.name);
    else
        sink_->file(entry.name, entry.size, request_.options.allocationOf(entry.size, entry.blocks, cluster_),
                    EntryIdentity{entry.device, entry.inode});
    refresh::fileCounted(visit.filesSinceRefresh, host_, figures_);
}

// Only files with more than one link are remembered: the first name met
// counts, every later one is known by its device and inode.
bool FolderWalker::isLaterLink(const platform::FolderEntry& entry) {
    return entry.links > 1 && !linkedFiles_.insert(entry.device, entry.inode);
}

// `visit` is the innermost one.
void FolderWalker::endVisit() {
    sink_->folderEnds();
    refresh::folderFinished(figures_, host_);
}
