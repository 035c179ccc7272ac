#pragma once
// One walk of a source made into rows: the rows' listener (RowSink) and the
// caller's other listeners are told of it at once.

#include <cstdint>
#include <initializer_list>

class LargestFiles;
class ResultTable;
class ScanHost;
class WalkListener;
class WalkSource;
struct RunFigures;
struct WalkRequest;

// Walks `source` into rows of `table` from `depth`, counting into `figures`;
// each listener of `also` that is not null is told too, after the rows. False
// when the walk did not begin (the run was stopped, or no descriptor could be
// had); otherwise `bytes` and `alloc` receive the sums. `largest`, when not
// null, keeps the walk's largest files, told by the rows' listener itself.
bool walkIntoRows(WalkSource& source, ScanHost& host, RunFigures& figures, ResultTable& table, std::int32_t depth,
                  const WalkRequest& request, std::initializer_list<WalkListener*> also, double& bytes, double& alloc,
                  LargestFiles* largest = nullptr);
