#pragma once
// The rows of a walk, built from its events whatever walks (the disk, an
// export): a row for every folder the depth limit lists, appended as the
// folder begins, completed with its sums as it ends; and the run's counts.
//
// It keeps only the open folders (their sums, rows and the path down to the
// innermost one), so a walk's memory per folder is the rows'.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/ByteSum.h"
#include "scan/PathStore.h"
#include "scan/RowRemoval.h"
#include "scan/WalkListener.h"

class LargestFiles;
class ResultTable;
struct RunFigures;
struct WalkRequest;

class RowSink : public WalkListener {
public:
    // The walk's first folder is at `depth`; `request` says which folders
    // get a row (its depth limit is asked as each one begins).
    RowSink(RunFigures& figures, ResultTable& table, const WalkRequest& request, std::int32_t depth);

    void folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                      const EntryIdentity& identity) override;
    void file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity) override;
    void laterLink(std::string_view name) override;
    void folderEnds() override;

    // Tells `largest` (not null) of the walk too, by direct calls: the one
    // listener the walk calls still serves both.
    void keepLargestIn(LargestFiles* largest) { largest_ = largest; }

    // The walk's first folder has ended: its sums are the tree's.
    bool finished() const { return finished_; }
    double bytes() const { return total_.bytes.toDouble(); }
    double alloc() const { return total_.alloc.toDouble(); }

private:
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

    struct Visit {
        std::size_t parentPathLength = 0;  // path_ is cut back to this when done
        std::size_t nameStart = 0;         // where its own name begins in path_
        std::size_t row = kNoRow;
        ByteSum bytes;  // exact: the figures' doubles are made from them once, not summed file by file
        ByteSum alloc;
        RowCounts counts;                           // itself and all below, as they count into the run's figures
        PathStore::Node path = PathStore::kNoNode;  // made when a row needs it
        std::int32_t depth = 0;
    };

    PathStore::Node pathOfTopVisit();

    RunFigures& figures_;
    ResultTable& table_;
    const WalkRequest& request_;
    std::int32_t firstDepth_;
    std::string path_;           // the path of the innermost open folder
    std::vector<Visit> visits_;  // the open folders, outermost first
    Visit total_;
    bool finished_ = false;
    LargestFiles* largest_ = nullptr;
};
