#include "app/ResultListView.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>

namespace {

// The growing column never shrinks below this, so its heading stays visible.
constexpr int kGrowingMinimum = 60;

}  // namespace

ResultListView::ResultListView(QWidget* parent) : QTreeView(parent) {
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int newSize) {
        if (section == growingColumn_ && !fitting_ && isVisible())
            baseWidth_ = newSize - (width() - baseViewWidth_);
    });
}

void ResultListView::setGrowingColumn(int column, int width, int viewWidth) {
    growingColumn_ = column;
    baseWidth_ = width;
    baseViewWidth_ = viewWidth;
    fitGrowingColumn();
}

void ResultListView::fitGrowingColumn() {
    if (growingColumn_ < 0)
        return;
    fitting_ = true;
    // Until it is shown the view has no width of its own yet.
    const int gained = isVisible() ? width() - baseViewWidth_ : 0;
    header()->resizeSection(growingColumn_, std::max(kGrowingMinimum, baseWidth_ + gained));
    fitting_ = false;
}

void ResultListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    fitGrowingColumn();
}

void ResultListView::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    fitGrowingColumn();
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
    if (!isCut(index)) {
        QToolTip::hideText();
        return true;
    }
    QVariant tip = index.data(Qt::ToolTipRole);
    if (!tip.isValid())
        tip = index.data(Qt::DisplayRole);
    QToolTip::showText(help->globalPos(), tip.toString(), viewport(), visualRect(index));
    return true;
}
