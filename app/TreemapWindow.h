#pragma once
// The treemap's own window: the map of the last run and a status line that
// names the folder under the pointer with its size. The main window gives it
// the tree and learns of clicks and double-clicks by the folders' paths.

#include <QWidget>
#include <memory>

#include "run/TreemapTree.h"
#include "scan/PathStore.h"

class QLabel;
class TreemapView;

class TreemapWindow : public QWidget {
    Q_OBJECT
public:
    explicit TreemapWindow(QWidget* parent = nullptr);

    // Shows `tree`, whose folders' paths are in `paths`; both must stay until
    // the next showTree or clear.
    void showTree(std::shared_ptr<const TreemapTree> tree, const PathStore& paths);
    void clear();
    // Outlines the folder whose row names `path`; any other path outlines nothing.
    void outlinePath(PathStore::Node path);

    TreemapView& view() const { return *view_; }
    QString statusText() const;

signals:
    void folderClicked(PathStore::Node path);
    void folderDoubleClicked(PathStore::Node path);
    void folderMenuRequested(PathStore::Node path, QPoint where);

private:
    void showFolderStatus(TreemapTree::Index folder, std::uint32_t file);
    PathStore::Node pathOf(TreemapTree::Index folder) const;

    TreemapView* view_ = nullptr;
    QLabel* status_ = nullptr;
    const PathStore* paths_ = nullptr;
};
