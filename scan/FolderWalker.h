#pragma once
// The recursive walk of a folder tree on disk, told to its listeners as it
// goes (each file with its space on disk, allocation rounding or blocks; with
// blocks, each folder with its own),
// refresh points through its host. What the walk makes (rows, an export) is
// its listeners'.
//
// The recursion is kept on a stack of its own rather than the call stack, so a
// tree of any depth is walked without running out of stack. A subfolder is
// entered where its parent's listing meets it, in the order the file system
// lists. An open level keeps its descriptor and its place in its listing;
// only the innermost levels keep the entries they read ahead.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderListing.h"
#include "scan/FolderRules.h"
#include "scan/LinkedFileSet.h"
#include "scan/WalkListener.h"
#include "scan/WalkRequest.h"

class ScanHost;
struct RunFigures;

class FolderWalker {
public:
    // A walk that tells its listeners only.
    FolderWalker(ScanHost& host, RunFigures& figures);
    // Closes what a walk left open: one that memory ran out for ends here
    // with its visits still open.
    ~FolderWalker();
    FolderWalker(const FolderWalker&) = delete;
    FolderWalker& operator=(const FolderWalker&) = delete;

    // Tells `sink` of the folder at `path`, opened already as `root` (see
    // below), and everything below it as `request` asks. False when the run
    // was already aborted (nothing told) or no descriptor was left for it.
    bool walk(platform::FolderHandle root, std::string_view path, const WalkRequest& request, std::int32_t cluster,
              WalkListener& sink);

    // True when the last walk could not go on for want of open descriptors,
    // even after giving back every one it could. Such a walk ends like an
    // aborted run (it clears Running): a folder it could not open is not
    // counted as an empty one, and no figure of it passes for complete.
    bool ranOutOfDescriptors() const { return ranOutOfDescriptors_; }

private:
    static constexpr std::size_t kNoVisit = static_cast<std::size_t>(-1);
    // Listings with a buffer of their own: the innermost levels. A level
    // further out gives its buffer to the level this many below it and reads
    // its listing again from its place when the walk comes back to it, once
    // per level on a chain. 32 buffers of 32 KB: wide folders in any shallow
    // tree keep theirs, and a chain of any depth costs at most 1 MB of them.
    static constexpr std::size_t kListingsKept = 32;

    struct Visit {
        platform::FolderHandle folder;
        KnownFolder known;                 // taken when it begins
        platform::ListingPlace place;      // where its listing stands
        std::size_t parentPathLength = 0;  // path_ is cut back to this when done
        std::size_t nameStart = 0;         // where its own name begins in path_
        std::int32_t filesSinceRefresh = 0;
        bool suspended = false;  // gave its descriptor back; reopened when needed
    };

    // One listing buffer and the visit whose entries it holds.
    struct KeptListing {
        platform::ListingBuffer buffer;
        std::size_t visit = kNoVisit;
    };

    void beginWalk(std::string_view path, const WalkRequest& request, std::int32_t cluster, WalkListener& sink);
    bool walkFrom(platform::FolderHandle root);
    void beginVisit(platform::FolderHandle folder, std::size_t parentPathLength, std::size_t nameStart);
    FolderReading readingOf(Visit& visit);
    std::uint64_t ownAllocOf(const Visit& visit, FolderReading reading, std::string_view name) const;
    void enterSubfolder(std::string_view name);
    platform::ListingBuffer& bufferOf(std::size_t index);
    platform::FolderHandle openChild(std::string_view name);
    template <class Open>
    platform::FolderHandle openMakingRoom(Open open);
    template <class Open>
    platform::FolderHandle openOutsideReserve(Open open);
    void suspendVisit(std::size_t index);
    bool suspendOuterVisits();
    void resumeTopVisit(platform::FolderHandle& child);
    void runOutOfDescriptors();
    void countFile(Visit& visit, const platform::FolderEntry& entry);
    bool isLaterLink(const platform::FolderEntry& entry);
    void endVisit();

    ScanHost& host_;
    RunFigures& figures_;
    WalkRequest request_;           // of the walk under way
    WalkListener* sink_ = nullptr;  // told of the walk under way
    std::uint64_t cluster_ = 1;
    std::string path_;           // the path of the innermost open visit
    std::vector<Visit> visits_;  // the open visits, outermost first
    std::array<KeptListing, kListingsKept> listings_;
    platform::ListingBuffer scratch_;  // for findEnd, once descriptors run short
    std::uint64_t scannedDevice_ = 0;  // the start folder's volume, with oneFileSystem
    bool ranOutOfDescriptors_ = false;
    LinkedFileSet linkedFiles_;  // with links counted once: the files with several links counted so far
    std::int32_t filesSinceClockCheck_ = 0;
};
