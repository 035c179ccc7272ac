#pragma once
// Which object a name is, asked as the tests compare what a walk told.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct NameIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// The device and inode of `path` itself, a link not followed; none when it
// cannot be asked.
std::optional<NameIdentity> identityOfName(const std::string& path);

}  // namespace platform
