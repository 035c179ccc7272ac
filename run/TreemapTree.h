#pragma once
// The folders of a run as a tree for the treemap, made from the rows: each
// row names its folder as a path store node, and a row's parent row is the
// nearest ancestor node that has one (a depth limit switched on and off
// during the walk leaves folders without a row in between).
//
// Each folder's area is the rows' figure; what its child rows do not hold
// (its own files, and folders below the depth limit) is one tile of its own.
// A folder may also carry tiles of single files (its largest ones): the own
// tile shrinks by them. A folder still open when the run was stopped has no
// sums yet: its area is what its counted children hold.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scan/PathStore.h"
#include "scan/WalkOptions.h"

class ResultTable;

class TreemapTree {
public:
    using Index = std::uint32_t;
    static constexpr Index kNone = UINT32_MAX;

    struct FileTile {
        double size = 0.0;
        std::string label;  // its path below the folder, raw bytes
    };
    struct Folder {
        PathStore::Node path = PathStore::kNoNode;
        Index parent = kNone;
        Index childBegin = 0;  // into the children list
        Index childCount = 0;
        double size = 0.0;  // the figure: everything below the folder
        double own = 0.0;   // what neither its child folders nor its file tiles hold
    };

    // The tree of `table`'s rows by `figure`; empty when there are none. The
    // first row without a row above it is the root (folder 0); any other such
    // row is left out.
    static TreemapTree fromRows(const ResultTable& table, RowFigure figure);

    bool empty() const { return folders_.empty(); }
    std::size_t size() const { return folders_.size(); }
    const Folder& folder(Index index) const { return folders_[index]; }
    // A folder's child folders, the largest first.
    std::span<const Index> children(Index index) const {
        return {children_.data() + folders_[index].childBegin, folders_[index].childCount};
    }
    // The folder whose row names `path`; kNone when none does.
    Index folderOfPath(PathStore::Node path) const;

    // Gives `folder` tiles of single files, which its own tile shrinks by
    // (never below zero); replaces any it had.
    void setFileTiles(Index folder, std::vector<FileTile> tiles);
    std::span<const FileTile> fileTiles(Index folder) const;

private:
    std::vector<Folder> folders_;  // parents before children
    std::vector<Index> children_;
    std::vector<Index> folderOfNode_;               // by path store node
    std::vector<std::vector<FileTile>> fileTiles_;  // by folder, made when first given
    std::vector<double> ownBeforeFiles_;            // by folder, with fileTiles_
};
