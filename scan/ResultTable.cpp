#include "scan/ResultTable.h"

#include <algorithm>
#include <utility>

#include "scan/NumberText.h"
#include "scan/RowText.h"

namespace {

// Beyond this many separate runs of rows, one reset costs a view less than
// a removal per run (and the table less than moving its tail each time).
constexpr std::size_t kMostRangesOneByOne = 32;

}  // namespace

void ResultTable::clear() {
    rows_.clear();
    paths_.clear();
    volumes_.clear();
    changed_.reset();
}

std::size_t ResultTable::appendRow(PathStore::Node path, std::int32_t depth, const EntryIdentity& identity) {
    ResultRow added;
    added.path = path;
    added.depth = depth;
    added.volume = volumeOf(identity.device);
    added.inode = identity.inode;
    rows_.push_back(added);
    return rows_.size() - 1;
}

// `order` must name each row exactly once, or a cycle would not come back to its start. With order
// {2, 0, 1}, old row 0 is set aside, place 0 takes old row 2, place 2 takes old row 1, and place 1
// gets the row set aside.
void ResultTable::reorder(const std::vector<std::uint32_t>& order) {
    // In place, one cycle of the permutation at a time: a second table of a
    // million rows would cost more in fresh pages than the sort itself.
    std::vector<bool> placed(rows_.size(), false);
    for (std::size_t start = 0; start < rows_.size(); ++start) {
        if (placed[start])
            continue;
        const ResultRow first = rows_[start];
        std::size_t at = start;
        for (; order[at] != start; at = order[at]) {
            rows_[at] = rows_[order[at]];
            placed[at] = true;
        }
        rows_[at] = first;
        placed[at] = true;
    }
    // The pending range names places in the old order, so it is dropped.
    changed_.reset();
}

// A walk meets few volumes, and mostly the last one again.
std::uint32_t ResultTable::volumeOf(std::uint64_t device) {
    if (!volumes_.empty() && volumes_.back() == device)
        return static_cast<std::uint32_t>(volumes_.size() - 1);
    const auto known = std::find(volumes_.begin(), volumes_.end(), device);
    if (known != volumes_.end())
        return static_cast<std::uint32_t>(known - volumes_.begin());
    volumes_.push_back(device);
    return static_cast<std::uint32_t>(volumes_.size() - 1);
}

EntryIdentity ResultTable::identity(std::size_t index) const {
    const ResultRow& row = rows_[index];
    return EntryIdentity{row.volume < volumes_.size() ? volumes_[row.volume] : 0, row.inode};
}

// A path node's parent is always a smaller node, so one pass up the node
// numbers marks every path below the row's.
std::vector<std::size_t> ResultTable::rowsOfSubtree(std::size_t index) const {
    const PathStore::Node top = rows_[index].path;
    std::vector<bool> below(paths_.nodeCount(), false);
    below[top] = true;
    for (PathStore::Node node = top + 1; node < paths_.nodeCount(); ++node) {
        const PathStore::Node parent = paths_.parent(node);
        below[node] = parent != PathStore::kNoNode && below[parent];
    }
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (below[rows_[i].path])
            found.push_back(i);
    return found;
}

void ResultTable::removeRows(const std::vector<std::size_t>& sorted, RowsLeaving& view) {
    // The runs of consecutive rows, last first, so that each is numbered as
    // the view knows it when it goes.
    std::vector<ChangedRows> ranges;
    for (auto at = sorted.rbegin(); at != sorted.rend(); ++at) {
        if (!ranges.empty() && ranges.back().first == *at + 1)
            ranges.back().first = *at;
        else
            ranges.push_back(ChangedRows{*at, *at});
    }
    changed_.reset();
    if (ranges.size() <= kMostRangesOneByOne) {
        for (const ChangedRows& range : ranges) {
            view.beginRemove(range.first, range.last);
            eraseRange(range.first, range.last);
            view.endRemove();
        }
        return;
    }
    view.beginReset();
    std::size_t kept = 0;
    std::size_t next = 0;  // in `sorted`
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (next < sorted.size() && sorted[next] == i) {
            ++next;
            continue;
        }
        rows_[kept++] = rows_[i];
    }
    rows_.truncate(kept);
    view.endReset();
}

void ResultTable::eraseRange(std::size_t first, std::size_t last) {
    const std::size_t count = last - first + 1;
    for (std::size_t i = last + 1; i < rows_.size(); ++i)
        rows_[i - count] = rows_[i];
    rows_.truncate(rows_.size() - count);
}

void ResultTable::shrinkRowsFrom(PathStore::Node path, const RemovedFigures& removed, RowFigure figure) {
    std::vector<bool> above(paths_.nodeCount(), false);
    for (PathStore::Node node = path; node != PathStore::kNoNode; node = paths_.parent(node))
        above[node] = true;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ResultRow& row = rows_[i];
        // A folder a walk ended by running out of memory left open has no
        // sums yet: nothing to take from.
        if (!above[row.path] || row.phase == RowPhase::Entered)
            continue;
        row.bytes -= removed.bytes;
        row.allocBytes -= removed.allocBytes;
        row.counts.folders -= removed.counts.folders;
        row.counts.files -= removed.counts.files;
        row.kilobytes = roundToWhole(rowsFigureOf(figure, row.bytes, row.allocBytes).toDouble() / 1024.0);
        noteChanged(i);
    }
}

void ResultTable::completeRow(std::size_t index, double kilobytes, ByteSum bytes, ByteSum allocBytes,
                              RowCounts counts) {
    rows_[index].kilobytes = kilobytes;
    rows_[index].bytes = bytes;
    rows_[index].allocBytes = allocBytes;
    rows_[index].counts = counts;
    rows_[index].phase = RowPhase::Done;
    noteChanged(index);
}

void ResultTable::finishRow(std::size_t index, double share) {
    rows_[index].share = share;
    rows_[index].phase = RowPhase::Finished;
    noteChanged(index);
}

QString ResultTable::subItem(std::size_t index, int item) const {
    return subItemText(rows_[index], item);
}

// Changes to rows 3 and 9 give the range 3 to 9, the unchanged rows between them included.
void ResultTable::noteChanged(std::size_t index) {
    if (!changed_) {
        changed_ = ChangedRows{index, index};
        return;
    }
    changed_->first = std::min(changed_->first, index);
    changed_->last = std::max(changed_->last, index);
}

std::optional<ChangedRows> ResultTable::takeChangedRows() {
    return std::exchange(changed_, std::nullopt);
}
