#pragma once
// Reading a small file whole: a list of options or patterns a user keeps.

#include <string>

namespace platform {

// Reads the file at `path` (raw bytes; a link is followed, a pipe read to its
// end) into `contents`. False with the system's reason in `reason` when it
// cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& contents, std::string& reason);

}  // namespace platform
