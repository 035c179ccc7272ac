/*
 * Works out the rows' shares and stores them through the table.
 */
#include "run/FinishRows.h"

#include "scan/ResultTable.h"

void finishRows(ResultTable& table, double total) {
    // `total` is in bytes: 1048576 gives 1024 here, so a 512 kilobyte row gets 50.
    const double totalKilobytes = total / 1024;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double kilobytes = table.row(i).kilobytes;
        const double share = total != 0 ? kilobytes / totalKilobytes * 100 : 0.0;
        table.finishRow(i, share);
    }
}
