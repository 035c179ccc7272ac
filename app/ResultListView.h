#pragma once
// The list of results: a tree view that reports a double-click anywhere in
// it, on a row or below the last one, after the view has handled it.
//
// Only one column (the name) is cut in the middle when it is too narrow, and
// shows its whole text as a tool tip; the other columns never elide. The size
// column widens to the widest figure its rows hold, a bar longer than its
// column ends at the column's edge with no "…", and one column takes the
// width the view gains (or loses) when the window is resized. Ctrl+C copies
// the current row's whole path as the list shows it.

#include <QTreeView>

class ResultTable;
class ResultItemDelegate;

class ResultListView : public QTreeView {
    Q_OBJECT
public:
    explicit ResultListView(QWidget* parent = nullptr);

    // `column` is `width` wide while the view is `viewWidth` wide and follows
    // the view's width from there; a width the user drags it to becomes its new base.
    void setGrowingColumn(int column, int width, int viewWidth);

    // The only column whose text is cut in the middle (the view's elide mode).
    void setElidingColumn(int column);
    // A column whose too long text simply ends at the cell's edge.
    void setCutColumn(int column);
    // `column` shows the size figures of `table`'s rows: at least `width`
    // wide, wider when a figure needs it. The growing column gives up what it
    // gains, so the figures stay in view.
    void setFigureColumn(int column, int width, const ResultTable* table);

    // What a cell needs to show `text` whole, as the view's delegate measures it.
    int cellWidthFor(const QString& text) const;

    // Whether the cell's text does not fit its cell as the view draws it.
    bool isCut(const QModelIndex& index) const;

signals:
    void doubleClickedAnywhere();

public slots:
    void reset() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTreeView::mouseDoubleClickEvent(event);
        emit doubleClickedAnywhere();
    }
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    void fitGrowingColumn();
    // The rows the viewport shows, at least in part (the last row when it
    // is not filled).
    int firstRowInView() const;
    int lastRowInView() const;
    int figureWidening() const;
    // Takes the figures of rows first..last into the widest seen, and widens
    // the figure column when a longer one appeared.
    void noteFigures(int first, int last);
    void fitFigureColumn();

    ResultItemDelegate* delegate_;
    int growingColumn_ = -1;
    int baseWidth_ = 0;  // the column's width at baseViewWidth_
    int baseViewWidth_ = 0;
    bool fitting_ = false;  // the view itself resizes a column

    int figureColumn_ = -1;
    int figureBase_ = 0;                 // its width before any figure widened it
    const ResultTable* rows_ = nullptr;  // the rows shown: their figures and paths
    bool figureDragged_ = false;         // the user gave it a width of their own
    double widestDone_ = -1;             // the largest kilobytes shown whole, none yet
    double widestFinished_ = -1;         // the largest shown with separators and "KB"
    QString widestPattern_;              // what the width was last measured for
};
