#pragma once
// The result table: one row per listed folder, in the order the walk began
// them, until a column sort re-orders them.
//
// Plain data: a row keeps its folder path (raw bytes, in a PathStore) and its
// figures as numbers; the texts shown and reported are made from them on
// demand (scan/RowText.h). That keeps a million rows small. A view learns of
// appended and changed rows by asking (takeChangedRows), in batches.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/BlockVector.h"
#include "scan/ByteSum.h"
#include "scan/PathStore.h"
#include "scan/RowRemoval.h"
#include "scan/WalkListener.h"
#include "scan/WalkOptions.h"

enum class RowPhase : std::uint8_t {
    Entered,   // "---- KB", "quorl... ", depth
    Done,      // whole kilobytes, "quorl... OK", depth
    Finished,  // "1,234 KB", bar, share in per cent
};

struct ResultRow {
    PathStore::Node path = PathStore::kNoNode;  // the caption, in the table's path store
    std::int32_t depth = 0;
    double kilobytes = 0.0;  // whole, of the figure the rows show (RowFigure), from Done on; a double holds any sum
    double share = 0.0;      // per cent of the tree, when Finished
    RowPhase phase = RowPhase::Entered;
    // The folder's volume, as an index into the table's few volumes (its
    // device number is wide, and the same for most rows), and its inode:
    // what the walk saw there. Both 0 when it saw nothing (an export).
    std::uint32_t volume = 0;
    std::uint64_t inode = 0;
    // The exact sums below the folder, from Done on, for reports that give
    // bytes rather than kilobytes.
    ByteSum bytes{};
    ByteSum allocBytes{};  // the space on disk counted: rounded file sizes, or blocks
    RowCounts counts{};    // from Done on
};

enum ResultColumn { NameColumn = 0, SizeColumn = 1, BarColumn = 2, ShareColumn = 3, ColumnCount = 4 };

// Rows first .. last (inclusive) changed since a view last asked.
struct ChangedRows {
    std::size_t first = 0;
    std::size_t last = 0;
};

class ResultTable {
public:
    void clear();
    // Paths for rows: a whole path, or a name below a path added before.
    PathStore::Node addPath(PathStore::Node parent, std::string_view name) { return paths_.add(parent, name); }
    std::size_t appendRow(PathStore::Node path, std::int32_t depth, const EntryIdentity& identity = {});
    std::size_t appendRow(std::string_view path, std::int32_t depth, const EntryIdentity& identity = {}) {
        return appendRow(addPath(PathStore::kNoNode, path), depth, identity);
    }
    void completeRow(std::size_t index, double kilobytes, ByteSum bytes = {}, ByteSum allocBytes = {},
                     RowCounts counts = {});
    void finishRow(std::size_t index, double share);
    std::size_t size() const { return rows_.size(); }
    const ResultRow& row(std::size_t index) const { return rows_[index]; }
    // The row's folder path, raw bytes.
    std::string caption(std::size_t index) const { return paths_.path(rows_[index].path); }
    // The paths of the rows, as a tree (sorting and the report walk it).
    const PathStore& paths() const { return paths_; }
    // Sub-item `item` (0 to 2) of a row as the list shows it.
    QString subItem(std::size_t index, int item) const;

    // The device and inode the walk saw for the row's folder.
    EntryIdentity identity(std::size_t index) const;

    // The rows of the folder of row `index` and of every folder below it,
    // whatever the order of the rows: ascending indexes.
    std::vector<std::size_t> rowsOfSubtree(std::size_t index) const;
    // Takes the rows `sorted` (ascending indexes) out, telling `view`; the
    // others keep their order.
    void removeRows(const std::vector<std::size_t>& sorted, RowsLeaving& view);
    // Takes `removed` from the row of the folder `path` (when it has one)
    // and from every row above it, their kilobytes made anew from the
    // figure the rows show.
    void shrinkRowsFrom(PathStore::Node path, const RemovedFigures& removed, RowFigure figure);

    // Re-orders all rows: row i of the new order is row order[i] of the old.
    void reorder(const std::vector<std::uint32_t>& order);

    // The rows completed or finished since the last call, if any (rows
    // appended since are the view's to count).
    std::optional<ChangedRows> takeChangedRows();

private:
    void noteChanged(std::size_t index);
    std::uint32_t volumeOf(std::uint64_t device);
    void eraseRange(std::size_t first, std::size_t last);

    BlockVector<ResultRow> rows_;
    PathStore paths_;
    std::vector<std::uint64_t> volumes_;  // the device numbers the rows' volumes index
    std::optional<ChangedRows> changed_;
};
