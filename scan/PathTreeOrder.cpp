#include "scan/PathTreeOrder.h"

#include <algorithm>
#include <numeric>
#include <span>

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

std::size_t listSize(const NodeLists& lists, std::size_t node) {
    return lists.starts[node + 1] - lists.starts[node];
}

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

    PathOrder run(std::size_t rowCount) {
        // Room for every row at once: grown by doubling, the two lists would
        // briefly need three times theirs.
        order_.rows.reserve(rowCount);
        order_.groupEnds.reserve(rowCount);
        std::vector<Frame> stack;
        stack.push_back(frameOf({}, true));
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.nextBlock < top.blocks.size() && top.blocks[top.nextBlock].before == top.nextNamed) {
                const Block block = top.blocks[top.nextBlock++];
                // Copied out first: the push may move the frame.
                const std::vector<Node> group(top.blockNodes.begin() + block.begin, top.blockNodes.begin() + block.end);
                stack.push_back(frameOf(group, false));
                continue;
            }
            if (top.nextNamed == top.named.size()) {
                stack.pop_back();
                continue;
            }
            top.nextNamed = addNamedRows(top, top.nextNamed);
        }
        // Rows without a path (none are made so) come last rather than get lost.
        if (!rowsOf_.empty(nodes_)) {
            auto [begin, end] = rowsOf_.of(nodes_);
            order_.rows.insert(order_.rows.end(), begin, end);
            order_.groupEnds.push_back(static_cast<std::uint32_t>(order_.rows.size()));
        }
        return std::move(order_);
    }

private:
    // Everything below the children of equal names, as one block placed
    // among their siblings by the key "name/".
    struct Block {
        std::uint32_t rank;        // of the key "name/"
        std::uint32_t tie;         // the first row below, for equal ranks
        std::uint32_t before;      // it follows the named children before this place
        std::uint32_t begin, end;  // its children in the frame's blockNodes
    };
    // One folder's children (or several folders' of equal names) in order:
    // each child's own rows by its name, the blocks among them.
    struct Frame {
        std::vector<Node> named;     // by name, equal names by their first row
        std::vector<bool> sameName;  // named[i]'s name equals named[i - 1]'s
        std::vector<Block> blocks;   // in order
        std::vector<Node> blockNodes;
        std::size_t nextNamed = 0;
        std::size_t nextBlock = 0;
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

    // How many children of `group` (or of the top, for the first frame)
    // have rows below them, and how many of those have children with rows.
    std::pair<std::size_t, std::size_t> keyCount(const std::vector<Node>& group, bool top) const {
        std::size_t children = 0;
        std::size_t blocks = 0;
        const auto countChildren = [&](std::size_t list) {
            auto [begin, end] = childrenOf_.of(list);
            for (const std::uint32_t* child = begin; child != end; ++child) {
                if (!hasRows_[*child])
                    continue;
                ++children;
                if (hasChildrenWithRows(*child))
                    ++blocks;
            }
        };
        if (top)
            countChildren(nodes_);
        for (Node node : group)
            countChildren(node);
        return {children, blocks};
    }

    // The rows of the children of equal names from frame.named[at] on, in
    // their former order, as one group; returns where the next name begins.
    std::size_t addNamedRows(const Frame& frame, std::size_t at) {
        std::size_t end = at + 1;
        while (end < frame.named.size() && frame.sameName[end])
            ++end;
        const std::size_t begin = order_.rows.size();
        for (std::size_t i = at; i < end; ++i) {
            auto [first, last] = rowsOf_.of(frame.named[i]);
            order_.rows.insert(order_.rows.end(), first, last);
        }
        if (end - at > 1)
            std::sort(order_.rows.begin() + static_cast<std::ptrdiff_t>(begin), order_.rows.end());
        if (order_.rows.size() > begin)
            order_.groupEnds.push_back(static_cast<std::uint32_t>(order_.rows.size()));
        return end;
    }

    // The children (with rows below them) of the nodes in `group`, or the top
    // nodes for the first frame, in order. Kept lean for a folder of a
    // million children: three numbers a child while it is made, one after.
    Frame frameOf(const std::vector<Node>& group, bool top) {
        // The children, then again each child with rows below it: its own
        // name is key i, "name/" a key after all the children's. A folder of
        // leaves that all have rows (a flat folder) is ranked straight from
        // its list of children.
        const auto [count, blocks] = keyCount(group, top);  // children and their "name/" keys
        std::vector<Node> copied;
        std::span<const Node> keyNodes;
        std::vector<std::uint32_t> withBlock;  // the children with rows below, ascending
        if (!top && group.size() == 1 && blocks == 0 && count == listSize(childrenOf_, group[0])) {
            auto [begin, end] = childrenOf_.of(group[0]);
            keyNodes = std::span<const Node>(begin, end);
        } else {
            copied.reserve(count + blocks);
            const auto addChildren = [&](std::size_t list) {
                auto [begin, end] = childrenOf_.of(list);
                for (const std::uint32_t* child = begin; child != end; ++child)
                    if (hasRows_[*child])
                        copied.push_back(*child);
            };
            if (top)
                addChildren(nodes_);
            for (Node node : group)
                addChildren(node);
            for (std::uint32_t i = 0; i < count; ++i) {
                if (!hasChildrenWithRows(copied[i]))
                    continue;
                withBlock.push_back(i);
                copied.push_back(copied[i]);
            }
            keyNodes = copied;
        }
        std::vector<std::uint32_t> ranks;
        if (!keyNodes.empty())
            rank_(PathKeys{store_, keyNodes, count}, ranks);

        std::vector<std::uint32_t> byName = childrenByName(count, keyNodes, ranks);
        Frame frame;
        frame.sameName.resize(count);
        // The block of the children with equal names, at the place of their
        // first "name/" key.
        for (std::size_t at = 0; at < count;) {
            std::size_t runEnd = at + 1;
            while (runEnd < count && ranks[byName[runEnd]] == ranks[byName[at]])
                ++runEnd;
            Block block{kNone, kNone, 0, static_cast<std::uint32_t>(frame.blockNodes.size()), 0};
            for (std::size_t i = at; i < runEnd; ++i) {
                frame.sameName[i] = i > at;
                const Node child = keyNodes[byName[i]];
                const auto found = std::lower_bound(withBlock.begin(), withBlock.end(), byName[i]);
                if (found == withBlock.end() || *found != byName[i])
                    continue;
                const std::size_t key = count + static_cast<std::size_t>(found - withBlock.begin());
                frame.blockNodes.push_back(child);
                block.tie = std::min(block.tie, firstRow(child));
                if (block.rank == kNone)
                    block.rank = ranks[key];
            }
            block.end = static_cast<std::uint32_t>(frame.blockNodes.size());
            if (block.end > block.begin)
                frame.blocks.push_back(block);
            at = runEnd;
        }
        // A block goes after every name that sorts before "name/" or equal to it.
        std::stable_sort(frame.blocks.begin(), frame.blocks.end(), [](const Block& a, const Block& b) {
            return a.rank != b.rank ? a.rank < b.rank : a.tie < b.tie;
        });
        for (Block& block : frame.blocks)
            block.before = static_cast<std::uint32_t>(
                std::partition_point(byName.begin(), byName.end(),
                                     [&](std::uint32_t child) { return ranks[child] <= block.rank; }) -
                byName.begin());
        for (std::uint32_t& child : byName)
            child = keyNodes[child];
        frame.named = std::move(byName);
        return frame;
    }

    // Children 0 to count - 1 by the rank of their own key, equal names by
    // their first row. Sorted in place: a table of counts per rank would
    // cost as much again for a folder of a million children.
    std::vector<std::uint32_t> childrenByName(std::size_t count, std::span<const Node> keyNodes,
                                              const std::vector<std::uint32_t>& ranks) const {
        std::vector<std::uint32_t> byName(count);
        std::iota(byName.begin(), byName.end(), std::uint32_t{0});
        std::sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (ranks[a] != ranks[b])
                return ranks[a] < ranks[b];
            const std::uint32_t firstA = firstRow(keyNodes[a]);
            const std::uint32_t firstB = firstRow(keyNodes[b]);
            return firstA != firstB ? firstA < firstB : a < b;
        });
        return byName;
    }

    const PathStore& store_;
    const PathKeyRanker& rank_;
    const std::size_t nodes_;
    NodeLists rowsOf_;
    NodeLists childrenOf_;
    std::vector<bool> hasRows_;
    PathOrder order_;
};

}  // namespace

PathOrder pathTreeOrder(const PathStore& store, std::vector<PathStore::Node> rowPaths, const PathKeyRanker& rank) {
    TreeOrder order(store, rowPaths, rank);
    const std::size_t rowCount = rowPaths.size();
    std::vector<PathStore::Node>().swap(rowPaths);  // grouped by node now
    return order.run(rowCount);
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
