#pragma once
// An exact sum of file sizes. A file holds less than 2^63 bytes, yet three
// sparse files of that size already pass 2^64, so the sum is kept in two
// 64-bit words: no tree of fewer than 2^64 such files can overflow it. The
// window's and the text report's figures are doubles made from it.

#include <cstdint>
#include <string>

class ByteSum {
public:
    ByteSum() = default;
    explicit ByteSum(std::uint64_t value) : low_(value) {}

    ByteSum& operator+=(std::uint64_t value) {
        low_ += value;
        high_ += low_ < value ? 1 : 0;  // the low word wrapped
        return *this;
    }
    ByteSum& operator+=(const ByteSum& other) {
        *this += other.low_;
        high_ += other.high_;
        return *this;
    }
    // Takes away a part of this sum (never more than it holds).
    ByteSum& operator-=(const ByteSum& part) {
        high_ -= part.high_ + (low_ < part.low_ ? 1 : 0);  // a borrow from the high word
        low_ -= part.low_;
        return *this;
    }
    bool operator==(const ByteSum&) const = default;

    // The nearest double: the figures the window and the text report show.
    double toDouble() const { return static_cast<double>(high_) * 0x1p64 + static_cast<double>(low_); }

    std::uint64_t low() const { return low_; }
    std::uint64_t high() const { return high_; }

private:
    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;  // multiples of 2^64
};

// Appends `sum` in decimal digits, no separators.
void appendDecimal(std::string& out, const ByteSum& sum);
