#pragma once
// The process's current folder, as raw bytes.

#include <string>
#include <string_view>

namespace platform {

// The current folder as the system gives it; empty when it cannot be told.
std::string currentFolder();

// `path` made absolute against the current folder, without resolving links or
// removing "." and ".." parts: a relative path is put behind the current
// folder with one separator. An absolute or empty path comes back unchanged.
std::string absoluteFromCurrent(std::string_view path);

}  // namespace platform
