#pragma once
// A file read from start to end in pieces, for importing what another tool
// wrote: a regular file, a pipe (`<(...)`) or standard input ("-").

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path` (raw bytes) for reading; "-" is standard input. False, with
    // the system's reason in failure(), when it cannot be opened or is a folder.
    bool open(std::string_view path);
    // Reads up to `room` bytes into `into`: 0 at the end, and also on a failure,
    // which failure() then tells.
    std::size_t read(char* into, std::size_t room);
    // The reason of the last failure; empty while there was none.
    const std::string& failure() const { return failure_; }

private:
    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    std::string failure_;
};

}  // namespace platform
