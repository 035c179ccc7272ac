#pragma once
// One walk of a source made into rows: the rows' listener (RowSink), another
// listener of the caller's and the request's own are told of it at once.

#include <cstdint>

class ResultTable;
class ScanHost;
class WalkListener;
class WalkSource;
struct RunFigures;
struct WalkRequest;

// Walks `source` into rows of `table` from `depth`, counting into `figures`;
// `also` (when not null) is told too. False when the walk did not begin
// (the run was stopped, or no descriptor could be had); otherwise `bytes`
// and `alloc` receive the sums.
bool walkIntoRows(WalkSource& source, ScanHost& host, RunFigures& figures, ResultTable& table, std::int32_t depth,
                  const WalkRequest& request, WalkListener* also, double& bytes, double& alloc);
