#pragma once
// The treemap itself as a widget: the run's folders laid out in its size and
// painted into an image once per tree and size, one folder outlined; it names
// the folder under the pointer, clicked and double-clicked.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "run/TreemapLayout.h"
#include "run/TreemapTree.h"

class TreemapView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kNoFile = UINT32_MAX;
    explicit TreemapView(QWidget* parent = nullptr);

    // The tree drawn from now on; none (nullptr) leaves the map empty.
    void setTree(std::shared_ptr<const TreemapTree> tree);
    const TreemapTree* tree() const { return tree_.get(); }
    // Outlines `folder` (kNone: nothing); one not laid out alone (too small)
    // shows as the folder it lies in.
    void outline(TreemapTree::Index folder);
    TreemapTree::Index outlined() const { return outlined_; }
    // The innermost folder at `point`, laid out for the present size first.
    TreemapTree::Index folderAt(QPoint point);
    // The layout for the present size (the map is laid out again when its size changes).
    const TreemapLayout& layout();

signals:
    // The folder under the pointer (kNone: none), and the file tile there of
    // its tiles (kNoFile: none).
    void hovered(TreemapTree::Index folder, std::uint32_t file);
    void clicked(TreemapTree::Index folder);
    void doubleClicked(TreemapTree::Index folder);
    // The pop-up menu asked for on `folder`, to be shown at `where` (global).
    void menuRequested(TreemapTree::Index folder, QPoint where);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layOutIfStale();
    TreemapTree::Index laidOutFolderOf(TreemapTree::Index folder);

    std::shared_ptr<const TreemapTree> tree_;
    TreemapLayout layout_;
    QImage image_;
    QSize laidOutFor_;  // invalid: not laid out for the present tree
    TreemapTree::Index outlined_ = TreemapTree::kNone;
    TreemapTree::Index hovered_ = TreemapTree::kNone;
    std::uint32_t hoveredFile_ = kNoFile;
};
