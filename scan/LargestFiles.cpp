#include "scan/LargestFiles.h"

#include <algorithm>

#include "platform/PathJoin.h"

namespace {

// Room made at once: a few pages; a larger N grows as files come.
constexpr std::size_t kReservedAtFirst = 4096;

// The rank order: biggest first, then by path. `figure` is the figure of
// each that ranks.
struct RanksBefore {
    RowFigure figure;
    bool operator()(const LargeFile& a, const LargeFile& b) const {
        const std::uint64_t figureA = rowsFigureOf(figure, a.bytes, a.alloc);
        const std::uint64_t figureB = rowsFigureOf(figure, b.bytes, b.alloc);
        if (figureA != figureB)
            return figureA > figureB;
        return a.path < b.path;
    }
};

}  // namespace

LargestFiles::LargestFiles(std::size_t most, RowFigure figure) : most_(most), figure_(figure) {
    heap_.reserve(std::min<std::size_t>(most_, kReservedAtFirst));
}

void LargestFiles::folderBegins(std::string_view name, FolderReading, std::uint64_t, const EntryIdentity&) {
    parentPaths_.push_back(path_.size());
    if (parentPaths_.size() == 1)
        path_.assign(name);
    else
        platform::appendPathPart(path_, name);
}

void LargestFiles::folderEnds() {
    if (parentPaths_.empty())
        return;
    path_.resize(parentPaths_.back());
    parentPaths_.pop_back();
}

// Most files are smaller than the last kept one: one compare turns them away.
void LargestFiles::file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc,
                        const EntryIdentity& identity) {
    const std::uint64_t figure = figureOf(bytes, alloc);
    if (figure < floor_ || most_ == 0)
        return;
    if (heap_.size() < most_)
        keep(name, bytes, alloc, identity);
    else
        replaceLast(name, bytes, alloc, identity);
}

void LargestFiles::keep(std::string_view name, std::uint64_t bytes, std::uint64_t alloc,
                        const EntryIdentity& identity) {
    LargeFile& entry = heap_.emplace_back();
    entry.bytes = bytes;
    entry.alloc = alloc;
    entry.identity = identity;
    setPath(entry, name);
    std::push_heap(heap_.begin(), heap_.end(), RanksBefore{figure_});
    if (heap_.size() == most_)
        floor_ = figureOf(lastKept().bytes, lastKept().alloc);
}

// The heap is full and the file is no smaller than the last kept one: it
// takes that one's place when it ranks before it (a tie is settled by path).
// The place's path buffer is reused, so a run of replacements allocates
// nothing once the paths have grown.
void LargestFiles::replaceLast(std::string_view name, std::uint64_t bytes, std::uint64_t alloc,
                               const EntryIdentity& identity) {
    const RanksBefore ranksBefore{figure_};
    std::pop_heap(heap_.begin(), heap_.end(), ranksBefore);
    LargeFile& place = heap_.back();
    if (figureOf(bytes, alloc) == floor_) {
        LargeFile candidate{bytes, alloc, {}, identity};
        setPath(candidate, name);
        if (ranksBefore(candidate, place))
            place = std::move(candidate);
    } else {
        place.bytes = bytes;
        place.alloc = alloc;
        place.identity = identity;
        setPath(place, name);
    }
    std::push_heap(heap_.begin(), heap_.end(), ranksBefore);
    floor_ = figureOf(lastKept().bytes, lastKept().alloc);
}

void LargestFiles::setPath(LargeFile& entry, std::string_view name) const {
    entry.path.assign(path_);
    platform::appendPathPart(entry.path, name);
}

void LargestFiles::forget(std::string_view path) {
    const auto gone = [&](const LargeFile& kept) { return kept.path == path || platform::isBelow(path, kept.path); };
    heap_.erase(std::remove_if(heap_.begin(), heap_.end(), gone), heap_.end());
    std::make_heap(heap_.begin(), heap_.end(), RanksBefore{figure_});
    floor_ = heap_.size() == most_ && !heap_.empty() ? figureOf(lastKept().bytes, lastKept().alloc) : 0;
}

std::vector<LargeFile> LargestFiles::ranked() const {
    std::vector<LargeFile> files = heap_;
    std::sort(files.begin(), files.end(), RanksBefore{figure_});
    return files;
}
