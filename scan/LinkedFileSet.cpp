/*
 * Remembers device and inode pairs in one table probed slot by slot, so that insert can tell a
 * first sight from a repeat. The pair {0, 0} marks an empty slot and is therefore answered by a
 * flag. Room is made before place probes, and count_ rises only for a new pair.
 */
#include "scan/LinkedFileSet.h"

namespace {

constexpr std::size_t kFirstSlots = 64;

}  // namespace

bool LinkedFileSet::insert(std::uint64_t device, std::uint64_t inode) {
    const Key key{device, inode};
    if (key == Key{}) {
        if (holdsZeroKey_)
            return false;
        holdsZeroKey_ = true;
        ++count_;
        return true;
    }
    // At most half full: probes stay short.
    if ((count_ + 1) * 2 > slots_.size())
        grow();
    if (!place(key))
        return false;
    ++count_;
    return true;
}

void LinkedFileSet::clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    count_ = 0;
    holdsZeroKey_ = false;
}

// Inodes of one volume are mostly close together: mixed, so that they spread.
std::size_t LinkedFileSet::slotOf(const Key& key, std::size_t mask) {
    std::uint64_t h = key.inode * 0x9E3779B97F4A7C15ull ^ (key.device + 0x632BE59BD9B4E019ull);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & mask;
}

// False when the key was there already.
bool LinkedFileSet::place(const Key& key) {
    // A power of two less one works as a mask: of 64 slots, 63 steps on to 0. The probe ends
    // because grow keeps empty slots.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = slotOf(key, mask);; slot = (slot + 1) & mask) {
        if (slots_[slot] == key)
            return false;
        if (slots_[slot] == Key{}) {
            slots_[slot] = key;
            return true;
        }
    }
}

void LinkedFileSet::grow() {
    std::vector<Key> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? kFirstSlots : old.size() * 2, Key{});
    for (const Key& key : old)
        if (!(key == Key{}))
            place(key);
}
