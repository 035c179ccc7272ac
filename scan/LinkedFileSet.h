#pragma once
// The files with several names that a walk has counted, known by device and
// inode: 16 bytes a file in one open-addressed table, no node per file. Only
// files with more than one link enter it, so a tree without hard links costs
// nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

class LinkedFileSet {
public:
    // Adds the file; true when it was not in the set yet (its first name).
    bool insert(std::uint64_t device, std::uint64_t inode);
    std::size_t size() const { return count_; }
    void clear();

private:
    struct Key {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Key&) const = default;
    };
    static std::size_t slotOf(const Key& key, std::size_t mask);
    void grow();
    bool place(const Key& key);

    std::vector<Key> slots_;  // a power of two; an empty slot is the key {0, 0}
    std::size_t count_ = 0;
    bool holdsZeroKey_ = false;  // {0, 0} itself, kept aside
};
