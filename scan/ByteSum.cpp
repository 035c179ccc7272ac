#include "scan/ByteSum.h"

#include <array>
#include <charconv>

namespace {

constexpr std::uint64_t kBillion = 1'000'000'000;

// Divides the number held in `words` (32-bit words, most significant first)
// by a billion in place; returns the remainder. Each step divides a number
// below 2^62, so 64-bit arithmetic suffices.
std::uint64_t divideByBillion(std::array<std::uint64_t, 4>& words) {
    std::uint64_t remainder = 0;
    for (std::uint64_t& word : words) {
        const std::uint64_t current = remainder << 32 | word;
        word = current / kBillion;
        remainder = current % kBillion;
    }
    return remainder;
}

}  // namespace

void appendDecimal(std::string& out, const ByteSum& sum) {
    char digits[48];  // 2^128 has 39 digits
    char* const end = digits + sizeof digits;
    if (sum.high() == 0) {
        out.append(digits, std::to_chars(digits, end, sum.low()).ptr);
        return;
    }
    std::array<std::uint64_t, 4> words{sum.high() >> 32, sum.high() & 0xFFFFFFFF, sum.low() >> 32,
                                       sum.low() & 0xFFFFFFFF};
    // Nine digits at a time from the right, each group padded with zeros but
    // the leading one.
    char* begin = end;
    for (;;) {
        std::uint64_t group = divideByBillion(words);
        const bool last = words == std::array<std::uint64_t, 4>{};
        for (int i = 0; i < 9 && (group != 0 || !last); ++i) {
            *--begin = static_cast<char>('0' + group % 10);
            group /= 10;
        }
        if (last)
            break;
    }
    out.append(begin, end);
}
