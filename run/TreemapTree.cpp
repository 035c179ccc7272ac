/*
 * Turns the table's flat rows into a tree in three steps: folders are appended in node order,
 * sizes are summed from the last folder back to the root, and each folder's children become one
 * sorted range of a shared list. The first two steps rest on parents having lower indexes than
 * their children. Later, setFileTiles moves part of a folder's own size into file tiles, leaving
 * its total and children as they were.
 */
#include "run/TreemapTree.h"

#include <algorithm>
#include <numeric>

#include "scan/ResultTable.h"

namespace {

using Index = TreemapTree::Index;

// The row's figure when its sums are in; none while it is only entered.
bool hasSums(const ResultRow& row) {
    return row.phase != RowPhase::Entered;
}

double figureOf(const ResultRow& row, RowFigure figure) {
    return rowsFigureOf(figure, row.bytes, row.allocBytes).toDouble();
}

}  // namespace

TreemapTree TreemapTree::fromRows(const ResultTable& table, RowFigure figure) {
    TreemapTree tree;
    const PathStore& paths = table.paths();
    const std::size_t nodes = paths.nodeCount();
    std::vector<std::uint32_t> rowOfNode(nodes, UINT32_MAX);
    for (std::size_t row = 0; row < table.size(); ++row)
        rowOfNode[table.row(row).path] = static_cast<std::uint32_t>(row);

    // Node order puts parents first: the nearest folder above a node is its
    // parent's folder, or the one nearest above the parent.
    tree.folderOfNode_.assign(nodes, kNone);
    // Per node, the folder its child nodes hang under: with rows for a and a/b/c only, b passes on
    // a's index, so c's parent is a.
    std::vector<Index> nearestAbove(nodes, kNone);
    for (PathStore::Node node = 0; node < nodes; ++node) {
        const PathStore::Node parent = paths.parent(node);
        const Index above = parent == PathStore::kNoNode ? kNone : nearestAbove[parent];
        nearestAbove[node] = above;
        if (rowOfNode[node] == UINT32_MAX)
            continue;
        if (above == kNone && !tree.folders_.empty())
            continue;  // a second root: not part of the run's tree
        const Index index = static_cast<Index>(tree.folders_.size());
        Folder folder;
        folder.path = node;
        folder.parent = above;
        const ResultRow& row = table.row(rowOfNode[node]);
        // -1 marks a missing sum, since 0 is a valid size.
        folder.size = hasSums(row) ? figureOf(row, figure) : -1.0;  // summed below from its children
        tree.folders_.push_back(folder);
        tree.folderOfNode_[node] = index;
        nearestAbove[node] = index;
    }

    // Children after parents: sums go up in one pass from the last folder.
    std::vector<double> childSum(tree.folders_.size(), 0.0);
    for (std::size_t i = tree.folders_.size(); i-- > 0;) {
        Folder& folder = tree.folders_[i];
        if (folder.size < 0.0)
            folder.size = childSum[i];
        folder.own = std::max(0.0, folder.size - childSum[i]);
        if (folder.parent != kNone) {
            childSum[folder.parent] += folder.size;
            tree.folders_[folder.parent].childCount += 1;
        }
    }

    // Counts of 2, 0, 1 and 0 give begins 0, 2, 2 and 3. childCount restarts at zero to serve as
    // the fill position below, and ends at its old value.
    Index next = 0;
    for (Folder& folder : tree.folders_) {
        folder.childBegin = next;
        next += folder.childCount;
        folder.childCount = 0;
    }
    tree.children_.resize(next);
    // Folder 0 is the root and the only one without a parent, so the fill starts at 1.
    for (Index i = 1; i < tree.folders_.size(); ++i) {
        Folder& parent = tree.folders_[tree.folders_[i].parent];
        tree.children_[parent.childBegin + parent.childCount++] = i;
    }
    for (const Folder& folder : tree.folders_) {
        const auto begin = tree.children_.begin() + folder.childBegin;
        std::sort(begin, begin + folder.childCount, [&](Index a, Index b) {
            const double sizeA = tree.folders_[a].size;
            const double sizeB = tree.folders_[b].size;
            // Equal sizes fall back to the index, which keeps the order the same on every build.
            return sizeA != sizeB ? sizeA > sizeB : a < b;
        });
    }
    return tree;
}

TreemapTree::Index TreemapTree::folderOfPath(PathStore::Node path) const {
    return path < folderOfNode_.size() ? folderOfNode_[path] : kNone;
}

void TreemapTree::setFileTiles(Index folder, std::vector<FileTile> tiles) {
    if (fileTiles_.empty()) {
        fileTiles_.resize(folders_.size());
        ownBeforeFiles_.resize(folders_.size());
        for (std::size_t i = 0; i < folders_.size(); ++i)
            ownBeforeFiles_[i] = folders_[i].own;
    }
    const double held = std::accumulate(tiles.begin(), tiles.end(), 0.0,
                                        [](double sum, const FileTile& tile) { return sum + tile.size; });
    // Subtracting from the saved value lets a later call replace an earlier one: own 100 with
    // tiles of 30 gives 70, then tiles of 50 give 50, not 20.
    folders_[folder].own = std::max(0.0, ownBeforeFiles_[folder] - held);
    fileTiles_[folder] = std::move(tiles);
}

std::span<const TreemapTree::FileTile> TreemapTree::fileTiles(Index folder) const {
    if (fileTiles_.empty())
        return {};
    return fileTiles_[folder];
}
