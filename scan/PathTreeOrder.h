#pragma once
// Ordering rows by their folder paths through the path tree, never building
// the whole paths: paths below one folder share that folder's path as their
// beginning, so they sort as one block, placed among the folder's siblings by
// the folder's name followed by "/". Only the names of one folder's children
// are compared with each other, and a chain thousands of folders deep costs
// no more than as many rows side by side.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "scan/PathStore.h"

// A key to rank: a name, followed by "/" when `slash` is set.
struct PathKey {
    std::string_view name;
    bool slash = false;
};

// Ranks the keys of one folder's children: ranks[i] is the place of keys[i]
// in ascending order, equal keys getting equal ranks.
using PathKeyRanker = std::function<void(const std::vector<PathKey>& keys, std::vector<std::uint32_t>& ranks)>;

struct PathOrder {
    std::vector<std::uint32_t> rows;       // row numbers, ascending by path
    std::vector<std::uint32_t> groupEnds;  // where each run of equal paths ends in `rows`
};

// The rows (row i has the path `rowPaths[i]` in `store`) ascending by path as
// `rank` orders names: a folder before the folders below it, and those right
// after it unless a sibling's name sorts between the folder's name and that
// name followed by "/". Rows of equal paths keep their order. Paths whose
// top folders (nodes without a parent) begin one another are ordered by the
// tree, not as whole texts.
PathOrder pathTreeOrder(const PathStore& store, const std::vector<PathStore::Node>& rowPaths,
                        const PathKeyRanker& rank);

// Ranks 0 to count - 1 by `compare(i, j)` (negative, 0 or positive, as
// std::string::compare): equal items get equal ranks.
template <class Compare>
void rankBy(std::size_t count, Compare compare, std::vector<std::uint32_t>& ranks) {
    std::vector<std::uint32_t> sorted(count);
    for (std::uint32_t i = 0; i < count; ++i)
        sorted[i] = i;
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    ranks.resize(count);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && compare(sorted[i - 1], sorted[i]) != 0)
            ++rank;
        ranks[sorted[i]] = rank;
    }
}

// The row numbers of `order` from the last path to the first, rows of equal
// paths still in their former order.
std::vector<std::uint32_t> descendingRows(const PathOrder& order);
