#pragma once
// The squarified treemap (Bruls, Huizing and van Wijk, 2000) of a folder
// tree in a rectangle of pixels, with the cushion surface of every tile (van
// Wijk and van de Wetering, 1999); no painting here.
//
// Each folder's children (its child folders, its file tiles and its own
// tile) are laid out, the largest first, in rows along the shorter side of
// its rectangle less a frame on each side. Tiles smaller than a pixel are
// not laid out one by one: from the first of them on, a folder's remaining
// children join its own tile; a folder too small to split is one tile.

#include <cstdint>
#include <vector>

#include "run/TreemapTree.h"

struct TreemapRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    double area() const { return width * height; }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The height of a tile's cushion above the plane: z = xx·x² + x·x + yy·y² + y·y
// (pixel coordinates), the sum of one parabolic ridge per level above it.
struct TreemapSurface {
    double xx = 0.0;
    double x = 0.0;
    double yy = 0.0;
    double y = 0.0;

    // Adds the ridges of `rect` at `height`, in both directions.
    void addRidges(const TreemapRect& rect, double height);
};

enum class TreemapTileKind : std::uint8_t {
    Folder,  // a folder drawn whole: nothing in it, or too small to split
    Own,     // a folder's own files, with the children too small to lay out
    File,    // one of a folder's file tiles
};

struct TreemapTile {
    TreemapRect rect;
    TreemapSurface surface;
    TreemapTree::Index folder = TreemapTree::kNone;  // the folder it is, or belongs to
    std::uint32_t file = 0;                          // the file tile's place, for File
    std::uint32_t branch = 0;                        // which child of the root it lies in (0: the root's own)
    TreemapTileKind kind = TreemapTileKind::Folder;
};

struct TreemapLayoutStyle {
    double frame = 1.0;             // pixels between a folder's edge and its children's
    double smallestSplit = 3.0;     // a folder narrower or lower than this is drawn whole
    double smallestTileArea = 1.0;  // square pixels below which a tile is not laid out alone
    double cushionHeight = 0.4;     // the root's ridge height
    double cushionFalloff = 0.9;    // each level's ridges, of the level above's
};

class TreemapLayout {
public:
    TreemapLayout();
    ~TreemapLayout();
    TreemapLayout(TreemapLayout&&) noexcept;
    TreemapLayout& operator=(TreemapLayout&&) noexcept;
    // `tree` must outlive the layout (folderAt reads it).
    TreemapLayout(const TreemapTree& tree, double width, double height, const TreemapLayoutStyle& style = {});

    // The tiles to paint: every pixel of the rectangle lies in at most one.
    const std::vector<TreemapTile>& tiles() const { return tiles_; }
    // A folder's rectangle, if it was laid out on its own.
    const TreemapRect* folderRect(TreemapTree::Index folder) const;
    // The innermost folder laid out at (x, y); kNone outside the tree.
    TreemapTree::Index folderAt(double x, double y) const;
    // The file tile at (x, y), if one was laid out there.
    const TreemapTile* fileTileAt(double x, double y) const;

private:
    struct Child;
    struct Pending;
    void layFolder(const Pending& folder);
    void collectChildren(TreemapTree::Index folder, double area);
    void squarify(const Pending& parent, const TreemapRect& inner, const TreemapSurface& surface);
    void place(const Pending& parent, const Child& child, const TreemapRect& rect, const TreemapSurface& surface);
    void addTile(TreemapTileKind kind, TreemapTree::Index folder, std::uint32_t file, const TreemapRect& rect,
                 TreemapSurface surface, double height, std::uint32_t branch);

    const TreemapTree* tree_ = nullptr;  // outlives the layout
    std::vector<Child> children_;        // of the folder being laid out
    std::vector<Pending> pending_;       // folders placed, not yet laid out
    std::uint32_t nextBranch_ = 0;
    TreemapLayoutStyle style_;
    std::vector<TreemapTile> tiles_;
    std::vector<std::uint32_t> fileTiles_;     // the file tiles' places in tiles_
    std::vector<TreemapRect> rects_;           // of the folders laid out alone
    std::vector<std::uint32_t> rectOfFolder_;  // by folder; UINT32_MAX: none
};

// The worst aspect ratio (at least 1) of a row of tiles with these areas,
// the largest `largest` and the smallest `smallest`, summing to `sum`, along
// a side of length `side`: the measure the squarified layout keeps low.
double worstAspectRatio(double largest, double smallest, double sum, double side);
