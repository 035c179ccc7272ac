/*
 * Works on path texts alone, without asking the file system; appendPathPart holds the
 * one-separator rule that joinPath and, through it, absoluteAgainst rely on.
 */
#include "platform/PathJoin.h"

namespace platform {

bool endsWithSeparator(std::string_view path) {
    return !path.empty() && path.back() == kSeparator;
}

bool isBelow(std::string_view folder, std::string_view path) {
    if (path.size() <= folder.size() || path.substr(0, folder.size()) != folder)
        return false;
    // The match must end at a separator: "/a" holds "/a/b" but not "/ab".
    return endsWithSeparator(folder) || path[folder.size()] == kSeparator;
}

void appendPathPart(std::string& path, std::string_view name) {
    if (!endsWithSeparator(path))
        path.push_back(kSeparator);
    path.append(name);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined.append(folder);
    appendPathPart(joined, name);
    return joined;
}

std::string absoluteAgainst(std::string_view path, std::string_view base) {
    // Joining to an empty base would turn "a" into "/a", so the path is returned as it is.
    if (path.empty() || base.empty() || path.front() == kSeparator)
        return std::string(path);
    return joinPath(base, path);
}

std::string parentFolder(std::string_view path) {
    const std::size_t last = path.rfind(kSeparator);
    if (last == std::string_view::npos)
        return std::string(path);
    // For "/a" the separator itself is kept, giving "/".
    return std::string(path.substr(0, last == 0 ? 1 : last));
}

}  // namespace platform
