// Re-ordering the list by a clicked column.

#include <QHeaderView>
#include <algorithm>

#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "run/ColumnOrder.h"
#include "scan/ResultTable.h"

void TquorlForm::ListView1ColumnClick(int column) {
    // A walk still unwinding after an abort completes rows by their position:
    // the order must not change under it.
    if (busy() || column < 0 || column >= ColumnCount) {
        showSortIndicator();  // the heading may have flipped it on its own
        return;
    }
    SortColumn = column;
    std::int32_t& sign = SortSign[static_cast<std::size_t>(column)];
    sign = -sign;
    const std::vector<std::uint32_t> order = sortedOrder(run_.rows(), column, sign);
    // The selected folder stays selected, wherever the sort puts it.
    const int selected = selectedRow();
    tableModel_->resetAround([&] { run_.rows().reorder(order); });
    sortShown_ = true;
    showSortIndicator();
    if (selected < 0)
        return;
    const auto moved = std::find(order.begin(), order.end(), static_cast<std::uint32_t>(selected));
    if (moved == order.end())
        return;
    const QModelIndex index = tableModel_->index(static_cast<int>(moved - order.begin()), NameColumn);
    ListView1->selectionModel()->setCurrentIndex(index,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(index);
}

// The heading of the column sorted last shows its direction; none before the
// first sort, and none once a run has refilled the list in walk order.
void TquorlForm::showSortIndicator() {
    const std::int32_t sign = SortSign[static_cast<std::size_t>(SortColumn)];
    if (sortShown_ && sign != 0)
        ListView1->header()->setSortIndicator(SortColumn, sign > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    else
        ListView1->header()->setSortIndicator(-1, Qt::DescendingOrder);
}

int TquorlForm::ListView1Compare(std::size_t item1, std::size_t item2) const {
    if (busy())
        return 0;
    std::string caption1 = run_.rows().caption(item1);
    std::string caption2 = run_.rows().caption(item2);
    foldCase(caption1);
    foldCase(caption2);
    const int column = SortColumn;
    return compareRows({caption1, sizeKey(run_.rows().row(item1))}, {caption2, sizeKey(run_.rows().row(item2))}, column,
                       SortSign[static_cast<std::size_t>(column)]);
}
