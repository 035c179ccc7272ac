/*
 * Cleans a path by moving its names from a pending queue to a kept list, where a ".." removes the
 * name before it only after a lookup shows a folder there. A link in that place is replaced by the
 * names of its text, which go back in front of the queue. cleanPath reaches the file system only
 * through its lookup function; cleanFolderPath passes it the one built on lstat and readlink.
 */
#include "platform/PathClean.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/FolderBrowse.h"
#include "platform/PathJoin.h"

namespace platform {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit for a path

// The names of `path` in order, empty names and "." left out.
std::deque<std::string> namesOf(std::string_view path) {
    std::deque<std::string> names;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find(kSeparator), path.size());
        const std::string_view name = path.substr(0, end);
        if (!name.empty() && name != ".")
            names.emplace_back(name);
        // Clamped because the last name may have no separator after it, and end + 1 would then
        // pass the end.
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    if (names.empty())
        return std::string(1, kSeparator);
    std::string path;
    for (const std::string& name : names) {
        path.push_back(kSeparator);
        path.append(name);
    }
    return path;
}

}  // namespace

std::string cleanPath(std::string_view path, const PathEntryLookup& lookUp) {
    if (path.empty() || path.front() != kSeparator)
        return std::string(path);
    std::deque<std::string> pending = namesOf(path);
    std::vector<std::string> kept;
    int hops = 0;
    bool resolvable = true;  // false once a ".." had to be kept: the rest is taken as it is
    while (!pending.empty()) {
        std::string name = std::move(pending.front());
        pending.pop_front();
        // Ordinary names are kept without a lookup, so a link with no ".." behind it stays in the
        // path.
        if (name != ".." || !resolvable) {
            kept.push_back(std::move(name));
            continue;
        }
        if (kept.empty())
            continue;  // "/.." is "/"
        const PathEntry entry = lookUp(joined(kept));
        if (entry.kind == PathEntry::Kind::Folder) {
            kept.pop_back();
            continue;
        }
        // With "l" a link to "x/y", "/a/l/../b" goes on from kept "a" with "x", "y", "..", "b"
        // pending, and ends as "/a/x/b" if "y" is a folder. hops counts over the whole call, so
        // links that lead back to themselves stop at the 41st.
        if (entry.kind == PathEntry::Kind::Link && !entry.linkText.empty() && ++hops <= kMaxLinkHops) {
            // The ".." comes back after the link's own names, from its folder or the root.
            kept.pop_back();
            if (entry.linkText.front() == kSeparator)
                kept.clear();
            pending.push_front(std::move(name));
            std::deque<std::string> target = namesOf(entry.linkText);
            pending.insert(pending.begin(), std::make_move_iterator(target.begin()),
                           std::make_move_iterator(target.end()));
            continue;
        }
        resolvable = false;
        kept.push_back(std::move(name));
    }
    return joined(kept);
}

bool isCleanAbsolute(std::string_view path) {
    if (path.empty() || path.front() != kSeparator)
        return false;
    if (path.size() == 1)
        return true;
    path.remove_prefix(1);
    while (true) {
        const std::size_t end = std::min(path.find(kSeparator), path.size());
        const std::string_view name = path.substr(0, end);
        if (name.empty() || name == "." || name == "..")
            return false;
        if (end == path.size())
            return true;
        // A trailing separator leaves an empty rest for one more round: "/a/" is refused there by
        // its empty name.
        path.remove_prefix(end + 1);
    }
}

PathEntry lookUpPathEntry(const std::string& path) {
    PathEntry entry;
    struct stat found {};
    if (::lstat(path.c_str(), &found) != 0)
        return entry;
    if (S_ISDIR(found.st_mode)) {
        entry.kind = PathEntry::Kind::Folder;
    } else if (S_ISLNK(found.st_mode)) {
        // A link's size is its text's length; a link changed meanwhile may be longer, so grow until it fits.
        std::string text(static_cast<std::size_t>(found.st_size) + 1, '\0');
        for (;;) {
            const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
            if (length < 0)
                return entry;
            // readlink cuts a long text without an error, so only a length below the buffer's size
            // proves the text whole; the one byte added to the size above leaves that room.
            if (static_cast<std::size_t>(length) < text.size()) {
                text.resize(static_cast<std::size_t>(length));
                break;
            }
            text.resize(text.size() * 2);
        }
        entry.kind = PathEntry::Kind::Link;
        entry.linkText = std::move(text);
    }
    return entry;
}

std::string cleanFolderPath(std::string_view path) {
    return cleanPath(absoluteFromCurrent(path), lookUpPathEntry);
}

}  // namespace platform
