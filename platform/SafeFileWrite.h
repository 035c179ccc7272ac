#pragma once
// Writing a whole file so that a failure never leaves it half written: the
// text goes to a new file in the same folder, which replaces the target only
// once it is complete and on disk.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class SafeWriteResult {
    Written,
    CannotCreate,  // not a regular file, no rights, no such folder, bad name, ...
    WriteFailed,   // the new file could not be written in full; it is gone again
};

// What a symbolic link at the target's name means.
enum class TargetLinks {
    Follow,  // a name the user chose: the link's final target is replaced, the link stays
    Refuse,  // a name in a folder others may control: a link there is refused
};

// Replaces (or creates) the regular file `path` (raw bytes) with `text`. The
// target is only looked at without blocking (a FIFO or device is refused, not
// opened for writing); an existing one must be writable for us and keeps its
// permission bits (and owner, where we may set it). On failure the old file
// stays whole and no new file remains.
SafeWriteResult replaceFile(const std::string& path, std::string_view text, TargetLinks links);

// Writes one piece of a file's text; false when it could not be written.
using PieceWriter = std::function<bool(std::string_view piece)>;
// As replaceFile, with the text made piece by piece by `produce`, which hands
// each piece to the writer it is given and returns false to give up (the old
// file then stays as it was). A long text need never be held whole.
SafeWriteResult replaceFileWith(const std::string& path, const std::function<bool(const PieceWriter&)>& produce,
                                TargetLinks links);

// A write beyond the file size limit then fails with an error instead of
// killing the process.
void ignoreFileSizeSignal();

}  // namespace platform
