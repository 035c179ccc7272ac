#pragma once
// Ordering rows by their folder paths through the path tree, never building
// the whole paths: paths below one folder share that folder's path as their
// beginning, so they sort as one block, placed among the folder's siblings by
// the folder's name followed by "/". Only the names of one folder's children
// are compared with each other, and a chain thousands of folders deep costs
// no more than as many rows side by side. A folder of a million children
// costs a few bytes per child beyond what its rows hold: its names are ranked
// without copying them, and a ranker holds the keys of only some at a time
// (rankByKeys).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "scan/PathStore.h"

// A key to rank: a name, followed by "/" when `slash` is set.
struct PathKey {
    std::string_view name;
    bool slash = false;
};

// The keys of one folder's children, read from the store when asked: key i is
// the name of nodes[i], followed by "/" from `firstBlockKey` on (a top path
// that ends with "/" already, as "/" itself, gets none).
struct PathKeys {
    const PathStore& store;
    std::span<const PathStore::Node> nodes;
    std::size_t firstBlockKey;

    std::size_t size() const { return nodes.size(); }
    PathKey operator[](std::size_t index) const {
        const std::string_view name = store.name(nodes[index]);
        const bool topEndingInSlash =
            store.parent(nodes[index]) == PathStore::kNoNode && !name.empty() && name.back() == '/';
        return {name, index >= firstBlockKey && !topEndingInSlash};
    }
};

// Ranks the keys of one folder's children: ranks[i] is the place of keys[i]
// in ascending order, equal keys getting equal ranks, ranks running from 0
// without gaps.
using PathKeyRanker = std::function<void(const PathKeys& keys, std::vector<std::uint32_t>& ranks)>;

struct PathOrder {
    std::vector<std::uint32_t> rows;       // row numbers, ascending by path
    std::vector<std::uint32_t> groupEnds;  // where each run of equal paths ends in `rows`
};

// The rows (row i has the path `rowPaths[i]` in `store`) ascending by path as
// `rank` orders names: a folder before the folders below it, and those right
// after it unless a sibling's name sorts between the folder's name and that
// name followed by "/". Rows of equal paths keep their order. Paths whose
// top folders (nodes without a parent) begin one another are ordered by the
// tree, not as whole texts. `rowPaths` is let go once read.
PathOrder pathTreeOrder(const PathStore& store, std::vector<PathStore::Node> rowPaths, const PathKeyRanker& rank);

// Ranks 0 to count - 1 by `compare(i, j)` (negative, 0 or positive, as
// std::string::compare): equal items get equal ranks.
template <class Compare>
void rankBy(std::size_t count, Compare compare, std::vector<std::uint32_t>& ranks) {
    std::vector<std::uint32_t> sorted(count);
    std::iota(sorted.begin(), sorted.end(), std::uint32_t{0});
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    ranks.resize(count);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && compare(sorted[i - 1], sorted[i]) != 0)
            ++rank;
        ranks[sorted[i]] = rank;
    }
}

// How many sort keys rankByKeys holds at once: collation keys cost a hundred
// bytes or so each, a megabyte for these.
constexpr std::size_t kKeysHeld = std::size_t{1} << 13;

// Ranks 0 to count - 1 as rankBy does, by keys made with `makeKey(i)` and
// compared with `compareKeys`, holding at most `held` keys (and one per
// `held` items) at a time: up to `held` items are sorted at once; more are
// sorted `held` at a time and the sorted runs merged, their keys made a
// second time as the merge reaches them.
template <class MakeKey, class CompareKeys>
void rankByKeys(std::size_t count, MakeKey makeKey, CompareKeys compareKeys, std::vector<std::uint32_t>& ranks,
                std::size_t held = kKeysHeld) {
    using Key = decltype(makeKey(std::size_t{0}));
    ranks.resize(count);
    std::vector<std::uint32_t> sorted(count);
    std::iota(sorted.begin(), sorted.end(), std::uint32_t{0});
    std::vector<Key> keys;
    keys.reserve(std::min(count, held));
    for (std::size_t begin = 0; begin < count; begin += held) {
        const std::size_t end = std::min(count, begin + held);
        keys.clear();
        for (std::size_t i = begin; i < end; ++i)
            keys.push_back(makeKey(i));
        const auto keyOf = [&](std::uint32_t item) -> const Key& { return keys[item - begin]; };
        std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(begin),
                  sorted.begin() + static_cast<std::ptrdiff_t>(end),
                  [&](std::uint32_t a, std::uint32_t b) { return compareKeys(keyOf(a), keyOf(b)) < 0; });
        if (end == count && begin == 0) {  // all in one sort: ranked from its keys
            std::uint32_t rank = 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (i > 0 && compareKeys(keyOf(sorted[i - 1]), keyOf(sorted[i])) != 0)
                    ++rank;
                ranks[sorted[i]] = rank;
            }
            return;
        }
    }
    std::vector<Key>().swap(keys);

    // The runs merged: the heap holds each run's next item and its key.
    struct Head {
        Key key;
        std::size_t at, end;
    };
    std::vector<Head> heads;
    for (std::size_t begin = 0; begin < count; begin += held)
        heads.push_back(Head{makeKey(sorted[begin]), begin, std::min(count, begin + held)});
    const auto after = [&](const Head& a, const Head& b) { return compareKeys(a.key, b.key) > 0; };
    std::make_heap(heads.begin(), heads.end(), after);
    std::optional<Key> previous;
    std::uint32_t rank = 0;
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), after);
        Head& head = heads.back();
        if (previous && compareKeys(*previous, head.key) != 0)
            ++rank;
        ranks[sorted[head.at]] = rank;
        previous.emplace(std::move(head.key));
        if (++head.at == head.end) {
            heads.pop_back();
            continue;
        }
        head.key = makeKey(sorted[head.at]);
        std::push_heap(heads.begin(), heads.end(), after);
    }
}

// The row numbers of `order` from the last path to the first, rows of equal
// paths still in their former order.
std::vector<std::uint32_t> descendingRows(const PathOrder& order);
