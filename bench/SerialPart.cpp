/*
 * Takes each folder through one walk into rows, then times the steps that follow on those same
 * rows and prints one Markdown table row a folder. The rows are finished first, then put in path
 * order; the size and name sorts and both report writers all start from that path order, so it is
 * made before them. Only the steps are timed, not the walk that fills the table.
 */
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Median.h"
#include "ScannedRows.h"
#include "platform/VolumeInfo.h"
#include "report/ReportText.h"
#include "report/TsvReport.h"
#include "run/ColumnOrder.h"
#include "run/FinishRows.h"
#include "scan/DiskSource.h"
#include "scan/QuietHost.h"
#include "scan/ResultTable.h"
#include "scan/RowsWalk.h"
#include "scan/RunFigures.h"
#include "scan/ScanHost.h"
#include "scan/WalkRequest.h"

namespace {

void measure(int rounds, const std::string& folder) {
    ScannedRows scanned;
    scanRows(folder, WalkRequest{}, scanned);
    ResultTable& table = scanned.table;
    const double bytes = scanned.bytes;

    const double finishing = medianMilliseconds(rounds, [&] { finishRows(table, bytes); });
    std::vector<std::uint32_t> pathOrder;
    // The order is assigned to a variable outside the timed step because the two sorts and the two
    // writers below need it.
    const double byPath = medianMilliseconds(rounds, [&] { pathOrder = reportPathOrder(table); });
    // --sort size and name sort the rows from path order.
    const double bySize = medianMilliseconds(rounds, [&] { sortedOrder(table, SizeColumn, -1, pathOrder); });
    const double byName = medianMilliseconds(rounds, [&] { sortedOrder(table, NameColumn, +1, pathOrder); });

    ReportTrailer trailer{folder, QStringLiteral("information"), QStringLiteral("disk size"), QStringLiteral("unit")};
    std::size_t textBytes = 0;
    // The writers' sink only adds up the lengths of the pieces and returns true, so the times hold
    // the making of the text and no cost of a disk or a terminal.
    const auto count = [&](std::string_view piece) {
        textBytes += piece.size();
        return true;
    };
    const double text = medianMilliseconds(rounds, [&] { writeReportText(table, trailer, pathOrder, count); });
    const double tsv = medianMilliseconds(rounds, [&] { writeReportTsv(table, pathOrder, count); });
    std::printf("| %s | %zu | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f |\n", folder.c_str(), table.size(), finishing,
                byPath, bySize, byName, text, tsv);
}

}  // namespace

int serialPartCommand(int rounds, const std::vector<std::string>& folders) {
    std::printf("### After the walk: rows finished, ordered and written (ms, median of %d)\n\n", rounds);
    std::printf("| folder | rows | finish | path order | then by size | then by name | text | tsv |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const std::string& folder : folders)
        measure(rounds, folder);
    std::printf("\n");
    return 0;
}
