// Re-ordering the list by a clicked column.

#include "app/TquorlForm.h"
#include "run/ColumnOrder.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"

void TquorlForm::ListView1ColumnClick(int column) {
    if (runState.Running || scanActive_ || column < 0 || column >= ColumnCount)
        return;
    runState.SortColumn = column;
    runState.SortSign[static_cast<std::size_t>(column)] = -runState.SortSign[static_cast<std::size_t>(column)];
    table_->sortRows([this](const ResultRow& a, const ResultRow& b) { return ListView1Compare(a, b) < 0; });
}

int TquorlForm::ListView1Compare(const ResultRow& item1, const ResultRow& item2) const {
    if (runState.Running)
        return 0;
    const int column = runState.SortColumn;
    return compareRows(item1, item2, column, runState.SortSign[static_cast<std::size_t>(column)]);
}
