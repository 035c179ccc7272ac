#pragma once
// The walk of a folder tree on disk with reader threads ahead of it
// (scan/FolderReaders.h): the threads list folders and ask files' status
// in parallel, and the walk itself, on the caller's thread, tells its
// listeners and asks its host exactly what the sequential walk
// (scan/FolderWalker.h) would, in the same order: the same entries, refresh
// points, depth-limit questions and abort checks. Once the run stops, the
// readers stop too and what they read beyond is dropped, never told.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/FolderListing.h"
#include "scan/LinkedFileSet.h"
#include "scan/WalkRequest.h"

class FolderReaders;
class ScanHost;
class WalkListener;
struct FolderReadout;
struct ReadEntry;
struct RunFigures;

class ReadAheadWalker {
public:
    ReadAheadWalker(ScanHost& host, RunFigures& figures, int threads);
    ~ReadAheadWalker();
    ReadAheadWalker(const ReadAheadWalker&) = delete;
    ReadAheadWalker& operator=(const ReadAheadWalker&) = delete;

    // As FolderWalker::walk.
    bool walk(platform::FolderHandle root, std::string_view path, const WalkRequest& request, std::int32_t cluster,
              WalkListener& sink);
    bool ranOutOfDescriptors() const { return ranOutOfDescriptors_; }

private:
    struct Level {
        FolderReadout* folder = nullptr;
        std::size_t next = 0;        // its next entry to tell
        std::size_t nextLinked = 0;  // its next key of a file with several names
        std::int32_t filesSinceRefresh = 0;
    };

    bool walkAlone(platform::FolderHandle root, std::string_view path, const WalkRequest& request, std::int32_t cluster,
                   WalkListener& sink);
    void tellTree(FolderReadout& first, std::string_view path);
    void tellEntry(Level& level, const ReadEntry& entry);
    void enter(FolderReadout& folder);
    void drop(FolderReadout* folder);
    void stopReading();
    std::uint64_t ownAllocOf(const FolderReadout& folder) const;
    void endLevel();
    void freeUntold();

    ScanHost& host_;
    RunFigures& figures_;
    int threads_;
    WalkListener* sink_ = nullptr;
    LinkedFileSet linkedFiles_;
    WalkOptions options_;
    bool ranOutOfDescriptors_ = false;
    std::int32_t filesSinceClockCheck_ = 0;
    FolderReaders* readers_ = nullptr;     // of the walk under way
    std::vector<Level> levels_;            // the folders being told, outermost first
    std::vector<FolderReadout*> dropped_;  // not to be told: freed once the readers are stopped
};
