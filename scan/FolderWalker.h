#pragma once
// The recursive walk of a folder tree: counts, sums with allocation rounding,
// one row per listed folder, progress through its host.
//
// The recursion is kept on a stack of its own rather than the call stack, so a
// tree of any depth is walked without running out of stack.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderListing.h"
#include "platform/OpenFileLimit.h"
#include "scan/PathStore.h"

class ScanHost;
class ResultTable;
struct RunFigures;

class FolderWalker {
public:
    FolderWalker(ScanHost& host, RunFigures& figures, ResultTable& table);

    // Visits `path` and everything below it. False when the run was already
    // aborted (nothing done); otherwise `bytes` and `alloc` receive the sums.
    bool scanFolder(std::string_view path, std::int32_t depth, std::int32_t level, std::int32_t cluster, double& bytes,
                    double& alloc);

    // True when the last walk could not go on for want of open descriptors,
    // even after giving back every one it could. Such a walk ends like an
    // aborted run (it clears Running): a folder it could not open is not
    // counted as an empty one, and no figure of it passes for complete.
    bool ranOutOfDescriptors() const { return ranOutOfDescriptors_; }

private:
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

    struct Visit {
        platform::FolderHandle folder;
        std::size_t parentPathLength = 0;           // path_ is cut back to this when done
        std::size_t nameStart = 0;                  // where its own name begins in path_
        PathStore::Node path = PathStore::kNoNode;  // made when a row needs it
        std::int32_t depth = 0;
        std::size_t row = kNoRow;
        double bytes = 0.0;
        double alloc = 0.0;
        std::int32_t filesSinceRefresh = 0;
        bool suspended = false;  // gave its descriptor back; reopened when needed
    };

    void beginVisit(platform::FolderHandle folder, std::int32_t depth, std::size_t parentPathLength,
                    std::size_t nameStart);
    PathStore::Node pathOfTopVisit();
    platform::FolderHandle openChild(std::string_view name);
    template <class Open>
    platform::FolderHandle openMakingRoom(Open open);
    bool suspendOuterVisits();
    void resumeTopVisit(platform::FolderHandle& child);
    void runOutOfDescriptors();
    void letEventsRun();
    void countFile(Visit& visit, std::uint64_t size);
    void endVisit(Visit& visit);
    void showProgress();

    ScanHost& host_;
    RunFigures& figures_;
    ResultTable& table_;
    std::int32_t level_ = 0;
    std::uint64_t cluster_ = 1;
    std::string path_;                               // the path of the innermost open visit
    std::vector<Visit> visits_;                      // the open visits, outermost first
    std::vector<platform::ListingBuffer> listings_;  // one per depth, reused
    platform::DescriptorReserve reserve_;
    bool ranOutOfDescriptors_ = false;
    bool descriptorsWereShort_ = false;  // an open failed for want of descriptors in this run
};
