#pragma once
// The largest files of a run as a table for a view: サイズ (the rows'
// figure, in kilobytes as the list shows it) and パス (as the list shows
// paths), in the order of the last sort.

#include <QAbstractTableModel>
#include <vector>

#include "scan/LargestFiles.h"
#include "scan/WalkOptions.h"

class LargestFilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { SizeColumn, PathColumn, ColumnCount };

    explicit LargestFilesModel(QObject* parent = nullptr);

    // The files, ranked (biggest first, ties by path), shown by `figure`.
    void setFiles(std::vector<LargeFile> files, RowFigure figure);
    void clear();
    const LargeFile& file(int row) const { return files_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // サイズ ascending is smallest first; ties stay in path order either way.
    // パス sorts by the raw bytes.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::uint64_t figureOf(const LargeFile& file) const { return rowsFigureOf(figure_, file.bytes, file.alloc); }

    std::vector<LargeFile> files_;
    RowFigure figure_ = RowFigure::Bytes;
};
