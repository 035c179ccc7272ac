#pragma once
// The list's view of the result table: a thin model that only adapts the rows
// and their texts (scan/RowText.h) for ListView1.
//
// Rows reach the list in batches (publish), never one signal per row during a
// walk: each batch makes the list lay out and repaint.

#include <QAbstractTableModel>
#include <QString>
#include <functional>

#include "scan/ResultTable.h"

class ResultTable;

class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ResultTableModel(ResultTable& table, QObject* parent = nullptr);

    // Hands the rows appended or changed since the last call to the views.
    void publish();
    // Runs `change`, which may clear or re-order the table, as one reset of
    // the views; every row is known to them afterwards.
    void resetAround(const std::function<void()>& change);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The tool tip of column `column`'s heading.
    void setHeadingTip(int column, const QString& tip);

private:
    ResultTable& table_;
    QString headingTips_[ColumnCount];
    std::size_t published_ = 0;  // rows the views know of
};
