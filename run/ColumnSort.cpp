// Re-ordering the list by a clicked column.

#include <QHeaderView>
#include <algorithm>

#include "app/TquorlForm.h"
#include "run/ColumnOrder.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"

void TquorlForm::ListView1ColumnClick(int column) {
    // A walk still unwinding after an abort completes rows by their position:
    // the order must not change under it.
    if (runState.Running || scanActive_ || column < 0 || column >= ColumnCount) {
        showSortIndicator();  // the heading may have flipped it on its own
        return;
    }
    runState.SortColumn = column;
    std::int32_t& sign = runState.SortSign[static_cast<std::size_t>(column)];
    sign = -sign;
    const std::vector<std::uint32_t> order = sortedOrder(*table_, column, sign);
    // The selected folder stays selected, wherever the sort puts it.
    const int selected = selectedRow();
    table_->reorder(order);
    sortShown_ = true;
    showSortIndicator();
    if (selected < 0)
        return;
    const auto moved = std::find(order.begin(), order.end(), static_cast<std::uint32_t>(selected));
    if (moved == order.end())
        return;
    const QModelIndex index = table_->index(static_cast<int>(moved - order.begin()), NameColumn);
    ListView1->selectionModel()->setCurrentIndex(index,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(index);
}

// The heading of the column sorted last shows its direction; none before the
// first sort, and none once a run has refilled the list in walk order.
void TquorlForm::showSortIndicator() {
    const std::int32_t sign = runState.SortSign[static_cast<std::size_t>(runState.SortColumn)];
    if (sortShown_ && sign != 0)
        ListView1->header()->setSortIndicator(runState.SortColumn, sign > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    else
        ListView1->header()->setSortIndicator(-1, Qt::DescendingOrder);
}

int TquorlForm::ListView1Compare(std::size_t item1, std::size_t item2) const {
    if (runState.Running)
        return 0;
    std::string caption1 = table_->caption(item1);
    std::string caption2 = table_->caption(item2);
    foldCase(caption1);
    foldCase(caption2);
    const int column = runState.SortColumn;
    return compareRows({caption1, sizeKey(table_->row(item1))}, {caption2, sizeKey(table_->row(item2))}, column,
                       runState.SortSign[static_cast<std::size_t>(column)]);
}
