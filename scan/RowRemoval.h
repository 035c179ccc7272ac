#pragma once
// Taking rows out of the result table after a run, when what they count is
// gone from the disk (moved to the trash): what leaves, and how a view of the
// table is told of it.

#include <cstddef>
#include <cstdint>

#include "scan/ByteSum.h"

// The folders and files counted below a folder row, itself included, as the
// walk counted them into the run's figures.
struct RowCounts {
    std::uint32_t folders = 0;
    std::uint32_t files = 0;
};

// What a removal takes from the rows above what went, and from the run.
struct RemovedFigures {
    ByteSum bytes{};
    ByteSum allocBytes{};
    RowCounts counts{};
};

// A view of the table, told as rows leave it. Rows go either range by range
// (each range in the numbering of the moment, the last range first), or,
// when they are many scattered ones (the table sorted by a column), all at
// once inside a reset.
class RowsLeaving {
public:
    virtual ~RowsLeaving() = default;
    virtual void beginRemove(std::size_t first, std::size_t last) = 0;
    virtual void endRemove() = 0;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
};
