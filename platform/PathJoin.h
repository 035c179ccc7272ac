#pragma once
// Joining folder paths and names with exactly one separator, and the two
// path texts the folder dialog derives from them.

#include <string>
#include <string_view>

namespace platform {

constexpr char kSeparator = '/';

bool endsWithSeparator(std::string_view path);
// Appends "/" (unless `path` ends with one already) and `name`.
void appendPathPart(std::string& path, std::string_view name);
std::string joinPath(std::string_view folder, std::string_view name);
// Whether `path` lies below `folder` (not `folder` itself), by their texts.
bool isBelow(std::string_view folder, std::string_view path);

// `path` when it is absolute or empty (or `base` is empty), else `path` joined to
// `base`: no other change to the text, no link resolved.
std::string absoluteAgainst(std::string_view path, std::string_view base);
// The folder that holds `path` (an absolute path without "." or ".." parts
// and without a trailing separator); the root holds itself.
std::string parentFolder(std::string_view path);

}  // namespace platform
