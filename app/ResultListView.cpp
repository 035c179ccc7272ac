#include "app/ResultListView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "app/PathDisplay.h"
#include "scan/ResultTable.h"
#include "scan/RowText.h"

namespace {

// The growing column never shrinks below this, so its heading stays visible.
constexpr int kGrowingMinimum = 60;

QStyle* styleOf(const QWidget* widget) {
    return widget ? widget->style() : QApplication::style();
}

// The room a cell's text has, as the style draws it: the cell less a margin
// on each side.
qreal textRoom(const QStyleOptionViewItem& option) {
    const int margin = styleOf(option.widget)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return option.rect.width() - 2 * margin;
}

// The longest start of `text` that fits `room`, cut between characters.
QString cutToRoom(const QString& text, const QFont& font, qreal room) {
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    qsizetype fits = 0;
    qsizetype fails = text.size();
    while (fails - fits > 1) {
        const qsizetype middle = (fits + fails) / 2;
        (metrics.horizontalAdvance(text.left(middle)) <= room ? fits : fails) = middle;
    }
    if (fits > 0 && text.at(fits).isLowSurrogate())
        --fits;
    return text.left(fits);
}

// The figure with each digit made the font's widest, so one measure holds
// for every figure of as many digits and separators.
QString widestDigitsLike(const QString& figure, const QFont& font) {
    const QFontMetricsF metrics(font);
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    QString pattern = figure;
    for (QChar& c : pattern) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = widest;
    }
    return pattern;
}

}  // namespace

// Elides only in the one eliding column; cuts the text of the cut column at
// the cell's edge.
class ResultItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int elidingColumn = -1;
    int cutColumn = -1;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        if (index.column() == cutColumn && shown.rect.width() > 0)
            shown.text = cutToRoom(shown.text, shown.font, textRoom(shown));
        styleOf(shown.widget)->drawControl(QStyle::CE_ItemViewItem, &shown, painter, shown.widget);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != elidingColumn)
            option->textElideMode = Qt::ElideNone;
    }
};

ResultListView::ResultListView(QWidget* parent) : QTreeView(parent), delegate_(new ResultItemDelegate(this)) {
    setItemDelegate(delegate_);
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int newSize) {
        if (fitting_ || !isVisible())
            return;
        if (section == growingColumn_)
            baseWidth_ = newSize - (width() - baseViewWidth_) + figureWidening();
        else if (section == figureColumn_)
            figureDragged_ = true;
    });
}

void ResultListView::setGrowingColumn(int column, int width, int viewWidth) {
    growingColumn_ = column;
    baseWidth_ = width;
    baseViewWidth_ = viewWidth;
    fitGrowingColumn();
}

void ResultListView::setElidingColumn(int column) {
    delegate_->elidingColumn = column;
}

void ResultListView::setCutColumn(int column) {
    delegate_->cutColumn = column;
}

void ResultListView::setFigureColumn(int column, int width, const ResultTable* table) {
    figureColumn_ = column;
    figureBase_ = width;
    rows_ = table;
    figureDragged_ = false;
    widestPattern_.clear();
    reset();
}

int ResultListView::cellWidthFor(const QString& text) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
}

void ResultListView::fitGrowingColumn() {
    if (growingColumn_ < 0)
        return;
    fitting_ = true;
    // Until it is shown the view has no width of its own yet.
    const int gained = isVisible() ? width() - baseViewWidth_ : 0;
    header()->resizeSection(growingColumn_, std::max(kGrowingMinimum, baseWidth_ + gained - figureWidening()));
    fitting_ = false;
}

int ResultListView::figureWidening() const {
    // What the figure column took beyond its base, the growing one gives up.
    if (figureColumn_ < 0 || figureDragged_)
        return 0;
    return std::max(0, header()->sectionSize(figureColumn_) - figureBase_);
}

void ResultListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    fitGrowingColumn();
}

void ResultListView::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    fitGrowingColumn();
}

void ResultListView::reset() {
    QTreeView::reset();
    // A new run, or the rows in a new order: the widest figure anew.
    widestDone_ = -1;
    widestFinished_ = -1;
    if (model())
        noteFigures(0, model()->rowCount() - 1);
}

void ResultListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTreeView::rowsInserted(parent, start, end);
    noteFigures(start, end);
}

void ResultListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    // Only the changed rows in view need the tree view's attention: for each
    // row it is told of, it refreshes the row's height and works out where
    // the row is drawn, a third of a second for a whole table of a million
    // rows. Rows out of view are drawn from the table when scrolled to.
    if (topLeft.isValid() && bottomRight.isValid()) {
        const int top = std::max(topLeft.row(), firstRowInView());
        const int bottom = std::min(bottomRight.row(), lastRowInView());
        if (top <= bottom)
            QTreeView::dataChanged(topLeft.siblingAtRow(top), bottomRight.siblingAtRow(bottom), roles);
        noteFigures(topLeft.row(), bottomRight.row());
    }
}

int ResultListView::firstRowInView() const {
    const QModelIndex first = indexAt(QPoint(0, 0));
    return first.isValid() ? first.row() : 0;
}

int ResultListView::lastRowInView() const {
    const QModelIndex last = indexAt(QPoint(0, viewport()->height() - 1));
    return last.isValid() ? last.row() : (model() ? model()->rowCount() - 1 : -1);
}

void ResultListView::noteFigures(int first, int last) {
    if (figureColumn_ < 0 || !rows_)
        return;
    // Only numbers are compared here, a few nanoseconds a row; texts are made
    // and measured only when a larger figure appeared.
    const double doneBefore = widestDone_;
    const double finishedBefore = widestFinished_;
    const auto end = static_cast<std::size_t>(std::max(last + 1, 0));
    for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < end && i < rows_->size(); ++i) {
        const ResultRow& row = rows_->row(i);
        if (row.phase == RowPhase::Done)
            widestDone_ = std::max(widestDone_, row.kilobytes);
        else if (row.phase == RowPhase::Finished)
            widestFinished_ = std::max(widestFinished_, row.kilobytes);
    }
    if (widestDone_ != doneBefore || widestFinished_ != finishedBefore || widestPattern_.isEmpty())
        fitFigureColumn();
}

void ResultListView::fitFigureColumn() {
    // The widest text a size cell shows: a whole number while the walk runs
    // (or after an abort), with separators and "KB" once finished.
    QString figures;
    if (widestDone_ >= 0)
        figures += subItemText({PathStore::kNoNode, 1, widestDone_, 0.0, RowPhase::Done}, 0);
    figures += QLatin1Char('\n');
    if (widestFinished_ >= 0)
        figures += subItemText({PathStore::kNoNode, 1, widestFinished_, 0.0, RowPhase::Finished}, 0);
    const QString pattern = widestDigitsLike(figures, font());
    if (pattern == widestPattern_)
        return;
    widestPattern_ = pattern;
    int needed = 0;
    for (const QString& text : pattern.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        needed = std::max(needed, cellWidthFor(text));
    const int current = header()->sectionSize(figureColumn_);
    const int target = figureDragged_ ? std::max(current, needed) : std::max(figureBase_, needed);
    if (target == current)
        return;
    fitting_ = true;
    header()->resizeSection(figureColumn_, target);
    fitting_ = false;
    fitGrowingColumn();
}

void ResultListView::keyPressEvent(QKeyEvent* event) {
    // The row's whole path, escaped as shown, whichever cell is current: the
    // view's own copy would take the cell's text, a long path's cut one.
    if (event->matches(QKeySequence::Copy) && rows_) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && static_cast<std::size_t>(current.row()) < rows_->size()) {
            if (QClipboard* clipboard = QGuiApplication::clipboard())
                clipboard->setText(escapedText(rows_->caption(static_cast<std::size_t>(current.row()))));
        }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool ResultListView::isCut(const QModelIndex& index) const {
    if (!index.isValid())
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return itemDelegateForIndex(index)->sizeHint(option, index).width() > option.rect.width();
}

bool ResultListView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    // A cut bar says nothing more as a tip.
    if (!isCut(index) || index.column() == delegate_->cutColumn) {
        QToolTip::hideText();
        return true;
    }
    QVariant tip = index.data(Qt::ToolTipRole);
    if (!tip.isValid())
        tip = index.data(Qt::DisplayRole);
    QToolTip::showText(help->globalPos(), tip.toString(), viewport(), visualRect(index));
    return true;
}
