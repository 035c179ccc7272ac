#pragma once
// A growing array kept in blocks of a fixed number of elements. Appending
// never moves what is already there: a std::vector doubling past half a
// million rows copies tens of megabytes into fresh pages at once, which stops
// a walk (and the window pumped by it) for a tenth of a second, and briefly
// needs three times the room. Here growth costs one new block at a time.

#include <cstddef>
#include <memory>
#include <vector>

template <class T, std::size_t kBlockShift = 12>
class BlockVector {
public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t index) { return blocks_[index >> kBlockShift][index & (kBlockSize - 1)]; }
    const T& operator[](std::size_t index) const { return blocks_[index >> kBlockShift][index & (kBlockSize - 1)]; }

    void push_back(const T& value) {
        if ((size_ & (kBlockSize - 1)) == 0 && (size_ >> kBlockShift) == blocks_.size())
            blocks_.push_back(std::make_unique<T[]>(kBlockSize));
        (*this)[size_] = value;
        ++size_;
    }

    // Keeps the first `count` elements (no more than it holds); the blocks
    // no longer used are given back.
    void truncate(std::size_t count) {
        size_ = count;
        blocks_.resize((count + kBlockSize - 1) >> kBlockShift);
    }

    // Empties it and gives its memory back.
    void clear() {
        blocks_.clear();
        blocks_.shrink_to_fit();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};
