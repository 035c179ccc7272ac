/*
 * Runs one walk with a RowSink and a fan-out that live only for the call, then hands the tree's
 * sums to the caller.
 */
#include "scan/RowsWalk.h"

#include "scan/RowSink.h"
#include "scan/WalkFanOut.h"
#include "scan/WalkRequest.h"
#include "scan/WalkSource.h"

bool walkIntoRows(WalkSource& source, ScanHost& host, RunFigures& figures, ResultTable& table, std::int32_t depth,
                  const WalkRequest& request, std::initializer_list<WalkListener*> also, double& bytes, double& alloc,
                  LargestFiles* largest) {
    RowSink rows(figures, table, request, depth);
    rows.keepLargestIn(largest);
    WalkFanOut sinks;
    sinks.add(rows);
    for (WalkListener* listener : also)
        if (listener)
            sinks.add(*listener);
    // On failure `bytes` and `alloc` keep what the caller had in them.
    if (!source.walk(host, figures, request, sinks.target()))
        return false;
    // RowSink sets its total as the first folder ends, so this must follow the walk.
    bytes = rows.bytes();
    alloc = rows.alloc();
    return true;
}
