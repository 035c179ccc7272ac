#include "platform/PathJoin.h"

namespace platform {

bool endsWithSeparator(std::string_view path) {
    return !path.empty() && path.back() == kSeparator;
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

}  // namespace platform
