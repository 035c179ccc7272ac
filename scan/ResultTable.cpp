#include "scan/ResultTable.h"

#include <algorithm>

#include "scan/NumberText.h"
#include "scan/PathDisplay.h"

namespace {

const char* const kHeadings[ColumnCount] = {"名前", "サイズ", "構成比率", "％"};

// The bar: Round(share) div 2 characters "|".
QString barText(double share) {
    const std::int64_t length = Round(share) / 2;
    return QString(static_cast<qsizetype>(std::max<std::int64_t>(length, 0)), QLatin1Char('|'));
}

}  // namespace

ResultTable::ResultTable(QObject* parent) : QAbstractTableModel(parent) {}

ResultTable::~ResultTable() = default;

void ResultTable::clear() {
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    paths_.clear();
    published_ = 0;
    clearChanges();
    endResetModel();
}

std::size_t ResultTable::appendRow(PathStore::Node path, std::int32_t depth) {
    ResultRow added;
    added.path = path;
    added.depth = depth;
    rows_.push_back(added);
    return rows_.size() - 1;
}

void ResultTable::reorder(const std::vector<std::uint32_t>& order) {
    beginResetModel();
    // In place, one cycle of the permutation at a time: a second table of a
    // million rows would cost more in fresh pages than the sort itself.
    std::vector<bool> placed(rows_.size(), false);
    for (std::size_t start = 0; start < rows_.size(); ++start) {
        if (placed[start])
            continue;
        const ResultRow first = rows_[start];
        std::size_t at = start;
        for (; order[at] != start; at = order[at]) {
            rows_[at] = rows_[order[at]];
            placed[at] = true;
        }
        rows_[at] = first;
        placed[at] = true;
    }
    published_ = rows_.size();
    clearChanges();
    endResetModel();
}

void ResultTable::completeRow(std::size_t index, double kilobytes) {
    rows_[index].kilobytes = kilobytes;
    rows_[index].phase = RowPhase::Done;
    noteChanged(index);
}

void ResultTable::finishRow(std::size_t index, double share) {
    rows_[index].share = share;
    rows_[index].phase = RowPhase::Finished;
    noteChanged(index);
}

QString ResultTable::subItem(std::size_t index, int item) const {
    return subItemText(rows_[index], item);
}

QString ResultTable::subItemText(const ResultRow& row, int item) {
    switch (row.phase) {
    case RowPhase::Entered:
        if (item == 0)
            return QStringLiteral("---- KB");
        if (item == 1)
            return QStringLiteral("quorl... ");
        return plainDecimal(row.depth);
    case RowPhase::Done:
        if (item == 0)
            return plainWholeNumber(row.kilobytes);
        if (item == 1)
            return QStringLiteral("quorl... OK");
        return plainDecimal(row.depth);
    case RowPhase::Finished:
        if (item == 0)
            return formatNumber(row.kilobytes, 0) + QStringLiteral(" KB");
        if (item == 1)
            return barText(row.share);
        // The root row is the one whose depth text was "0".
        return row.depth == 0 ? QStringLiteral("100.00%") : formatFixed(row.share) + QLatin1Char('%');
    }
    return {};
}

void ResultTable::noteChanged(std::size_t index) {
    if (index >= published_)
        return;  // the views learn of it when it is published
    if (changedFirst_ > changedLast_) {
        changedFirst_ = changedLast_ = index;
        return;
    }
    changedFirst_ = std::min(changedFirst_, index);
    changedLast_ = std::max(changedLast_, index);
}

void ResultTable::clearChanges() {
    changedFirst_ = 1;
    changedLast_ = 0;
}

void ResultTable::publish() {
    if (changedFirst_ <= changedLast_) {
        emit dataChanged(index(static_cast<int>(changedFirst_), 0),
                         index(static_cast<int>(changedLast_), ColumnCount - 1));
        clearChanges();
    }
    if (published_ < rows_.size()) {
        beginInsertRows(QModelIndex(), static_cast<int>(published_), static_cast<int>(rows_.size() - 1));
        published_ = rows_.size();
        endInsertRows();
    }
}

int ResultTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(published_);
}

int ResultTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= published_)
        return {};
    const ResultRow& shown = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        // The view elides in the middle: a bounded head and tail show the
        // path's true ends without laying out all of a very long one.
        if (index.column() == NameColumn)
            return shownPath(paths_.path(shown.path));
        return subItemText(shown, index.column() - 1);
    }
    if (role == Qt::ToolTipRole) {
        if (index.column() != NameColumn)
            return {};
        const std::string path = paths_.path(shown.path);  // lenient: broken bytes show as U+FFFD
        return tipText(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == NameColumn ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                                : (Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant ResultTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == NameColumn ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                         : (Qt::AlignRight | Qt::AlignVCenter));
    return {};
}
