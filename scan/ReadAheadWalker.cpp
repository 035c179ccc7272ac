#include "scan/ReadAheadWalker.h"

#include <memory>
#include <optional>
#include <system_error>

#include "scan/FolderReaders.h"
#include "scan/FolderReadout.h"
#include "scan/FolderWalker.h"
#include "scan/RefreshPoints.h"
#include "scan/RunFigures.h"
#include "scan/ScanHost.h"
#include "scan/WalkListener.h"

ReadAheadWalker::ReadAheadWalker(ScanHost& host, RunFigures& figures, int threads)
    : host_(host), figures_(figures), threads_(threads) {}

ReadAheadWalker::~ReadAheadWalker() = default;

bool ReadAheadWalker::walk(platform::FolderHandle root, std::string_view path, const WalkRequest& request,
                           std::int32_t cluster, WalkListener& sink) {
    ranOutOfDescriptors_ = false;
    if (!host_.isRunning()) {
        platform::closeFolder(root);
        return false;
    }
    if (root.outOfDescriptors) {
        ranOutOfDescriptors_ = true;
        figures_.Running = false;
        return false;
    }
    sink_ = &sink;
    options_ = request.options;
    linkedFiles_.clear();
    filesSinceClockCheck_ = 0;

    auto first = std::make_unique<FolderReadout>();
    std::optional<FolderReaders> readers;
    try {
        readers.emplace(threads_, root, *first, request, cluster > 0 ? static_cast<std::uint64_t>(cluster) : 1);
    } catch (const std::system_error&) {
        return walkAlone(root, path, request, cluster, sink);  // no thread to be had
    }
    readers_ = &*readers;
    levels_.clear();
    levels_.reserve(64);
    FolderReadout* told = first.release();
    levels_.push_back(Level{told});  // owned by the levels from here on
    // Whatever ends the walk (memory running out while the first folder is
    // read too), the readers stop before anything they read is freed and
    // before the folder they read from is closed.
    struct Cleanup {
        ReadAheadWalker& walker;
        platform::FolderHandle& root;
        bool closesRoot = true;
        ~Cleanup() {
            walker.stopReading();
            walker.freeUntold();
            if (closesRoot)
                platform::closeFolder(root);
        }
    } cleanup{*this, root};
    readers->waitUntilRead(*told);
    if (told->outOfDescriptors) {
        // The readers found no descriptor for the first folder: the walk
        // alone needs fewer, and nothing is told yet.
        stopReading();
        freeUntold();
        cleanup.closesRoot = false;  // the walk alone takes it
        return walkAlone(root, path, request, cluster, sink);
    }
    tellTree(*told, path);
    return true;
}

bool ReadAheadWalker::walkAlone(platform::FolderHandle root, std::string_view path, const WalkRequest& request,
                                std::int32_t cluster, WalkListener& sink) {
    FolderWalker alone(host_, figures_);
    const bool visited = alone.walk(root, path, request, cluster, sink);
    ranOutOfDescriptors_ = alone.ranOutOfDescriptors();
    return visited;
}

void ReadAheadWalker::tellTree(FolderReadout& first, std::string_view path) {
    // The first folder, not opened, is asked by its path as the walk alone asks.
    const std::uint64_t firstOwnAlloc = folderOwnAlloc(
        options_, first.reading, first.known, [&] { return platform::unopenedFolderBlocks({}, path, path, true); });
    sink_->folderBegins(path, first.reading, firstOwnAlloc, identityOf(first.known));
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (level.next == level.folder->entryCount()) {
            endLevel();
            continue;
        }
        // The entry counts as told only once the host has had its turn,
        // which may throw: whatever ends the walk frees what is untold.
        const ReadEntry& entry = level.folder->entry(level.next);
        refresh::entryMet(filesSinceClockCheck_, entry.isFolder(), host_);
        if (entry.kind == ReadEntry::Kind::Folder)
            levels_.reserve(levels_.size() + 1);  // entering it then takes no memory
        Level& current = levels_.back();
        ++current.next;
        tellEntry(current, entry);
    }
}

// `level` is the innermost one.
void ReadAheadWalker::tellEntry(Level& level, const ReadEntry& entry) {
    switch (entry.kind) {
        case ReadEntry::Kind::Skipped:
        case ReadEntry::Kind::SkippedFolder:
            return;
        case ReadEntry::Kind::LinkedFile:
        case ReadEntry::Kind::ElsewhereFile: {
            const FileKey& key = level.folder->linkedKey(level.nextLinked++);
            if (entry.kind == ReadEntry::Kind::LinkedFile && !linkedFiles_.insert(key.device, key.inode))
                sink_->laterLink(level.folder->nameOf(entry));
            else
                sink_->file(level.folder->nameOf(entry), entry.figures.bytes, entry.figures.alloc,
                            EntryIdentity{key.device, key.inode});
            refresh::fileCounted(level.filesSinceRefresh, host_, figures_);
            return;
        }
        case ReadEntry::Kind::File:
            // A plain file is on its folder's volume: its entry keeps only the inode.
            sink_->file(level.folder->nameOf(entry), entry.figures.bytes, entry.figures.alloc,
                        EntryIdentity{level.folder->known.identity.device, entry.figures.inode});
            refresh::fileCounted(level.filesSinceRefresh, host_, figures_);
            return;
        case ReadEntry::Kind::Folder:
            // A folder met after an abort request is not entered.
            if (host_.isRunning() && !ranOutOfDescriptors_)
                enter(*entry.child);
            else
                drop(entry.child);
            return;
    }
}

void ReadAheadWalker::enter(FolderReadout& folder) {
    levels_.push_back(Level{&folder});  // owned by the levels from here on
    readers_->waitUntilRead(folder);
    if (folder.outOfDescriptors) {
        ranOutOfDescriptors_ = true;
        figures_.Running = false;
        levels_.pop_back();
        drop(&folder);
        return;
    }
    sink_->folderBegins(folder.name(), folder.reading, ownAllocOf(folder), identityOf(folder.known));
}

// What was read of `folder` and below is not told. The readers stop first:
// one may still be reading below it.
void ReadAheadWalker::drop(FolderReadout* folder) {
    stopReading();
    freeReadouts(folder);
}

void ReadAheadWalker::stopReading() {
    if (readers_)
        readers_->stop();
}

// A folder not opened had its blocks asked by its reader, through its parent.
std::uint64_t ReadAheadWalker::ownAllocOf(const FolderReadout& folder) const {
    return folderOwnAlloc(options_, folder.reading, folder.known, [&] { return folder.known.identity.blocks; });
}

void ReadAheadWalker::endLevel() {
    sink_->folderEnds();
    refresh::folderFinished(figures_, host_);
    FolderReadout* done = levels_.back().folder;
    levels_.pop_back();
    readers_->told(done->entryCount());
    delete done;  // its subfolders are freed already, each as it ended
}

// After the readers stopped: the folders a walk cut short (by an exception)
// left untold.
void ReadAheadWalker::freeUntold() {
    readers_ = nullptr;
    while (!levels_.empty()) {
        Level& level = levels_.back();
        for (std::size_t i = level.next; i < level.folder->entryCount(); ++i)
            if (level.folder->entry(i).kind == ReadEntry::Kind::Folder)
                freeReadouts(level.folder->entry(i).child);
        delete level.folder;
        levels_.pop_back();
    }
}
