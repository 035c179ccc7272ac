#pragma once
// Joining folder paths and names with exactly one separator.

#include <string>
#include <string_view>

namespace platform {

constexpr char kSeparator = '/';

bool endsWithSeparator(std::string_view path);
// Appends "/" (unless `path` ends with one already) and `name`.
void appendPathPart(std::string& path, std::string_view name);
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace platform
