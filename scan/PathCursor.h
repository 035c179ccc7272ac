#pragma once
// Whole paths of a PathStore, one after another, each built from the one
// before: only the names below the folder the two paths share are replaced.
// Rows in path order then cost the bytes of their paths, not their depth.

#include <cstdint>
#include <string>
#include <vector>

#include "scan/PathStore.h"

class PathCursor {
public:
    explicit PathCursor(const PathStore& store);

    // The whole path of `node`, as PathStore::path gives it; valid until the next call.
    const std::string& moveTo(PathStore::Node node);

private:
    const PathStore& store_;
    std::string path_;
    std::vector<PathStore::Node> chain_;  // the nodes of path_, top first
    std::vector<std::size_t> ends_;       // where each node's name ends in path_
    std::vector<std::uint32_t> place_;    // per node: its place in chain_ + 1, or 0
    std::vector<PathStore::Node> climb_;
};
