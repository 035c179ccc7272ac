#pragma once
// A folder path written one way, so that the rows, the report and 再実行 name
// a folder alike however it was typed: absolute, without "." parts, without
// doubled or trailing separators ("/" stays "/"), and without ".." wherever
// dropping it and the name before it leads to the same place. The kernel
// takes ".." after a symbolic link from the link's target, not from the
// link's folder, so there the link's text is put in the link's place and the
// cleaning goes on through it. A ".." after something that is neither a
// folder nor a link (or after 40 links in a row) is kept with the rest of
// the path: that path names nothing, and its cleaned form must not name
// something. The bytes are kept as they are; nothing is decoded.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// What a path leads to, its last name not followed.
struct PathEntry {
    enum class Kind { Folder, Link, Other };  // Other: nothing, a file, or it cannot be told
    Kind kind = Kind::Other;
    std::string linkText;  // a link's contents, for Link
};

using PathEntryLookup = std::function<PathEntry(const std::string& path)>;

// `path` (absolute) cleaned as above; `lookUp` is asked only about the path
// in front of a "..". A relative or empty `path` comes back unchanged.
std::string cleanPath(std::string_view path, const PathEntryLookup& lookUp);

// Whether `path` is already in that form by its text alone: absolute, and no
// empty, "." or ".." part, no trailing separator ("/" alone is). A path from
// outside (an export's root) must be, as nothing on this machine can clean it.
bool isCleanAbsolute(std::string_view path);

// The file system's answer for `path` (lstat, readlink).
PathEntry lookUpPathEntry(const std::string& path);

// `path` (absolute, or relative to the current folder) made absolute and
// cleaned against the file system.
std::string cleanFolderPath(std::string_view path);

}  // namespace platform
