#pragma once
// Folder paths kept as a tree: each path is its parent's path and one name.
// A million listed folders then cost their names, not their whole paths, and
// a chain thousands of folders deep stays linear in size.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scan/BlockVector.h"

class PathStore {
public:
    using Node = std::uint32_t;
    static constexpr Node kNoNode = UINT32_MAX;

    // Adds a path: `name` below `parent`, or, with kNoNode, a whole path as given.
    Node add(Node parent, std::string_view name);
    // The whole path of `node` (raw bytes), with exactly one "/" between names.
    std::string path(Node node) const;
    void appendPath(Node node, std::string& out) const;

    void clear();

    // The tree itself, for walking it without building whole paths. A node's
    // parent was always added before it (a smaller node number).
    std::size_t nodeCount() const { return entries_.size(); }
    Node parent(Node node) const { return entries_[node].parent; }
    // The node's name; for a node without a parent, its whole path.
    std::string_view name(Node node) const { return {entries_[node].name, entries_[node].length}; }

private:
    struct Entry {
        const char* name;
        std::uint32_t length;
        Node parent;
    };
    const char* storeName(std::string_view name);

    BlockVector<Entry> entries_;
    // Name bytes, in blocks that never move, so entries can point into them.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t blockSize_ = 0;
};
