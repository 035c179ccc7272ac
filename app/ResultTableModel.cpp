/*
 * Feeds the rows of a result table to Qt's views, which know only as many rows as published_
 * counts. Rows appended to the table stay unseen until publish announces them, and data reads the
 * table directly, so no row is copied here. Removals and resets come as begin/end pairs around the
 * change to the table, and published_ is brought up to date between Qt's own begin and end calls.
 */
#include "app/ResultTableModel.h"

#include <algorithm>

#include "app/PathDisplay.h"
#include "scan/ResultTable.h"
#include "scan/RowText.h"

namespace {

// Indexed by column number. The texts are only marked for translation here; headerData looks them
// up through tr() at each request.
const char* const kHeadings[ColumnCount] = {
    QT_TRANSLATE_NOOP("ResultTableModel", "名前"), QT_TRANSLATE_NOOP("ResultTableModel", "サイズ"),
    QT_TRANSLATE_NOOP("ResultTableModel", "構成比率"), QT_TRANSLATE_NOOP("ResultTableModel", "％")};

QVariant alignmentOf(int column) {
    return QVariant::fromValue(column == NameColumn ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                    : (Qt::AlignRight | Qt::AlignVCenter));
}

}  // namespace

ResultTableModel::ResultTableModel(ResultTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

void ResultTableModel::publish() {
    // Changes to rows the views do not know yet reach them with the insertion.
    if (const std::optional<ChangedRows> changed = table_.takeChangedRows(); changed && changed->first < published_) {
        // Cut to the known rows: with 100 published and rows 90 to 120 changed, the views hear of
        // 90 to 99, and the rest arrive below as new rows.
        const std::size_t last = std::min(changed->last, published_ - 1);
        emit dataChanged(index(static_cast<int>(changed->first), 0), index(static_cast<int>(last), ColumnCount - 1));
    }
    if (published_ < table_.size()) {
        beginInsertRows(QModelIndex(), static_cast<int>(published_), static_cast<int>(table_.size() - 1));
        published_ = table_.size();
        endInsertRows();
    }
}

void ResultTableModel::resetAround(const std::function<void()>& change) {
    beginResetModel();
    change();
    // The reset makes the views read everything again, and a range noted before a re-ordering
    // would name the wrong rows.
    table_.takeChangedRows();
    published_ = table_.size();
    endResetModel();
}

void ResultTableModel::beginRemove(std::size_t first, std::size_t last) {
    beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last));
    leaving_ = last - first + 1;
}

void ResultTableModel::endRemove() {
    // The minimum keeps the unsigned count from wrapping below zero when more rows leave than were
    // published.
    published_ -= std::min(leaving_, published_);
    leaving_ = 0;
    endRemoveRows();
}

void ResultTableModel::beginReset() {
    beginResetModel();
}

void ResultTableModel::endReset() {
    published_ = table_.size();
    endResetModel();
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(published_);
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    // During a removal the table may already be shorter than published_, so the smaller count
    // bounds the row.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= std::min(published_, table_.size()))
        return {};
    const ResultRow& shown = table_.row(static_cast<std::size_t>(index.row()));
    if (role == Qt::DisplayRole) {
        // The view elides the name in the middle: a bounded head and tail
        // show the path's true ends without laying out all of a very long
        // one; control characters show escaped, as in the report.
        if (index.column() == NameColumn)
            return shownPath(table_.paths().path(shown.path));
        // subItemText counts from 0 after the name, so column 1 asks for text 0.
        return subItemText(shown, index.column() - 1);
    }
    if (role == Qt::ToolTipRole) {
        if (index.column() != NameColumn)
            return {};
        // Lenient: broken bytes show as U+FFFD; the row keeps its raw bytes.
        return tipText(escapedText(table_.paths().path(shown.path)));
    }
    if (role == Qt::TextAlignmentRole)
        return alignmentOf(index.column());
    return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return tr(kHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return alignmentOf(section);
    if (role == Qt::ToolTipRole && !headingTips_[section].isEmpty())
        return headingTips_[section];
    return {};
}

void ResultTableModel::setHeadingTip(int column, const QString& tip) {
    if (column < 0 || column >= ColumnCount)
        return;
    headingTips_[column] = tip;
    emit headerDataChanged(Qt::Horizontal, column, column);
}
