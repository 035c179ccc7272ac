// Re-ordering the list by a clicked column.

#include "app/TquorlForm.h"
#include "run/ColumnOrder.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"

void TquorlForm::ListView1ColumnClick(int column) {
    // A walk still unwinding after an abort completes rows by their position:
    // the order must not change under it.
    if (runState.Running || scanActive_ || column < 0 || column >= ColumnCount)
        return;
    runState.SortColumn = column;
    std::int32_t& sign = runState.SortSign[static_cast<std::size_t>(column)];
    sign = -sign;
    table_->reorder(sortedOrder(*table_, column, sign));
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
