#pragma once
// A file read from start to end in pieces, for importing what another tool
// wrote: a regular file, a pipe (`<(...)`) or standard input ("-").

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Who chose the input, which decides what it may be.
enum class InputOrigin {
    // The user named it on the command line: a pipe, FIFO or device is read
    // as it comes, waiting for its writer, until a stop signal (see Interrupt.h).
    Named,
    // Anything else (a file dropped on the window): a regular file only,
    // looked at and opened without ever waiting; anything else is refused.
    Outside,
};

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path` (raw bytes) for reading; "-" is standard input for a Named
    // input. False, with the reason in failure(), when it cannot be opened,
    // is a folder, or is not what `origin` allows.
    bool open(std::string_view path, InputOrigin origin);
    // Reads up to `room` bytes into `into`: 0 at the end, and also on a failure
    // or a stop signal, which failure() and stopped() then tell.
    std::size_t read(char* into, std::size_t room);
    // The reason of the last failure; empty while there was none.
    const std::string& failure() const { return failure_; }
    // True once a stop signal ended the wait for input.
    bool stopped() const { return stopped_; }

private:
    bool fail(const std::string& reason);
    bool stop();

    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    bool regular_ = false;  // a regular file never makes a read wait
    bool stopped_ = false;
    std::string failure_;
};

}  // namespace platform
