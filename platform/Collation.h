#pragma once
// The user locale's case-insensitive ordering of texts.

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

// The order (indexes 0 to count - 1) that sorts the texts `textAt(i)` ascending
// by the user locale's collation with case ignored; equal texts keep their
// order. Each text is asked for once.
std::vector<std::size_t> collationOrder(std::size_t count, const std::function<QString(std::size_t)>& textAt);

}  // namespace platform
