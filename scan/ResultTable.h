#pragma once
// The result table: one row per listed folder, behind the list ListView1.
//
// A row keeps its folder path (raw bytes, in a PathStore) and its figures as
// numbers; the texts the list shows (and the report reads) are made from them
// on demand, by the phase the row is in. That keeps a million rows small.

#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/PathStore.h"

enum class RowPhase : std::uint8_t {
    Entered,   // "---- KB", "quorl... ", depth
    Done,      // whole kilobytes, "quorl... OK", depth
    Finished,  // "1,234 KB", bar, share in per cent
};

struct ResultRow {
    PathStore::Node path = PathStore::kNoNode;  // the caption, in the table's path store
    std::int32_t depth = 0;
    double kilobytes = 0.0;      // whole, from Done on; a double holds any sum of file sizes
    double share = 0.0;          // per cent of the tree, when Finished
    RowPhase phase = RowPhase::Entered;
};

enum ResultColumn { NameColumn = 0, SizeColumn = 1, BarColumn = 2, ShareColumn = 3, ColumnCount = 4 };

class ResultTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultTable(QObject* parent = nullptr);
    ~ResultTable() override;

    // The table's operations.
    void clear();
    // Paths for rows: a whole path, or a name below a path added before.
    PathStore::Node addPath(PathStore::Node parent, std::string_view name) { return paths_.add(parent, name); }
    std::size_t appendRow(PathStore::Node path, std::int32_t depth);
    std::size_t appendRow(std::string_view path, std::int32_t depth) {
        return appendRow(addPath(PathStore::kNoNode, path), depth);
    }
    void completeRow(std::size_t index, double kilobytes);
    void finishRow(std::size_t index, double share);
    std::size_t size() const { return rows_.size(); }
    const ResultRow& row(std::size_t index) const { return rows_[index]; }
    // The row's folder path, raw bytes.
    std::string caption(std::size_t index) const { return paths_.path(rows_[index].path); }
    // The paths of the rows, as a tree (sorting and the report walk it).
    const PathStore& paths() const { return paths_; }
    // Sub-item `item` (0 to 2) of a row as the list shows it.
    QString subItem(std::size_t index, int item) const;
    static QString subItemText(const ResultRow& row, int item);

    // Re-orders all rows: row i of the new order is row order[i] of the old.
    void reorder(const std::vector<std::uint32_t>& order);

    // Hands the rows appended or changed since the last call to the views, in
    // one batch; the walker's refresh points call this before events run.
    void publish();

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void noteChanged(std::size_t index);
    void clearChanges();

    std::vector<ResultRow> rows_;
    PathStore paths_;
    std::size_t published_ = 0;  // rows the views know of
    std::size_t changedFirst_ = 1;
    std::size_t changedLast_ = 0;  // an empty range when first > last
};
