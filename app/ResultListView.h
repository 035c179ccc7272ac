#pragma once
// The list of results: a tree view that reports a double-click anywhere in
// it, on a row or below the last one, after the view has handled it. A cell
// whose text is cut shows the whole text as its tool tip, and one column
// takes the width the view gains (or loses) when the window is resized.

#include <QTreeView>

class ResultListView : public QTreeView {
    Q_OBJECT
public:
    explicit ResultListView(QWidget* parent = nullptr);

    // `column` is `width` wide while the view is `viewWidth` wide and follows
    // the view's width from there; a width the user drags it to becomes its new base.
    void setGrowingColumn(int column, int width, int viewWidth);

    // Whether the cell's text does not fit its cell as the view draws it.
    bool isCut(const QModelIndex& index) const;

signals:
    void doubleClickedAnywhere();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTreeView::mouseDoubleClickEvent(event);
        emit doubleClickedAnywhere();
    }
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitGrowingColumn();

    int growingColumn_ = -1;
    int baseWidth_ = 0;      // the column's width at baseViewWidth_
    int baseViewWidth_ = 0;
    bool fitting_ = false;   // the view itself resizes the column
};
