#pragma once
// The result table: one row per listed folder, behind the list ListView1.
//
// A row keeps its folder path as raw bytes and its figures as numbers; the
// texts the list shows (and the report reads) are made from them on demand,
// by the phase the row is in. That keeps a million rows small.

#include <QAbstractTableModel>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

enum class RowPhase : std::uint8_t {
    Entered,   // "---- KB", "quorl... ", depth
    Done,      // whole kilobytes, "quorl... OK", depth
    Finished,  // "1,234 KB", bar, share in per cent
};

struct ResultRow {
    const char* path = nullptr;  // raw bytes, owned by the table
    std::uint32_t pathLength = 0;
    std::int32_t depth = 0;
    std::int64_t kilobytes = 0;  // from Done on
    double share = 0.0;          // per cent of the tree, when Finished
    RowPhase phase = RowPhase::Entered;

    std::string_view caption() const { return {path, pathLength}; }
};

enum ResultColumn { NameColumn = 0, SizeColumn = 1, BarColumn = 2, ShareColumn = 3, ColumnCount = 4 };

class ResultTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultTable(QObject* parent = nullptr);
    ~ResultTable() override;

    // The table's operations.
    void clear();
    std::size_t appendRow(std::string_view path, std::int32_t depth);
    void completeRow(std::size_t index, std::int64_t kilobytes);
    void finishRow(std::size_t index, double share);
    std::size_t size() const { return rows_.size(); }
    const ResultRow& row(std::size_t index) const { return rows_[index]; }
    // Sub-item `item` (0 to 2) of a row as the list shows it.
    QString subItem(std::size_t index, int item) const;
    static QString subItemText(const ResultRow& row, int item);

    // Re-orders all rows with `less`, keeping equal rows in their order.
    template <class Less>
    void sortRows(Less less) {
        beginResetModel();
        std::stable_sort(rows_.begin(), rows_.end(), less);
        published_ = rows_.size();
        clearChanges();
        endResetModel();
    }

    // Hands the rows appended or changed since the last call to the views, in
    // one batch; the walker's refresh points call this before events run.
    void publish();

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Bytes used by the table, rows and path bytes included.
    std::size_t memoryUsed() const;

private:
    const char* storePath(std::string_view path);
    void noteChanged(std::size_t index);
    void clearChanges();

    std::vector<ResultRow> rows_;
    // Path bytes, in blocks that never move, so rows can point into them.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t blockSize_ = 0;
    std::size_t published_ = 0;  // rows the views know of
    std::size_t changedFirst_ = 1;
    std::size_t changedLast_ = 0;  // an empty range when first > last
};
