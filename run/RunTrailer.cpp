/*
 * Formats a complete run's counts, totals and allocation unit into the report's closing lines, in
 * ReportTrailer's field order.
 */
#include "run/RunTrailer.h"

#include "run/SummaryText.h"
#include "scan/RunState.h"

ReportTrailer completeRunTrailer(const std::string& folder, const RunState& state, std::int32_t cluster) {
    return ReportTrailer{folder, informationLine(state.FolderCount, state.FileCount, state.TotalBytes),
                         diskSizeLine(state.TotalAlloc), allocationLine(cluster)};
}
