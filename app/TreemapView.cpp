/*
 * Shows a treemap and reports what the pointer does on it. A new tree only marks the layout and
 * image as stale; they are made when a paint, a pointer event or a caller next needs them, and
 * again after a change of size. Pointer events are turned into folder indices by the layout and
 * leave as signals. These indices hold for the present tree only, so a new tree resets the
 * outlined and hovered ones.
 */
#include "app/TreemapView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <new>

#include "app/TreemapPainter.h"

TreemapView::TreemapView(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // report nothing.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must cover the whole widget on each of its
    // paths.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 80);
}

void TreemapView::setTree(std::shared_ptr<const TreemapTree> tree) {
    // The layout points into the tree it was made of: it goes first.
    layout_ = TreemapLayout();
    image_ = QImage();
    tree_ = std::move(tree);
    // An invalid size never equals the widget's, which forces a layout at the next use, even at an
    // unchanged size.
    laidOutFor_ = QSize();
    outlined_ = TreemapTree::kNone;
    hovered_ = TreemapTree::kNone;
    hoveredFile_ = kNoFile;
    update();
}

void TreemapView::outline(TreemapTree::Index folder) {
    if (!tree_ || folder >= tree_->size())
        folder = TreemapTree::kNone;
    if (folder == outlined_)
        return;
    outlined_ = folder;
    update();
}

// Memory that runs out here, in an event handler, leaves the map empty: no
// exception may pass into the event loop.
void TreemapView::layOutIfStale() {
    if (!tree_ || laidOutFor_ == size())
        return;
    // Noted before the attempt: after a failure the map is not tried again on every paint and
    // mouse move, but only for another size or tree.
    laidOutFor_ = size();
    try {
        layout_ = TreemapLayout(*tree_, width(), height());
        image_ = paintTreemap(layout_, width(), height());
    } catch (const std::bad_alloc&) {
        layout_ = TreemapLayout();
        image_ = QImage();
    }
}

// A folder too small to be laid out alone shows as the one it lies in.
TreemapTree::Index TreemapView::laidOutFolderOf(TreemapTree::Index folder) {
    layOutIfStale();
    // Climbs from parent to parent until a folder has a rectangle; kNone comes back when the climb
    // finds none, as with an empty layout.
    while (folder != TreemapTree::kNone && !layout_.folderRect(folder))
        folder = tree_->folder(folder).parent;
    return folder;
}

const TreemapLayout& TreemapView::layout() {
    layOutIfStale();
    return layout_;
}

TreemapTree::Index TreemapView::folderAt(QPoint point) {
    if (!tree_)
        return TreemapTree::kNone;
    layOutIfStale();
    // Half a pixel is added to ask at the pixel's centre, the same spot the painter shades.
    return layout_.folderAt(point.x() + 0.5, point.y() + 0.5);
}

void TreemapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!tree_) {
        painter.fillRect(rect(), palette().window());
        painter.drawText(rect(), Qt::AlignCenter, tr("実行が終わるとここにツリーマップが描かれます"));
        return;
    }
    layOutIfStale();
    if (image_.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(0, 0, image_);
    const TreemapTree::Index shown = laidOutFolderOf(outlined_);
    if (shown == TreemapTree::kNone)
        return;
    // laidOutFolderOf returns either kNone or a folder that has a rectangle, so the pointer is not
    // null here.
    const TreemapRect& where = *layout_.folderRect(shown);
    // Inset by one so that the pen, two wide and centred on the line, stays inside the folder: for
    // x 5 and width 10 the line runs from 6 to 14 and the ink from 5 to 15. Very small folders
    // stop at width or height 0.
    const QRectF outline(where.x + 1, where.y + 1, std::max(0.0, where.width - 2), std::max(0.0, where.height - 2));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(outline);
    // Black dashes over the white line keep the outline visible on light and dark tiles alike.
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(outline);
}

void TreemapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const TreemapTree::Index folder = folderAt(point);
    // Relies on folderAt having just brought the layout up to date; fileTileAt is asked directly
    // and does not do so itself.
    const TreemapTile* fileTile =
        folder == TreemapTree::kNone ? nullptr : layout_.fileTileAt(point.x() + 0.5, point.y() + 0.5);
    const std::uint32_t file = fileTile ? fileTile->file : kNoFile;
    // Emits only when the folder or file changes, not for every pixel the pointer moves.
    if (folder != hovered_ || file != hoveredFile_) {
        hovered_ = folder;
        hoveredFile_ = file;
        emit hovered(folder, file);
    }
}

void TreemapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const TreemapTree::Index folder = folderAt(event->position().toPoint());
    if (folder != TreemapTree::kNone)
        emit clicked(folder);
}

void TreemapView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the first press of a double-click as an ordinary press, so clicked has already
    // gone out for it before doubleClicked does.
    if (event->button() != Qt::LeftButton)
        return;
    const TreemapTree::Index folder = folderAt(event->position().toPoint());
    if (folder != TreemapTree::kNone)
        emit doubleClicked(folder);
}

// From the keyboard the menu is of the outlined folder (the list's selected
// row), shown in its middle; from the mouse, of the folder under the pointer.
void TreemapView::contextMenuEvent(QContextMenuEvent* event) {
    const bool byKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    const TreemapTree::Index folder = byKeyboard ? outlined_ : folderAt(event->pos());
    if (folder == TreemapTree::kNone)
        return;
    QPoint where = event->globalPos();
    // Only the place comes from the enclosing laid-out folder; the signal still names the outlined
    // one, even if it is too small to be drawn. Without a rectangle the event's own position
    // stays.
    if (const TreemapRect* rect = layout_.folderRect(laidOutFolderOf(folder)); byKeyboard && rect)
        where = mapToGlobal(
            QPoint(static_cast<int>(rect->x + rect->width / 2), static_cast<int>(rect->y + rect->height / 2)));
    emit menuRequested(folder, where);
}

void TreemapView::leaveEvent(QEvent*) {
    if (hovered_ != TreemapTree::kNone) {
        hovered_ = TreemapTree::kNone;
        hoveredFile_ = kNoFile;
        emit hovered(TreemapTree::kNone, kNoFile);
    }
}
