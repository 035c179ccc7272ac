#pragma once
// Reading a small file whole that must be a regular file, such as the
// program's settings: it is opened without waiting for anyone, so a FIFO or
// a device in its place is refused instead of stopping the program.

#include <cstddef>
#include <string>

namespace platform {

// Reads the regular file at `path` (raw bytes; a link to one is followed)
// into `contents`. False when there is none, when it is anything else (a
// FIFO, a device, a folder), when it holds more than `limit` bytes, or when
// it cannot be opened or read; `contents` is then empty.
bool readRegularFile(const std::string& path, std::size_t limit, std::string& contents);

}  // namespace platform
