#pragma once
// The recursive walk of a folder tree: counts, sums with allocation rounding,
// one row per listed folder, progress through its host.
//
// The recursion is kept on a stack of its own rather than the call stack, so a
// tree of any depth is walked without running out of stack. A folder's listing
// is read whole before the walk goes below it; an open level then keeps only
// the names of the subfolders it has left and its descriptor.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderListing.h"
#include "platform/OpenFileLimit.h"
#include "scan/ByteSum.h"
#include "scan/PathStore.h"
#include "scan/WalkRequest.h"

class ScanHost;
class ResultTable;
struct RunFigures;

class FolderWalker {
public:
    FolderWalker(ScanHost& host, RunFigures& figures, ResultTable& table);

    // Visits `path` and everything below it as `request` asks. False when the
    // run was already aborted (nothing done); otherwise `bytes` and `alloc`
    // receive the sums.
    bool scanFolder(std::string_view path, std::int32_t depth, const WalkRequest& request, std::int32_t cluster,
                    double& bytes, double& alloc);
    // The same from `root`, the folder at `path` opened already (as
    // platform::openFolder opens it): the walk goes through that very folder,
    // whatever the path leads to meanwhile, and closes it. A handle that is
    // not open counts as a folder that cannot be read, or, when it was short
    // of descriptors, ends the walk as a want of them does.
    bool scanFolder(platform::FolderHandle root, std::string_view path, std::int32_t depth,
                    const WalkRequest& request, std::int32_t cluster, double& bytes, double& alloc);

    // True when the last walk could not go on for want of open descriptors,
    // even after giving back every one it could. Such a walk ends like an
    // aborted run (it clears Running): a folder it could not open is not
    // counted as an empty one, and no figure of it passes for complete.
    bool ranOutOfDescriptors() const { return ranOutOfDescriptors_; }

private:
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

    // The names of the subfolders the open visits still have to enter, each
    // NUL-terminated, kept as a stack: a visit pushes its subfolders' names as
    // it reads its listing, and they go when it ends. Blocks of a fixed size
    // rather than one growing buffer, so a folder of a million subfolders is
    // never copied to a larger place.
    class NameStack {
    public:
        struct Mark {
            std::uint32_t block = 0;
            std::uint32_t offset = 0;
            bool operator==(const Mark&) const = default;
        };

        Mark top() const { return {current_, blocks_.empty() ? 0 : blocks_[current_].used}; }
        void push(std::string_view name);
        // The name at `at` (NUL-terminated), moving `at` past it; false at `end`.
        bool next(Mark& at, Mark end, std::string_view& name) const;
        // Drops every name from `mark` on.
        void popTo(Mark mark);

    private:
        static constexpr std::uint32_t kBlockSize = 64 * 1024;  // a name takes at most 256
        struct Block {
            std::unique_ptr<char[]> bytes;
            std::uint32_t used = 0;
        };
        std::vector<Block> blocks_;
        std::uint32_t current_ = 0;
    };

    struct Visit {
        platform::FolderHandle folder;
        platform::FolderIdentity identity;  // taken when it gives its descriptor back
        std::size_t parentPathLength = 0;   // path_ is cut back to this when done
        std::size_t nameStart = 0;          // where its own name begins in path_
        std::size_t row = kNoRow;
        double bytes = 0.0;  // the sums the figures are made of
        double alloc = 0.0;
        ByteSum exactBytes;  // the same sums, exact, for the rows
        ByteSum exactAlloc;
        NameStack::Mark namesStart;                 // its subfolders' names, up to the next visit's namesStart
        NameStack::Mark nextName;                   // the next of them to enter
        PathStore::Node path = PathStore::kNoNode;  // made when a row needs it
        std::int32_t depth = 0;
        bool suspended = false;  // gave its descriptor back; reopened when needed
    };

    void beginWalk(std::string_view path, const WalkRequest& request, std::int32_t cluster);
    bool walkFrom(platform::FolderHandle root, std::int32_t depth, double& bytes, double& alloc);
    void beginVisit(platform::FolderHandle folder, std::int32_t depth, std::size_t parentPathLength,
                    std::size_t nameStart);
    void readListing(Visit& visit);
    void enterSubfolder(std::string_view name);
    bool hasNamesLeft(std::size_t index) const;
    bool isOnScannedVolume(platform::FolderHandle folder) const;
    PathStore::Node pathOfTopVisit();
    platform::FolderHandle openChild(std::string_view name);
    template <class Open>
    platform::FolderHandle openMakingRoom(Open open);
    void suspendVisit(std::size_t index);
    bool suspendOuterVisits();
    void resumeTopVisit(platform::FolderHandle& child);
    void runOutOfDescriptors();
    void letEventsRun();
    void countFile(Visit& visit, std::uint64_t size, std::int32_t& filesSinceRefresh);
    void endVisit(Visit& visit);
    void showProgress();

    ScanHost& host_;
    RunFigures& figures_;
    ResultTable& table_;
    WalkRequest request_;  // of the walk under way
    std::uint64_t cluster_ = 1;
    std::string path_;                 // the path of the innermost open visit
    std::vector<Visit> visits_;        // the open visits, outermost first
    NameStack names_;                  // the subfolders they still have to enter
    platform::ListingBuffer listing_;  // shared: a listing is read whole before the walk goes below it
    platform::DescriptorReserve reserve_;
    std::uint64_t scannedDevice_ = 0;  // the start folder's volume, with oneFileSystem
    bool ranOutOfDescriptors_ = false;
    bool descriptorsWereShort_ = false;  // an open failed for want of descriptors in this run
};
