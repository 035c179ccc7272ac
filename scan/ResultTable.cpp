/*
 * Rows are appended bare, then filled in by index as completeRow and finishRow move them to their
 * next phase. Both widen one pending range of changed rows, which takeChangedRows hands over and
 * empties. An index from appendRow holds until reorder or clear.
 */
#include "scan/ResultTable.h"

#include <algorithm>
#include <utility>

#include "scan/RowText.h"

void ResultTable::clear() {
    rows_.clear();
    paths_.clear();
    changed_.reset();
}

std::size_t ResultTable::appendRow(PathStore::Node path, std::int32_t depth) {
    ResultRow added;
    added.path = path;
    added.depth = depth;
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

void ResultTable::completeRow(std::size_t index, double kilobytes, ByteSum bytes, ByteSum allocBytes) {
    rows_[index].kilobytes = kilobytes;
    rows_[index].bytes = bytes;
    rows_[index].allocBytes = allocBytes;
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
