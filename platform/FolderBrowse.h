#pragma once
// What the folder dialog needs of the file system: the current folder, moving
// to another one, the subfolders of a folder, and making a missing folder.
// Paths are raw bytes throughout, so names that are not UTF-8 work too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The process's current folder, absolute; nothing when the system cannot tell
// (the folder was removed, say).
std::optional<std::string> currentFolder();
// Makes `path` (absolute, or relative to the current folder) the current folder.
bool changeFolder(std::string_view path);
// `path` made absolute against the current folder (see absoluteAgainst): no
// link resolved, no other change to the text.
std::string absoluteFromCurrent(std::string_view path);

// The names of the folders in `path`, links to folders included, "." and ".."
// left out, in the order the system lists them; empty when it cannot be read.
std::vector<std::string> subfolderNames(std::string_view path);

// True when anything at all is at `path` (a dangling link too), trailing
// separators aside.
bool entryExists(std::string_view path);

// Makes the folder `path` and every missing folder above it; true when it is a
// folder afterwards.
bool makeFolderPath(std::string_view path);

}  // namespace platform
