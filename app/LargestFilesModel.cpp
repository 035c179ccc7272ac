/*
 * Serves a view the rows of one vector of files, making the text of a cell only when it is asked
 * for. New files arrive through a model reset in the order given, so a caller that wants the
 * view's order sorts again afterwards. Sorting rearranges the vector itself, so a row number is
 * always an index into it.
 */
#include "app/LargestFilesModel.h"

#include <algorithm>

#include "app/PathDisplay.h"
#include "scan/NumberText.h"

namespace {

Qt::Alignment alignmentOf(int column) {
    return (column == LargestFilesModel::SizeColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

LargestFilesModel::LargestFilesModel(QObject* parent) : QAbstractTableModel(parent) {}

void LargestFilesModel::setFiles(std::vector<LargeFile> files, RowFigure figure) {
    beginResetModel();
    files_ = std::move(files);
    figure_ = figure;
    endResetModel();
}

void LargestFilesModel::clear() {
    // Only the rows go; the figure stays as it was.
    setFiles({}, figure_);
}

int LargestFilesModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

int LargestFilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LargestFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LargeFile& shown = file(index.row());
    if (role == Qt::DisplayRole) {
        if (index.column() == PathColumn)
            return shownPath(shown.path);
        // Kilobytes as the list's サイズ shows a row's figure.
        return formatNumber(roundToWhole(static_cast<double>(figureOf(shown)) / 1024.0), 0) + QStringLiteral(" KB");
    }
    if (role == Qt::ToolTipRole && index.column() == PathColumn)
        return tipText(escapedText(shown.path));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(index.column()));
    return {};
}

QVariant LargestFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return section == SizeColumn ? tr("サイズ") : tr("パス");
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(section));
    return {};
}

// The selection follows its file: the persistent indexes move with the rows.
void LargestFilesModel::sort(int column, Qt::SortOrder order) {
    const bool ascending = order == Qt::AscendingOrder;
    // Row numbers are sorted instead of the files, so that each file's old row is still known
    // afterwards.
    std::vector<std::size_t> sequence(files_.size());
    for (std::size_t i = 0; i < sequence.size(); ++i)
        sequence[i] = i;
    const auto ranks = [&](std::size_t a, std::size_t b) {
        const LargeFile& fileA = files_[a];
        const LargeFile& fileB = files_[b];
        // Descending swaps the operands instead of negating the result: equal paths must compare
        // false both ways, as std::sort requires.
        if (column == PathColumn)
            return ascending ? fileA.path < fileB.path : fileB.path < fileA.path;
        const std::uint64_t figureA = figureOf(fileA);
        const std::uint64_t figureB = figureOf(fileB);
        if (figureA != figureB)
            return ascending ? figureA < figureB : figureA > figureB;
        return fileA.path < fileB.path;
    };
    // Must come before any row moves, as views note their positions in answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::sort(sequence.begin(), sequence.end(), ranks);
    std::vector<int> newRowOf(files_.size());
    std::vector<LargeFile> sorted;
    sorted.reserve(files_.size());
    for (std::size_t at = 0; at < sequence.size(); ++at) {
        // Sizes 5, 9, 7 sorted descending give the sequence 1, 2, 0, and so the new rows 2, 0, 1
        // for the old rows 0, 1, 2.
        newRowOf[sequence[at]] = static_cast<int>(at);
        sorted.push_back(std::move(files_[sequence[at]]));
    }
    files_ = std::move(sorted);
    // Read only now, since views may have made persistent indexes on the first signal.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after << this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
