#pragma once
// The list of results: a tree view that reports a double-click anywhere in
// it, on a row or below the last one, after the view has handled it.

#include <QTreeView>

class ResultListView : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

signals:
    void doubleClickedAnywhere();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTreeView::mouseDoubleClickEvent(event);
        emit doubleClickedAnywhere();
    }
};
