#pragma once
// The largest files of a walk, kept as it goes: a listener holding at most N
// of them in a bounded heap, so its memory is N entries whatever the tree.
//
// A file is every entry that is not a folder, as the walk tells it; a later
// name of a file counted once counts nothing and is never kept. Files rank
// by the rows' figure (bytes, or the space on disk), biggest first, ties by
// path (raw bytes, ascending): what is kept is exactly the first N of that
// order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/WalkListener.h"
#include "scan/WalkOptions.h"

struct LargeFile {
    std::uint64_t bytes = 0;
    std::uint64_t alloc = 0;   // the space on disk the walk counted for it
    std::string path;          // the whole path, raw bytes
    EntryIdentity identity{};  // what the walk saw there: to be known again before it is acted on
};

// Final: the rows' listener tells it directly, a call the compiler binds.
class LargestFiles final : public WalkListener {
public:
    // Keeps the `most` largest files by `figure`; none when `most` is 0.
    LargestFiles(std::size_t most, RowFigure figure);

    void folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                      const EntryIdentity& identity) override;
    void file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity) override;
    void laterLink(std::string_view) override {}
    void folderEnds() override;

    // The file at `path`, or every file below the folder at `path`, is gone
    // from the disk: no longer kept. What ranked after the kept ones is not
    // known, so fewer are kept from then on.
    void forget(std::string_view path);

    // The files kept so far, biggest first, ties by path.
    std::vector<LargeFile> ranked() const;
    std::size_t most() const { return most_; }
    RowFigure figure() const { return figure_; }
    std::size_t size() const { return heap_.size(); }

private:
    std::uint64_t figureOf(std::uint64_t bytes, std::uint64_t alloc) const {
        return rowsFigureOf(figure_, bytes, alloc);
    }
    // The entry that ranks last, at the heap's top.
    const LargeFile& lastKept() const { return heap_.front(); }
    void keep(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity);
    void replaceLast(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity);
    void setPath(LargeFile& entry, std::string_view name) const;

    std::size_t most_;
    RowFigure figure_;
    // Below this figure a file cannot enter: the last kept one's once the
    // heap is full, else 0 (every file enters).
    std::uint64_t floor_ = 0;
    std::vector<LargeFile> heap_;           // the last in rank at the front
    std::string path_;                      // the innermost open folder's
    std::vector<std::size_t> parentPaths_;  // path_'s length before each open folder
};
