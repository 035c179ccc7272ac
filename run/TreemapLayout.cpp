#include "run/TreemapLayout.h"

#include <algorithm>

namespace {

using Index = TreemapTree::Index;
constexpr std::uint32_t kNoRect = UINT32_MAX;

TreemapRect inset(const TreemapRect& rect, double by) {
    return {rect.x + by, rect.y + by, std::max(0.0, rect.width - 2 * by), std::max(0.0, rect.height - 2 * by)};
}

}  // namespace

// A ridge over [x1, x2] peaks in the middle; its slope at the edges is ±4
// `height` whatever the width, so small tiles are as round as large ones.
void TreemapSurface::addRidges(const TreemapRect& rect, double height) {
    if (rect.width > 0.0) {
        xx -= 4 * height / rect.width;
        x += 4 * height * (2 * rect.x + rect.width) / rect.width;
    }
    if (rect.height > 0.0) {
        yy -= 4 * height / rect.height;
        y += 4 * height * (2 * rect.y + rect.height) / rect.height;
    }
}

double worstAspectRatio(double largest, double smallest, double sum, double side) {
    const double sideSquared = side * side;
    const double sumSquared = sum * sum;
    return std::max(sideSquared * largest / sumSquared, sumSquared / (sideSquared * smallest));
}

// One thing laid out in a folder's rectangle.
struct TreemapLayout::Child {
    double size = 0.0;
    TreemapTileKind kind = TreemapTileKind::Folder;
    Index folder = TreemapTree::kNone;
    std::uint32_t file = 0;
};

// A folder placed and waiting to be laid out: its rectangle, the surface of
// the levels above it and the height of its own ridges.
struct TreemapLayout::Pending {
    Index folder = TreemapTree::kNone;
    TreemapRect rect;
    TreemapSurface surface;
    double height = 0.0;
    std::uint32_t branch = 0;
};

TreemapLayout::TreemapLayout() = default;
TreemapLayout::~TreemapLayout() = default;
TreemapLayout::TreemapLayout(TreemapLayout&&) noexcept = default;
TreemapLayout& TreemapLayout::operator=(TreemapLayout&&) noexcept = default;

// Folders wait on a list, not on the call stack: a chain thousands of
// folders deep is laid out as far as its pixels go without deep recursion.
TreemapLayout::TreemapLayout(const TreemapTree& tree, double width, double height, const TreemapLayoutStyle& style)
    : tree_(&tree), style_(style), rectOfFolder_(tree.size(), kNoRect) {
    if (tree.empty() || !(width > 0.0) || !(height > 0.0))
        return;
    pending_.push_back({0, {0.0, 0.0, width, height}, {}, style.cushionHeight, 0});
    while (!pending_.empty()) {
        const Pending next = pending_.back();
        pending_.pop_back();
        layFolder(next);
    }
    children_ = {};
    pending_ = {};
}

void TreemapLayout::layFolder(const Pending& pending) {
    rectOfFolder_[pending.folder] = static_cast<std::uint32_t>(rects_.size());
    rects_.push_back(pending.rect);
    const TreemapRect inner = inset(pending.rect, style_.frame);
    const bool splits = inner.width >= style_.smallestSplit && inner.height >= style_.smallestSplit;
    if (splits)
        collectChildren(pending.folder, inner.area());
    // Nothing to split into (or only its own files): the folder is one tile.
    if (!splits || children_.empty() || (children_.size() == 1 && children_.front().kind == TreemapTileKind::Own)) {
        addTile(TreemapTileKind::Folder, pending.folder, 0, pending.rect, pending.surface, pending.height,
                pending.branch);
        return;
    }
    TreemapSurface surface = pending.surface;
    surface.addRidges(pending.rect, pending.height);
    squarify(pending, inner, surface);
}

// The folder's children with any area, the largest first; those too small
// for a pixel of `area` join its own tile.
void TreemapLayout::collectChildren(Index folder, double area) {
    children_.clear();
    const TreemapTree::Folder& parent = tree_->folder(folder);
    double total = parent.own;
    for (const Index child : tree_->children(folder)) {
        const double size = tree_->folder(child).size;
        if (size > 0.0) {
            children_.push_back({size, TreemapTileKind::Folder, child, 0});
            total += size;
        }
    }
    const auto files = tree_->fileTiles(folder);
    for (std::uint32_t i = 0; i < files.size(); ++i) {
        if (files[i].size > 0.0) {
            children_.push_back({files[i].size, TreemapTileKind::File, folder, i});
            total += files[i].size;
        }
    }
    if (!(total > 0.0)) {
        children_.clear();
        return;
    }
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Child& a, const Child& b) { return a.size > b.size; });
    const double scale = area / total;
    double own = parent.own;
    const auto tiny = std::find_if(children_.begin(), children_.end(),
                                   [&](const Child& child) { return child.size * scale < style_.smallestTileArea; });
    for (auto it = tiny; it != children_.end(); ++it)
        own += it->size;
    children_.erase(tiny, children_.end());
    if (own > 0.0) {
        const Child ownTile{own, TreemapTileKind::Own, folder, 0};
        children_.insert(std::upper_bound(children_.begin(), children_.end(), ownTile,
                                          [](const Child& a, const Child& b) { return a.size > b.size; }),
                         ownTile);
    }
}

// Rows of children along the shorter side of what is left of `inner`, each
// row as long as adding a child does not make its worst aspect ratio worse.
void TreemapLayout::squarify(const Pending& parent, const TreemapRect& inner, const TreemapSurface& surface) {
    std::vector<Child> children;
    children.swap(children_);  // place() may not touch them; their memory serves the next folder
    double remaining = 0.0;
    for (const Child& child : children)
        remaining += child.size;
    TreemapRect free = inner;
    std::size_t first = 0;
    while (first < children.size()) {
        const bool vertical = free.width >= free.height;  // the row is a column at the left
        const double side = vertical ? free.height : free.width;
        const double scale = free.area() / remaining;
        const double largest = children[first].size * scale;
        double rowArea = largest;
        double worst = worstAspectRatio(largest, largest, rowArea, side);
        std::size_t end = first + 1;
        for (; end < children.size(); ++end) {
            const double area = children[end].size * scale;
            const double next = worstAspectRatio(largest, area, rowArea + area, side);
            if (next > worst)
                break;
            worst = next;
            rowArea += area;
        }
        const bool lastRow = end == children.size();
        const double thickness = lastRow ? (vertical ? free.width : free.height) : rowArea / side;
        double along = 0.0;
        double rowSize = 0.0;
        for (std::size_t i = first; i < end; ++i) {
            const double length = i + 1 == end ? side - along : children[i].size * scale / thickness;
            const TreemapRect rect = vertical ? TreemapRect{free.x, free.y + along, thickness, length}
                                              : TreemapRect{free.x + along, free.y, length, thickness};
            place(parent, children[i], rect, surface);
            along += length;
            rowSize += children[i].size;
        }
        if (vertical) {
            free.x += thickness;
            free.width = std::max(0.0, free.width - thickness);
        } else {
            free.y += thickness;
            free.height = std::max(0.0, free.height - thickness);
        }
        remaining -= rowSize;
        first = end;
    }
    children.clear();
    children_.swap(children);
}

void TreemapLayout::place(const Pending& parent, const Child& child, const TreemapRect& rect,
                          const TreemapSurface& surface) {
    const double height = parent.height * style_.cushionFalloff;
    // The root's children each start a branch (a colour); deeper ones keep theirs.
    const std::uint32_t branch =
        parent.folder == 0 && child.kind == TreemapTileKind::Folder ? ++nextBranch_ : parent.branch;
    if (child.kind == TreemapTileKind::Folder)
        pending_.push_back({child.folder, rect, surface, height, branch});
    else
        addTile(child.kind, child.folder, child.file, rect, surface, height, branch);
}

void TreemapLayout::addTile(TreemapTileKind kind, Index folder, std::uint32_t file, const TreemapRect& rect,
                            TreemapSurface surface, double height, std::uint32_t branch) {
    surface.addRidges(rect, height);
    if (kind == TreemapTileKind::File)
        fileTiles_.push_back(static_cast<std::uint32_t>(tiles_.size()));
    tiles_.push_back({rect, surface, folder, file, branch, kind});
}

// Few tiles are files (a run's largest ones): they are looked through.
const TreemapTile* TreemapLayout::fileTileAt(double x, double y) const {
    for (const std::uint32_t place : fileTiles_)
        if (tiles_[place].rect.contains(x, y))
            return &tiles_[place];
    return nullptr;
}

const TreemapRect* TreemapLayout::folderRect(Index folder) const {
    if (folder >= rectOfFolder_.size() || rectOfFolder_[folder] == kNoRect)
        return nullptr;
    return &rects_[rectOfFolder_[folder]];
}

// Down from the root through the child whose rectangle holds the point.
Index TreemapLayout::folderAt(double x, double y) const {
    const TreemapRect* root = folderRect(0);
    if (!root || !root->contains(x, y))
        return TreemapTree::kNone;
    Index inside = 0;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const Index child : tree_->children(inside)) {
            const TreemapRect* rect = folderRect(child);
            if (rect && rect->contains(x, y)) {
                inside = child;
                deeper = true;
                break;
            }
        }
    }
    return inside;
}
