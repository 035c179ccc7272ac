// The treemap of the last run in a window of its own: made when first
// opened, emptied when a run starts, drawn from the rows when a run ends
// (complete or aborted) or when it opens after one. A click in it selects the
// folder's row in the list, a double-click does what the list's does, and the
// row selected in the list is outlined in it.

#include <QItemSelectionModel>
#include <QMenu>
#include <QShortcut>
#include <QTreeView>
#include <new>

#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "app/TreemapView.h"
#include "app/TreemapWindow.h"
#include "run/TreemapFileTiles.h"
#include "run/TreemapTree.h"

void TquorlForm::showTreemap() {
    if (!treemapWindow_) {
        treemapWindow_ = new TreemapWindow(this);
        connect(treemapWindow_, &TreemapWindow::folderClicked, this, &TquorlForm::selectRowOfPath);
        connect(treemapWindow_, &TreemapWindow::folderDoubleClicked, this, [this](PathStore::Node path) {
            if (busy())
                return;
            selectRowOfPath(path);
            ListView1DblClick();
        });
        // The list's own menu, on the folder's row: the same entries act on it.
        connect(treemapWindow_, &TreemapWindow::folderMenuRequested, this, [this](PathStore::Node path, QPoint where) {
            selectRowOfPath(path);
            PopupMenu1Popup();
            PopupMenu1->popup(where);
        });
        connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { outlineRowInTreemap(selectedRow()); });
        // A click selects the folder's row: Delete moves it to the trash as in the list.
        auto* trashKey = new QShortcut(QKeySequence(Qt::Key_Delete), treemapWindow_);
        connect(trashKey, &QShortcut::activated, this, &TquorlForm::popTrashClick);
    }
    treemapWindow_->show();
    treemapWindow_->raise();
    treemapWindow_->activateWindow();
    // A map not drawn yet: one the last run ended while the window was hidden.
    if (!treemapWindow_->view().tree())
        rebuildTreemap();
}

void TquorlForm::clearTreemap() {
    if (treemapWindow_)
        treemapWindow_->clear();
}

// Drawn only while the window shows: a hidden one stays empty until shown.
void TquorlForm::rebuildTreemap() {
    if (!treemapWindow_ || busy() || !treemapWindow_->isVisible() || run_.rows().size() == 0)
        return;
    treemapWindow_->clear();
    try {
        auto tree = std::make_shared<TreemapTree>(TreemapTree::fromRows(run_.rows(), run_.rowsFigure()));
        addLargestFileTiles(*tree, run_.largestFiles(), run_.rowsFigure(), run_.rows().paths());
        treemapWindow_->showTree(std::move(tree), run_.rows().paths());
    } catch (const std::bad_alloc&) {
        return;  // a tree too large for the memory left: the map stays empty
    }
    outlineRowInTreemap(selectedRow());
}

void TquorlForm::outlineRowInTreemap(int row) {
    if (!treemapWindow_)
        return;
    const bool listed = row >= 0 && static_cast<std::size_t>(row) < run_.rows().size();
    treemapWindow_->outlinePath(listed ? run_.rows().row(static_cast<std::size_t>(row)).path : PathStore::kNoNode);
}

// The rows may be in any column's order: the one naming `path` is looked for.
void TquorlForm::selectRowOfPath(PathStore::Node path) {
    const ResultTable& rows = run_.rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows.row(row).path != path)
            continue;
        const QModelIndex index = tableModel_->index(static_cast<int>(row), 0);
        ListView1->selectionModel()->setCurrentIndex(index,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ListView1->scrollTo(index);
        return;
    }
}
