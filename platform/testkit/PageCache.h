#pragma once
// The kernel's caches of file contents, folders and inodes, for the
// benchmark's cold runs.

#include <optional>
#include <string>

namespace platform {

// Writes dirty data out and drops the caches (as `sync; echo 3 >
// /proc/sys/vm/drop_caches`), so the next walk reads from the disk. Needs
// root. Nothing when done; otherwise why it could not be.
std::optional<std::string> dropPageCache();

}  // namespace platform
