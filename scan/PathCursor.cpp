/*
 * Turns nodes into whole paths by editing one string: it climbs to the nearest node still on the
 * current chain, cuts the string back to there and appends the names below.
 */
#include "scan/PathCursor.h"

#include "platform/PathJoin.h"

// Sized once, so moveTo must not get nodes added to the store later.
PathCursor::PathCursor(const PathStore& store) : store_(store), place_(store.nodeCount(), 0) {}

const std::string& PathCursor::moveTo(PathStore::Node node) {
    // Up from `node` to the first folder the current path runs through.
    climb_.clear();
    PathStore::Node at = node;
    while (at != PathStore::kNoNode && place_[at] == 0) {
        climb_.push_back(at);
        at = store_.parent(at);
    }
    // From a/b/c to a/d: a has place 1, so b and c go.
    const std::size_t keep = at == PathStore::kNoNode ? 0 : place_[at];
    while (chain_.size() > keep) {
        place_[chain_.back()] = 0;
        chain_.pop_back();
        ends_.pop_back();
    }
    path_.resize(ends_.empty() ? 0 : ends_.back());
    for (auto it = climb_.rbegin(); it != climb_.rend(); ++it) {
        if (path_.empty())
            path_.append(store_.name(*it));
        else
            platform::appendPathPart(path_, store_.name(*it));
        chain_.push_back(*it);
        ends_.push_back(path_.size());
        place_[*it] = static_cast<std::uint32_t>(chain_.size());
    }
    return path_;
}
