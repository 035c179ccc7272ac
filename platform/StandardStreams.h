#pragma once
// Standard output and standard error as raw descriptors: whole writes with
// their failures told, whether a stream is a terminal, and the three standard
// descriptors kept from being taken by files opened later.

#include <string>
#include <string_view>

namespace platform {

enum class StandardStream { Output = 1, Error = 2 };

// Writes all of `bytes`; on failure returns the system's reason (for example
// "No space left on device"), on success an empty text. Standard output
// that is a pipe closed by its reader (`| head`) ends the process quietly,
// killed by SIGPIPE as other tools are (status 141): the reader chose to
// read no more. On standard error a closed pipe is a failure like another.
// `stop` is asked between pieces; when it says so, the write ends with the
// reason "Interrupted".
std::string writeAll(StandardStream stream, std::string_view bytes, bool (*stop)() = nullptr);

// True when the stream is a terminal.
bool isTerminal(StandardStream stream);

// To be called first thing in main, before anything opens a descriptor: puts
// /dev/null on each of descriptors 0, 1 and 2 that the program was started
// without (`>&-`), so that no file opened later gets its number and takes
// what is meant for that stream. Standard output closed at the start stays
// closed for writeAll, which fails on it with "Bad file descriptor", as
// on the closed descriptor itself.
void occupyClosedStandardStreams();

// True when the program was started with standard output closed.
bool standardOutputClosed();

}  // namespace platform
