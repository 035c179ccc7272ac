#pragma once
// Reading a small file whole: a list of options or patterns a user keeps.

#include <cstddef>
#include <string>

namespace platform {

enum class WholeFileRead {
    Read,
    Unreadable,  // it cannot be opened or read: the system's reason is given
    TooLarge,    // it holds more than the bytes allowed (/dev/zero never ends)
};

// Reads the file at `path` (raw bytes; a link is followed, a pipe read to its
// end) into `contents`, at most `maxBytes` of it: a file that holds more is
// not read past that bound.
WholeFileRead readWholeFile(const std::string& path, std::size_t maxBytes, std::string& contents, std::string& reason);

}  // namespace platform
