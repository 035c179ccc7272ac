/*
 * Puts the map above a status line and translates between the map's folder indices and the path
 * nodes the main window works with. Signals from the view pass through pathOf and go on as paths,
 * while outlinePath goes the other way. The tree is held by the view and the path store only by
 * pointer here, so showTree and clear change the two together.
 */
#include "app/TreemapWindow.h"

#include <QLabel>
#include <QVBoxLayout>
#include <string>

#include "app/MessageText.h"
#include "app/PathDisplay.h"
#include "app/TreemapView.h"
#include "platform/PathJoin.h"
#include "scan/NumberText.h"

namespace {

constexpr int kStartWidth = 900;
constexpr int kStartHeight = 600;

}  // namespace

TreemapWindow::TreemapWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(applicationTitle() + QStringLiteral(" - ") + tr("ツリーマップ"));
    view_ = new TreemapView(this);
    status_ = new QLabel(this);
    // Folder names are foreign text: left to detect the format itself, the label could render a
    // name containing tags as rich text.
    status_->setTextFormat(Qt::PlainText);
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    // A long path must not widen the window.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch of 1 gives the map all spare height; the status line keeps its own.
    column->addWidget(view_, 1);
    column->addWidget(status_);
    resize(kStartWidth, kStartHeight);

    connect(view_, &TreemapView::hovered, this, &TreemapWindow::showFolderStatus);
    connect(view_, &TreemapView::clicked, this, [this](TreemapTree::Index folder) {
        // An index means something only within the view's present tree, so the path node is sent
        // on instead, and nothing at all when there is none.
        if (const PathStore::Node path = pathOf(folder); path != PathStore::kNoNode)
            emit folderClicked(path);
    });
    connect(view_, &TreemapView::doubleClicked, this, [this](TreemapTree::Index folder) {
        if (const PathStore::Node path = pathOf(folder); path != PathStore::kNoNode)
            emit folderDoubleClicked(path);
    });
    connect(view_, &TreemapView::menuRequested, this, [this](TreemapTree::Index folder, QPoint where) {
        if (const PathStore::Node path = pathOf(folder); path != PathStore::kNoNode)
            emit folderMenuRequested(path, where);
    });
    clear();
}

void TreemapWindow::showTree(std::shared_ptr<const TreemapTree> tree, const PathStore& paths) {
    // Only the address is kept, whereas the tree is shared: the store must outlive its use here.
    paths_ = &paths;
    view_->setTree(std::move(tree));
    status_->setText(tr("フォルダにポインタを合わせると名前とサイズが出ます"));
}

void TreemapWindow::clear() {
    view_->setTree(nullptr);
    paths_ = nullptr;
    status_->setText(QStringLiteral(" "));  // a line high, empty
}

void TreemapWindow::outlinePath(PathStore::Node path) {
    const TreemapTree* tree = view_->tree();
    // Without a tree there is nothing to look the path up in, and kNone removes the outline.
    view_->outline(tree ? tree->folderOfPath(path) : TreemapTree::kNone);
}

QString TreemapWindow::statusText() const {
    return status_->text();
}

PathStore::Node TreemapWindow::pathOf(TreemapTree::Index folder) const {
    const TreemapTree* tree = view_->tree();
    // Also answers for an empty map and for an index outside the tree, so callers need to test
    // only for kNoNode.
    if (!tree || folder >= tree->size())
        return PathStore::kNoNode;
    return tree->folder(folder).path;
}

// The path as the list shows it (decoded, control characters escaped) and
// its size in the list's kilobytes: of the folder, or of the file whose tile
// is under the pointer.
void TreemapWindow::showFolderStatus(TreemapTree::Index folder, std::uint32_t file) {
    const PathStore::Node path = pathOf(folder);
    if (path == PathStore::kNoNode || !paths_) {
        status_->setText(QStringLiteral(" "));  // a line high, empty
        return;
    }
    std::string shown = paths_->path(path);
    double size = view_->tree()->folder(folder).size;
    const auto files = view_->tree()->fileTiles(folder);
    // kNoFile, the largest 32-bit value, fails this test, which leaves the folder's own path and
    // size in place.
    if (file < files.size()) {
        platform::appendPathPart(shown, files[file].label);
        size = files[file].size;
    }
    // Both texts go into one arg call, which fills the places in a single pass: a folder name
    // containing "%2" is not itself replaced. Sizes are bytes until here, so 10240 shows as 10 KB.
    status_->setText(tr("%1　%2 KB").arg(shownPath(shown), formatNumber(roundToWhole(size / 1024.0), 0)));
}
