#pragma once
// Standard output and standard error as raw descriptors: whole writes with
// their failures told, and whether a stream is a terminal.

#include <string>
#include <string_view>

namespace platform {

enum class StandardStream { Output = 1, Error = 2 };

// Writes all of `bytes`; on failure returns the system's reason (for example
// "Broken pipe" or "No space left on device"), on success an empty text.
// `stop` is asked between pieces; when it says so, the write ends with the
// reason "Interrupted".
std::string writeAll(StandardStream stream, std::string_view bytes, bool (*stop)() = nullptr);

// True when the stream is a terminal.
bool isTerminal(StandardStream stream);

}  // namespace platform
