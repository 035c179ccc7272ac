#include "run/TreemapFileTiles.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/PathJoin.h"

namespace {

using Index = TreemapTree::Index;

// A folder's child folders by their path below it (one name, or several
// where a depth limit switched during the walk left folders without a row),
// made only for the folders a file passes through.
class ChildFinder {
public:
    ChildFinder(const TreemapTree& tree, const PathStore& paths) : tree_(tree), paths_(paths) {}

    Index child(Index folder, std::string_view relative) {
        auto made = byFolder_.find(folder);
        if (made == byFolder_.end())
            made = byFolder_.emplace(folder, childrenOf(folder)).first;
        const auto found = made->second.find(std::string(relative));
        return found == made->second.end() ? TreemapTree::kNone : found->second;
    }

private:
    std::unordered_map<std::string, Index> childrenOf(Index folder) const {
        std::unordered_map<std::string, Index> children;
        const PathStore::Node top = tree_.folder(folder).path;
        for (const Index child : tree_.children(folder))
            children.emplace(relativePath(top, tree_.folder(child).path), child);
        return children;
    }

    std::string relativePath(PathStore::Node top, PathStore::Node node) const {
        std::vector<std::string_view> names;
        for (; node != top && node != PathStore::kNoNode; node = paths_.parent(node))
            names.push_back(paths_.name(node));
        std::string relative;
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            if (!relative.empty())
                relative += '/';
            relative += *name;
        }
        return relative;
    }

    const TreemapTree& tree_;
    const PathStore& paths_;
    std::unordered_map<Index, std::unordered_map<std::string, Index>> byFolder_;
};

// What of `path` lies below `root`, without the "/" between; nothing when
// `path` is not below it.
bool below(std::string_view root, std::string_view path, std::string_view& rest) {
    if (!platform::isBelow(root, path))
        return false;
    rest = path.substr(root.size() + (platform::endsWithSeparator(root) ? 0 : 1));
    return true;
}

// The deepest folder holding the file at `rest` below folder 0: the longest
// leading names that are a child's path, folder after folder. `start` is
// where the file's path below that folder begins in `rest`.
Index holdingFolder(ChildFinder& finder, std::string_view rest, std::size_t& start) {
    Index folder = 0;
    start = 0;
    for (std::size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/', slash + 1)) {
        const Index child = finder.child(folder, rest.substr(start, slash - start));
        if (child == TreemapTree::kNone)
            continue;  // the next name may complete a child's path
        folder = child;
        start = slash + 1;
    }
    return folder;
}

}  // namespace

void addLargestFileTiles(TreemapTree& tree, std::span<const LargeFile> files, RowFigure figure,
                         const PathStore& paths) {
    if (tree.empty())
        return;
    const std::string root = paths.path(tree.folder(0).path);
    ChildFinder finder(tree, paths);
    std::unordered_map<Index, std::vector<TreemapTree::FileTile>> tiles;
    std::unordered_map<Index, double> held;
    for (const LargeFile& file : files) {
        std::string_view rest;
        if (!below(root, file.path, rest))
            continue;
        std::size_t start = 0;
        const Index folder = holdingFolder(finder, rest, start);
        const double size = static_cast<double>(rowsFigureOf(figure, file.bytes, file.alloc));
        if (!(size > 0.0) || held[folder] + size > tree.folder(folder).own)
            continue;
        held[folder] += size;
        // Its path below the folder: a file below the depth limit keeps the
        // folders between.
        tiles[folder].push_back({size, std::string(rest.substr(start))});
    }
    for (auto& [folder, folderTiles] : tiles)
        tree.setFileTiles(folder, std::move(folderTiles));
}
