/*
 * Keeps each name's bytes once in large blocks and builds whole paths on demand by following
 * parent numbers. An entry points straight into a block, so entries and blocks are dropped
 * together.
 */
#include "scan/PathStore.h"

#include <algorithm>
#include <cstring>

#include "platform/PathJoin.h"

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

const char* PathStore::storeName(std::string_view name) {
    // A name is never split: with 6 bytes left, a 10-byte name opens a new block and those 6 stay
    // unused. A name above 1 MiB gets a block of its own size.
    if (blocks_.empty() || blockUsed_ + name.size() > blockSize_) {
        blockSize_ = std::max(kBlockSize, name.size());
        blocks_.emplace_back(new char[blockSize_]);  // not zeroed: pages are touched as names fill them
        blockUsed_ = 0;
    }
    char* stored = blocks_.back().get() + blockUsed_;
    if (!name.empty())
        std::memcpy(stored, name.data(), name.size());
    blockUsed_ += name.size();
    return stored;
}

PathStore::Node PathStore::add(Node parent, std::string_view name) {
    entries_.push_back(Entry{storeName(name), static_cast<std::uint32_t>(name.size()), parent});
    return static_cast<Node>(entries_.size() - 1);
}

void PathStore::appendPath(Node node, std::string& out) const {
    // Names from the top down: collect the chain first.
    thread_local std::vector<Node> chain;
    chain.clear();
    for (Node at = node; at != kNoNode; at = entries_[at].parent)
        chain.push_back(at);
    const std::size_t start = out.size();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::string_view name(entries_[*it].name, entries_[*it].length);
        // Compared with start, not zero, since out may already hold text that this path must
        // follow without a separator.
        if (out.size() == start)
            out.append(name);
        else
            platform::appendPathPart(out, name);
    }
}

std::string PathStore::path(Node node) const {
    std::string whole;
    appendPath(node, whole);
    return whole;
}

void PathStore::clear() {
    entries_.clear();
    blocks_.clear();
    blockUsed_ = blockSize_ = 0;
}
