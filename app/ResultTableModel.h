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
#include "scan/RowRemoval.h"

class ResultTableModel : public QAbstractTableModel, public RowsLeaving {
    Q_OBJECT
public:
    ResultTableModel(ResultTable& table, QObject* parent = nullptr);

    // Hands the rows appended or changed since the last call to the views.
    void publish();
    // Runs `change`, which may clear or re-order the table, as one reset of
    // the views; every row is known to them afterwards.
    void resetAround(const std::function<void()>& change);

    // RowsLeaving: rows taken out of the table after a run.
    void beginRemove(std::size_t first, std::size_t last) override;
    void endRemove() override;
    void beginReset() override;
    void endReset() override;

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
    std::size_t leaving_ = 0;    // rows between beginRemove and endRemove
};
