#include "scan/PathTreeOrder.h"

#include <algorithm>
#include <numeric>

namespace {

using Node = PathStore::Node;
constexpr std::uint32_t kNone = UINT32_MAX;

// Lists of numbers per node, kept in one array: list n is
// items[starts[n]] to items[starts[n + 1]].
struct NodeLists {
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> items;

    std::pair<const std::uint32_t*, const std::uint32_t*> of(std::size_t node) const {
        return {items.data() + starts[node], items.data() + starts[node + 1]};
    }
    bool empty(std::size_t node) const { return starts[node] == starts[node + 1]; }  // node up to lists, inclusive
};

// Groups `count` numbers by owner (kNone: the extra last list), each list in
// ascending order.
NodeLists groupBy(std::size_t lists, std::size_t count, const std::function<std::uint32_t(std::size_t)>& ownerOf) {
    NodeLists grouped;
    grouped.starts.assign(lists + 2, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t owner = ownerOf(i);
        ++grouped.starts[(owner == kNone ? lists : owner) + 1];
    }
    std::partial_sum(grouped.starts.begin(), grouped.starts.end(), grouped.starts.begin());
    grouped.items.resize(count);
    std::vector<std::uint32_t> next(grouped.starts.begin(), grouped.starts.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t owner = ownerOf(i);
        grouped.items[next[owner == kNone ? lists : owner]++] = static_cast<std::uint32_t>(i);
    }
    return grouped;
}

class TreeOrder {
public:
    TreeOrder(const PathStore& store, const std::vector<Node>& rowPaths, const PathKeyRanker& rank)
        : store_(store), rank_(rank), nodes_(store.nodeCount()) {
        rowsOf_ = groupBy(nodes_, rowPaths.size(), [&](std::size_t row) { return rowPaths[row]; });
        childrenOf_ = groupBy(nodes_, nodes_, [&](std::size_t node) { return store.parent(static_cast<Node>(node)); });
        markNodesWithRows();
    }

    PathOrder run() {
        PathOrder order;
        std::vector<Frame> stack;
        stack.push_back(frameOf({}, true));
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.items.size()) {
                stack.pop_back();
                continue;
            }
            const Item item = top.items[top.next++];
            if (item.block) {
                // Copied out first: the push may move the frame.
                std::vector<Node> group(top.values.begin() + item.begin, top.values.begin() + item.end);
                stack.push_back(frameOf(group, false));
                continue;
            }
            order.rows.insert(order.rows.end(), top.values.begin() + item.begin, top.values.begin() + item.end);
            order.groupEnds.push_back(static_cast<std::uint32_t>(order.rows.size()));
        }
        // Rows without a path (none are made so) come last rather than get lost.
        if (!rowsOf_.empty(nodes_)) {
            auto [begin, end] = rowsOf_.of(nodes_);
            order.rows.insert(order.rows.end(), begin, end);
            order.groupEnds.push_back(static_cast<std::uint32_t>(order.rows.size()));
        }
        return order;
    }

private:
    // One entry in a folder's sorted list: the rows of children with equal
    // names, or the block of everything below them.
    struct Item {
        std::uint32_t rank;
        bool block;
        std::uint32_t tie;         // the first row's number, for equal ranks
        std::uint32_t begin, end;  // rows (or, for a block, nodes) in the frame's values
    };
    struct Frame {
        std::vector<Item> items;
        std::vector<std::uint32_t> values;
        std::size_t next = 0;
    };

    void markNodesWithRows() {
        hasRows_.assign(nodes_, false);
        // Parents come before their children, so one pass from the end carries
        // the mark up to every ancestor.
        for (std::size_t node = nodes_; node-- > 0;) {
            if (!rowsOf_.empty(node))
                hasRows_[node] = true;
            const Node parent = store_.parent(static_cast<Node>(node));
            if (hasRows_[node] && parent != PathStore::kNoNode)
                hasRows_[parent] = true;
        }
    }

    // The first row of `node`, or beyond every row when it has none.
    std::uint32_t firstRow(Node node) const { return rowsOf_.empty(node) ? kNone : *rowsOf_.of(node).first; }

    bool hasChildrenWithRows(Node node) const {
        auto [begin, end] = childrenOf_.of(node);
        return std::any_of(begin, end, [&](std::uint32_t child) { return hasRows_[child]; });
    }

    // The children (with rows below them) of the nodes in `group`, or the top
    // nodes for the first frame, each with its own key and block key.
    Frame frameOf(const std::vector<Node>& group, bool top) {
        std::vector<Node> children;
        const auto addChildren = [&](std::size_t list) {
            auto [begin, end] = childrenOf_.of(list);
            for (const std::uint32_t* child = begin; child != end; ++child)
                if (hasRows_[*child])
                    children.push_back(*child);
        };
        if (top)
            addChildren(nodes_);
        for (Node node : group)
            addChildren(node);

        // Every child's own key, then a block key for each child with rows below it.
        std::vector<PathKey> keys;
        keys.reserve(children.size() + 1);
        for (Node child : children)
            keys.push_back({store_.name(child), false});
        std::vector<std::uint32_t> blockKey(children.size(), kNone);
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (!hasChildrenWithRows(children[i]))
                continue;
            const std::string_view name = store_.name(children[i]);
            blockKey[i] = static_cast<std::uint32_t>(keys.size());
            // A top path that ends with "/" already is the beginning of the paths below it.
            keys.push_back({name, !(top && !name.empty() && name.back() == '/')});
        }
        std::vector<std::uint32_t> ranks(keys.size());
        if (!keys.empty())
            rank_(keys, ranks);

        // The children by their own key's rank (ranks run from 0 without
        // gaps, so counting places them), equal names by their first row.
        std::vector<std::uint32_t> byName(children.size());
        std::vector<std::uint32_t> firstOfRank(keys.size() + 1, 0);
        for (std::size_t i = 0; i < children.size(); ++i)
            ++firstOfRank[ranks[i] + 1];
        std::partial_sum(firstOfRank.begin(), firstOfRank.end(), firstOfRank.begin());
        for (std::uint32_t i = 0; i < children.size(); ++i)
            byName[firstOfRank[ranks[i]]++] = i;
        for (std::size_t at = 0; at < byName.size();) {
            std::size_t runEnd = at + 1;
            while (runEnd < byName.size() && ranks[byName[runEnd]] == ranks[byName[at]])
                ++runEnd;
            if (runEnd - at > 1)
                std::sort(byName.begin() + static_cast<std::ptrdiff_t>(at),
                          byName.begin() + static_cast<std::ptrdiff_t>(runEnd), [&](std::uint32_t a, std::uint32_t b) {
                              return firstRow(children[a]) < firstRow(children[b]);
                          });
            at = runEnd;
        }

        Frame frame;
        const std::size_t count = children.size();
        for (std::size_t at = 0; at < count;) {
            std::size_t runEnd = at + 1;
            while (runEnd < count && ranks[byName[runEnd]] == ranks[byName[at]])
                ++runEnd;
            addRun(frame, children, byName, ranks, blockKey, at, runEnd);
            at = runEnd;
        }
        const auto before = [](const Item& a, const Item& b) {
            if (a.rank != b.rank)
                return a.rank < b.rank;
            if (a.block != b.block)
                return !a.block;
            return a.tie < b.tie;
        };
        // Without blocks (a folder of leaves) the items are in order already.
        if (!std::is_sorted(frame.items.begin(), frame.items.end(), before))
            std::sort(frame.items.begin(), frame.items.end(), before);
        return frame;
    }

    // Children of equal names: their rows as one item, in their former order,
    // and one block of everything below any of them.
    void addRun(Frame& frame, const std::vector<Node>& children, const std::vector<std::uint32_t>& byName,
                const std::vector<std::uint32_t>& ranks, const std::vector<std::uint32_t>& blockKey, std::size_t begin,
                std::size_t end) {
        const std::size_t rowsBegin = frame.values.size();
        for (std::size_t i = begin; i < end; ++i) {
            auto [first, last] = rowsOf_.of(children[byName[i]]);
            frame.values.insert(frame.values.end(), first, last);
        }
        if (frame.values.size() > rowsBegin) {
            std::sort(frame.values.begin() + static_cast<std::ptrdiff_t>(rowsBegin), frame.values.end());
            frame.items.push_back({ranks[byName[begin]], false, frame.values[rowsBegin],
                                   static_cast<std::uint32_t>(rowsBegin),
                                   static_cast<std::uint32_t>(frame.values.size())});
        }
        const std::size_t nodesBegin = frame.values.size();
        std::uint32_t tie = kNone;
        std::uint32_t rank = kNone;
        for (std::size_t i = begin; i < end; ++i) {
            if (blockKey[byName[i]] == kNone)
                continue;
            const Node child = children[byName[i]];
            frame.values.push_back(child);
            tie = std::min(tie, firstRow(child));
            if (rank == kNone)
                rank = ranks[blockKey[byName[i]]];
        }
        if (frame.values.size() > nodesBegin)
            frame.items.push_back({rank, true, tie, static_cast<std::uint32_t>(nodesBegin),
                                   static_cast<std::uint32_t>(frame.values.size())});
    }

    const PathStore& store_;
    const PathKeyRanker& rank_;
    const std::size_t nodes_;
    NodeLists rowsOf_;
    NodeLists childrenOf_;
    std::vector<bool> hasRows_;
};

}  // namespace

PathOrder pathTreeOrder(const PathStore& store, const std::vector<PathStore::Node>& rowPaths,
                        const PathKeyRanker& rank) {
    return TreeOrder(store, rowPaths, rank).run();
}

std::vector<std::uint32_t> descendingRows(const PathOrder& order) {
    std::vector<std::uint32_t> rows;
    rows.reserve(order.rows.size());
    for (std::size_t group = order.groupEnds.size(); group-- > 0;) {
        const std::uint32_t begin = group == 0 ? 0 : order.groupEnds[group - 1];
        rows.insert(rows.end(), order.rows.begin() + begin, order.rows.begin() + order.groupEnds[group]);
    }
    return rows;
}
