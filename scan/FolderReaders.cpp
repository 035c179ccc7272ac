#include "scan/FolderReaders.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#include "platform/OpenFileLimit.h"
#include "platform/WalkThreads.h"

namespace {

// Descriptors a reader leaves to the rest of the program in its table.
constexpr long kDescriptorsLeft = 64;
constexpr std::size_t kFewestHandles = 8;
// How long an idle reader waits before it looks for work again, should a
// wake-up have gone astray.
constexpr auto kIdleLook = std::chrono::microseconds(200);
// Folders and entries the readers hold ahead of the walk before they wait
// for it (some 100 MB), and how much further the reader it follows and
// those helping that one go; while the walk waits, none waits. Lower
// bounds cost more in waiting than they spare: ahead of a walk that keeps
// up, little is held anyway.
constexpr std::size_t kMostReadAhead = std::size_t{1} << 20;
constexpr std::size_t kFavouredAhead = 2;
constexpr std::size_t kNearAhead = 4;
constexpr auto kHoldBackLook = std::chrono::microseconds(100);
// A listing with this many entries to ask the status of shares them out,
// in parts of so many.
constexpr std::size_t kSharedStatusesFrom = 2048;
constexpr std::size_t kStatusesPerPart = 512;
// Looks at a folder's flag before the walk sleeps on the readers.
constexpr int kSpinsBeforeSleep = 200;

}  // namespace

void freeReadouts(FolderReadout* folder) {
    std::vector<FolderReadout*> left{folder};
    while (!left.empty()) {
        FolderReadout* next = left.back();
        left.pop_back();
        if (!next)
            continue;
        for (std::size_t i = 0; i < next->entryCount(); ++i)
            if (next->entry(i).kind == ReadEntry::Kind::Folder)
                left.push_back(next->entry(i).child);
        delete next;
    }
}

FolderReaders::FolderReaders(int threads, platform::FolderHandle root, FolderReadout& first, const WalkRequest& request,
                             std::uint64_t cluster)
    : root_(root), request_(request), cluster_(cluster) {
    first.known.identified = platform::identifyFolder(root, first.known.identity);
    if (first.known.identified)
        scannedDevice_ = first.known.identity.device;
    threads = std::max(1, threads);
    long limit = platform::openFileLimit();
    if (limit <= 0)
        limit = 1024;
    handlesPerReader_ = static_cast<std::size_t>(std::max(limit - kDescriptorsLeft, 0L));
    for (int i = 0; i < threads; ++i) {
        readers_.push_back(std::make_unique<Reader>());
        readers_.back()->index = i;
    }
    // Readers wait for the count of threads that really started: a thread
    // the system refuses leaves fewer.
    std::size_t started = 0;
    {
        std::unique_lock hold(idleLock_);
        for (; started < readers_.size(); ++started) {
            try {
                Reader* reader = readers_[started].get();
                const bool isFirst = started == 0;
                reader->thread =
                    std::thread([this, reader, isFirst, &first] { run(*reader, isFirst ? &first : nullptr); });
            } catch (const std::system_error&) {
                if (started == 0)
                    throw;
                break;
            }
        }
        readers_.resize(started);
        go_ = true;
    }
    idleWake_.notify_all();
}

FolderReaders::~FolderReaders() {
    stop();
}

void FolderReaders::stop() {
    if (stopped_)
        return;
    stopping_ = true;
    { std::lock_guard hold(idleLock_); }
    idleWake_.notify_all();
    for (const auto& reader : readers_)
        if (reader->thread.joinable())
            reader->thread.join();
    stopped_ = true;
}

void FolderReaders::waitUntilRead(const FolderReadout& folder) {
    for (int spin = 0; spin < kSpinsBeforeSleep; ++spin)
        if (folder.read.load())
            return;
    // While the walk waits, no reader is held back; held back later, they
    // help the reader the walk waited for.
    int reader = folder.reader.load();
    if (reader < 0)
        reader = holderOf(folder);
    if (reader >= 0)
        favoured_ = reader;
    walkWaits_ = true;
    while (!folder.read.load()) {
        if (outOfMemory_.load())
            break;
        const std::uint32_t seen = readCount_.load();
        if (folder.read.load() || outOfMemory_.load())
            break;
        readCount_.wait(seen);
    }
    walkWaits_ = false;
    if (!folder.read.load())
        throw std::bad_alloc();
}

void FolderReaders::run(Reader& self, FolderReadout* first) {
    platform::nameReaderThread();
    const bool ownTable = platform::takeOwnDescriptorTable();
    {
        std::unique_lock hold(idleLock_);
        idleWake_.wait(hold, [this] { return go_; });
    }
    // Readers that share the process's table share its limit too.
    self.handleBudget =
        std::max(kFewestHandles, ownTable ? handlesPerReader_ : handlesPerReader_ / (readers_.size() + 1));
    try {
        if (first) {
            first->reader.store(self.index);
            readFolder(self, *first, platform::duplicateFolder(root_), false);
        }
        while (!stopping_.load()) {
            if (readNext(self) || helpWithStatuses(self) || takeWork(self))
                continue;
            if (!waitForWork())
                break;
        }
    } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
        stopping_ = true;
        readCount_.fetch_add(1);
        readCount_.notify_all();
    }
    closeLevels(self);
}

// The reader that reads `folder` next, none taken yet: the one with its
// parent's subfolders from it on. kNoReader when it cannot be told.
int FolderReaders::holderOf(const FolderReadout& folder) {
    for (const auto& reader : readers_) {
        std::lock_guard hold(reader->lock);
        for (const Level& level : reader->levels)
            if (level.folder == folder.parent && level.next < level.end && level.subfolders[level.next] == &folder)
                return reader->index;
    }
    return kNoReader;
}

// Reads the next subfolder of the innermost level, or leaves a level that
// has none left. False when the reader has nothing of its own to read.
bool FolderReaders::readNext(Reader& self) {
    std::unique_lock hold(self.lock);
    if (self.levels.empty())
        return false;
    Level& top = self.levels.back();
    if (top.next >= top.end) {
        platform::FolderHandle handle = top.handle;
        self.levels.pop_back();
        hold.unlock();
        if (handle.isOpen()) {
            platform::closeFolder(handle);
            --self.openHandles;
        }
        return true;
    }
    if (const Ahead ahead = aheadOf(self, top.nearTheWalk); ahead != Ahead::Free) {
        const bool helping = top.nearTheWalk;
        hold.unlock();
        // Rather than read further ahead, read what the walk needs soon,
        // one such share at a time. While the walk waits, a reader that
        // cannot help goes on: it may hold what the walk waits for.
        if (!helping && helpTheFollowedReader(self))
            return true;
        if (ahead == Ahead::HeldBack) {
            std::this_thread::sleep_for(kHoldBackLook);
            return true;
        }
        hold.lock();
        if (top.next >= top.end)
            return true;  // another reader took the rest meanwhile
    }
    FolderReadout* child = top.subfolders[top.next++];
    const std::size_t topIndex = self.levels.size() - 1;
    hold.unlock();
    child->reader.store(self.index);
    // Only this reader adds or drops levels: the reference holds.
    Level& level = self.levels[topIndex];
    readFolder(self, *child, openChild(self, level, *child), level.nearTheWalk);
    return true;
}

// Takes the upper half of the subfolders another reader has yet to read
// at its outermost level with any left (on its innermost level, where it
// goes on at once, half rounded down). False when there is none to take.
bool FolderReaders::takeWork(Reader& self) {
    const std::size_t count = readers_.size();
    for (std::size_t step = 1; step < count; ++step)
        if (takeFrom(self, *readers_[(static_cast<std::size_t>(self.index) + step) % count], false))
            return true;
    return false;
}

// Held back, a reader takes work the reader the walk follows comes to soon.
bool FolderReaders::helpTheFollowedReader(Reader& self) {
    const int followed = favoured_.load();
    if (followed < 0 || followed == self.index || static_cast<std::size_t>(followed) >= readers_.size())
        return false;
    return takeFrom(self, *readers_[static_cast<std::size_t>(followed)], true);
}

bool FolderReaders::takeFrom(Reader& self, Reader& victim, bool nearTheWalk) {
    std::unique_lock hold(victim.lock);
    const std::size_t levels = victim.levels.size();
    // Near the walk is only the level the followed reader goes through now.
    const std::size_t first = nearTheWalk && levels > 0 ? levels - 1 : 0;
    for (std::size_t i = first; i < levels; ++i) {
        Level& level = victim.levels[i];
        const std::size_t left = level.end - level.next;
        const std::size_t taken = i + 1 == levels ? left / 2 : (left + 1) / 2;
        if (taken == 0)
            continue;
        Level mine;
        mine.folder = level.folder;
        mine.subfolders.assign(level.subfolders.begin() + static_cast<std::ptrdiff_t>(level.end - taken),
                               level.subfolders.begin() + static_cast<std::ptrdiff_t>(level.end));
        mine.end = taken;
        mine.nearTheWalk = nearTheWalk;
        level.end -= taken;
        hold.unlock();
        // Its subfolders are unread, so it and the folders above it are
        // not freed while the path is made.
        if (self.openHandles >= self.handleBudget)
            makeRoom(self);
        mine.handle = openByPath(self, *mine.folder);
        self.openHandles += mine.handle.isOpen();
        std::lock_guard own(self.lock);
        self.levels.push_back(std::move(mine));
        return true;
    }
    return false;
}

// False when every reader is idle (the tree is read) or the readers stop.
bool FolderReaders::waitForWork() {
    std::unique_lock hold(idleLock_);
    if (finished_ || stopping_.load())
        return false;
    if (++idleReaders_ == readers_.size()) {
        finished_ = true;
        idleWake_.notify_all();
        return false;
    }
    ++idleHint_;
    idleWake_.wait_for(hold, kIdleLook);
    --idleHint_;
    --idleReaders_;
    return !finished_ && !stopping_.load();
}

// Reads `folder`, opened as `handle`: whether it is read, and its entries.
// Its subfolders become a level of this reader.
void FolderReaders::readFolder(Reader& self, FolderReadout& folder, platform::FolderHandle handle, bool nearTheWalk) {
    if (!handle.isOpen()) {
        folder.outOfDescriptors = handle.outOfDescriptors;
        markRead(folder);
        return;
    }
    folder.known.identified = platform::identifyFolder(handle, folder.known.identity);
    folder.reading = readingOfFolder(handle, folder.known, folder.parent ? &folder.parent->known : nullptr,
                                     request_.options.oneFileSystem, scannedDevice_);
    std::vector<FolderReadout*> subfolders;
    if (folder.reading == FolderReading::Read)
        listEntries(self, folder, handle, subfolders);
    if (subfolders.empty()) {
        platform::closeFolder(handle);
        markRead(folder);
        return;
    }
    Level level;
    level.folder = &folder;
    level.handle = handle;
    level.nearTheWalk = nearTheWalk;
    level.end = subfolders.size();
    level.subfolders = std::move(subfolders);
    {
        std::lock_guard hold(self.lock);
        self.levels.push_back(std::move(level));
    }
    ++self.openHandles;
    markRead(folder);
    if (idleHint_.load() > 0)
        idleWake_.notify_one();
}

// Lists the folder first and asks its entries' status after: a long
// listing's are shared with idle readers.
void FolderReaders::listEntries(Reader& self, FolderReadout& folder, platform::FolderHandle handle,
                                std::vector<FolderReadout*>& subfolders) {
    platform::ListingPlace place;
    self.buffer.restart();
    std::vector<Listed>& listed = self.listed;
    listed.clear();
    Listed next;
    std::size_t statuses = 0;
    while (platform::nextName(handle, place, self.buffer, next.entry, next.kind)) {
        std::string& names = folder.listingToFill().names;
        next.nameStart = static_cast<std::uint32_t>(names.size());
        next.nameLength = static_cast<std::uint16_t>(next.entry.name.size());
        names.append(next.entry.name);
        names.push_back('\0');
        statuses += next.kind != platform::ListedKind::Folder;
        listed.push_back(next);
    }
    if (listed.empty())
        return;
    const std::string& names = folder.listing->names;
    StatusShare share{folder, names, listed};
    if (statuses >= kSharedStatusesFrom && readers_.size() > 1)
        askStatusesShared(share, handle);
    else
        askStatuses(share, handle, 0, listed.size());
    folder.listing->entries.reserve(listed.size());
    for (Listed& entry : listed) {
        entry.entry.name = std::string_view(names).substr(entry.nameStart, entry.nameLength);
        addEntry(folder, entry, subfolders);
    }
}

void FolderReaders::askStatuses(StatusShare& share, platform::FolderHandle handle, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        Listed& entry = share.listed[i];
        if (entry.kind != platform::ListedKind::Folder)
            platform::askStatus(handle, share.names.data() + entry.nameStart, entry.kind, entry.entry);
    }
}

// Asks the statuses part by part, and lets idle readers take parts too.
void FolderReaders::askStatusesShared(StatusShare& share, platform::FolderHandle handle) {
    share.parts = (share.listed.size() + kStatusesPerPart - 1) / kStatusesPerPart;
    {
        std::lock_guard hold(sharesLock_);
        shares_.push_back(&share);
    }
    idleWake_.notify_all();
    askStatusParts(share, handle);
    {
        std::lock_guard hold(sharesLock_);
        shares_.erase(std::find(shares_.begin(), shares_.end(), &share));
    }
    while (share.partsDone.load() < share.parts || share.helpers.load() > 0)
        std::this_thread::yield();
}

void FolderReaders::askStatusParts(StatusShare& share, platform::FolderHandle handle) {
    for (;;) {
        const std::size_t part = share.nextPart.fetch_add(1);
        if (part >= share.parts)
            return;
        askStatuses(share, handle, part * kStatusesPerPart,
                    std::min(share.listed.size(), (part + 1) * kStatusesPerPart));
        share.partsDone.fetch_add(1);
    }
}

// Takes parts of another reader's long listing, through a descriptor of
// its folder in this reader's table. False when there is none to take.
bool FolderReaders::helpWithStatuses(Reader& self) {
    StatusShare* share = nullptr;
    {
        std::lock_guard hold(sharesLock_);
        for (StatusShare* listed : shares_) {
            if (listed->nextPart.load() < listed->parts) {
                share = listed;
                ++share->helpers;
                break;
            }
        }
    }
    if (!share)
        return false;
    // Left however this ends (memory may run out on the way): its owner
    // waits for every helper to be gone.
    struct Leaving {
        StatusShare& share;
        platform::FolderHandle handle;
        ~Leaving() {
            platform::closeFolder(handle);
            --share.helpers;  // the last this reader does with it: it may end at once
        }
    } leaving{*share, {}};
    leaving.handle = openByPath(self, share->folder);
    const bool helped = leaving.handle.isOpen();
    if (helped)
        askStatusParts(*share, leaving.handle);
    return helped;
}

void FolderReaders::addEntry(FolderReadout& folder, const Listed& listed, std::vector<FolderReadout*>& subfolders) {
    const platform::FolderEntry& entry = listed.entry;
    ReadListing& listing = *folder.listing;
    ReadEntry read;
    read.nameStart = listed.nameStart;
    read.nameLength = listed.nameLength;
    const bool excluded = !request_.options.excludedNames.empty() && request_.options.excludes(entry.name.data());
    if (excluded) {
        read.kind = entry.isFolder ? ReadEntry::Kind::SkippedFolder : ReadEntry::Kind::Skipped;
        listing.entries.push_back(read);
        return;
    }
    if (!entry.isFolder && request_.isOwnOutput(entry.device, entry.inode)) {
        read.kind = ReadEntry::Kind::Skipped;
        listing.entries.push_back(read);
        return;
    }
    if (entry.isFolder) {
        auto child = std::make_unique<FolderReadout>();
        child->parent = &folder;
        child->nameStart = listed.nameStart;
        child->nameLength = listed.nameLength;
        read.kind = ReadEntry::Kind::Folder;
        read.child = child.get();
        subfolders.reserve(subfolders.size() + 1);
        listing.entries.push_back(read);
        subfolders.push_back(child.release());
        return;
    }
    read.figures.bytes = entry.size;
    read.figures.alloc = request_.options.allocationOf(entry.size, entry.blocks, cluster_);
    read.figures.inode = entry.inode;
    read.kind = ReadEntry::Kind::File;
    // A file on another volume than its folder's (one mounted over a name)
    // keeps its whole key.
    const bool linked = request_.options.countsLinksOnce() && entry.links > 1;
    if (linked || entry.device != folder.known.identity.device) {
        read.kind = linked ? ReadEntry::Kind::LinkedFile : ReadEntry::Kind::ElsewhereFile;
        listing.linkedKeys.push_back(FileKey{entry.device, entry.inode});
    }
    listing.entries.push_back(read);
}

// Opens `child` in `level`, the innermost one; a level that gave its
// descriptor back opens its folder again first. When descriptors run short,
// the outer levels give theirs back; as a last resort the level gives back
// its own and the child is opened by its path.
platform::FolderHandle FolderReaders::openChild(Reader& self, Level& level, FolderReadout& child) {
    if (!level.handle.isOpen()) {
        if (self.openHandles >= self.handleBudget)
            makeRoom(self);
        level.handle = openByPath(self, *level.folder);
        if (!level.handle.isOpen())
            return level.handle;
        ++self.openHandles;
    }
    if (self.openHandles >= self.handleBudget)
        makeRoom(self);
    platform::FolderHandle handle = platform::openSubfolder(level.handle, child.name());
    if (handle.outOfDescriptors) {
        makeRoom(self);
        handle = platform::openSubfolder(level.handle, child.name());
    }
    if (handle.outOfDescriptors) {
        platform::closeFolder(level.handle);
        --self.openHandles;
        handle = openByPath(self, child);
    }
    // One that cannot be read still tells its own blocks through its parent.
    if (!handle.isOpen() && !handle.outOfDescriptors && request_.options.allocationFigure == AllocationFigure::Blocks)
        child.known.identity.blocks = platform::unopenedFolderBlocks(level.handle, child.name(), {}, false);
    return handle;
}

// Opens `folder` by its path below the walk's first folder, when it is
// still the folder read (a folder not read yet is taken as it is).
platform::FolderHandle FolderReaders::openByPath(Reader& self, const FolderReadout& folder) {
    std::vector<const FolderReadout*> chain;
    for (const FolderReadout* at = &folder; at->parent; at = at->parent)
        chain.push_back(at);
    std::string relative;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        if (!relative.empty())
            relative.push_back('/');
        relative += (*at)->name();
    }
    platform::FolderHandle handle = platform::openFolderBelow(root_, relative);
    if (handle.outOfDescriptors) {
        makeRoom(self);
        handle = platform::openFolderBelow(root_, relative);
    }
    platform::FolderIdentity found;
    if (handle.isOpen() && folder.known.identified &&
        (!platform::identifyFolder(handle, found) || found.device != folder.known.identity.device ||
         found.inode != folder.known.identity.inode))
        platform::closeFolder(handle);
    return handle;
}

// Every level but the innermost gives its descriptor back.
void FolderReaders::makeRoom(Reader& self) {
    for (std::size_t i = 0; i + 1 < self.levels.size(); ++i) {
        if (!self.levels[i].handle.isOpen())
            continue;
        platform::closeFolder(self.levels[i].handle);
        --self.openHandles;
    }
}

// Far enough ahead, a reader waits for the walk to catch up: memory holds
// what is read until it is told. The reader the walk waited for last (most
// likely the one it follows) and those helping it wait only far further
// ahead. While the walk waits, none is held back.
FolderReaders::Ahead FolderReaders::aheadOf(const Reader& self, bool nearTheWalk) const {
    const std::size_t ahead = readAhead_.load();
    if (ahead <= kMostReadAhead || stopping_.load())
        return Ahead::Free;
    const bool far = nearTheWalk ? ahead > kMostReadAhead * kNearAhead
                                 : favoured_.load() != self.index || ahead > kMostReadAhead * kFavouredAhead;
    if (!far)
        return Ahead::Free;
    return walkWaits_.load() ? Ahead::FarWhileTheWalkWaits : Ahead::HeldBack;
}

// The last the reader does with `folder`: the walk may free it at once.
void FolderReaders::markRead(FolderReadout& folder) {
    readAhead_.fetch_add(folder.entryCount() + 1);
    folder.read.store(true);
    readCount_.fetch_add(1);
    if (walkWaits_.load())
        readCount_.notify_all();
}

void FolderReaders::closeLevels(Reader& self) {
    std::lock_guard hold(self.lock);
    for (Level& level : self.levels)
        platform::closeFolder(level.handle);
    self.levels.clear();
    self.openHandles = 0;
}
