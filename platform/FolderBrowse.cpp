/*
 * Answers the dialog's questions with direct system calls on raw path bytes, reporting failure by
 * the return value alone: nothing, false or an empty list. Paths turned into C strings here are
 * first refused when empty or holding a NUL, which would cut them short. A descriptor got from
 * openFolder is given back before the function that opened it returns.
 */
#include "platform/FolderBrowse.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/FolderListing.h"
#include "platform/PathJoin.h"

namespace platform {

namespace {

bool usable(std::string_view path) {
    return !path.empty() && path.find('\0') == std::string_view::npos;
}

// The flags of 0 make fstatat follow links, so a link to a folder counts and a dangling one fails.
bool isFolderAt(int folderFd, const char* name) {
    struct stat st;
    return fstatat(folderFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// Stops at one character so that the root survives: "a/b//" becomes "a/b", but "//" becomes "/".
std::string_view withoutTrailingSeparators(std::string_view path) {
    while (path.size() > 1 && path.back() == kSeparator)
        path.remove_suffix(1);
    return path;
}

}  // namespace

std::optional<std::string> currentFolder() {
    // getcwd(nullptr, 0) sizes the buffer itself, so deep folders fit.
    const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    if (!path || path.get()[0] != '/')  // "(unreachable)/..." is no path
        return std::nullopt;
    return std::string(path.get());
}

std::string absoluteFromCurrent(std::string_view path) {
    return absoluteAgainst(path, currentFolder().value_or(std::string()));
}

bool changeFolder(std::string_view path) {
    if (!usable(path))
        return false;
    if (chdir(std::string(path).c_str()) == 0)
        return true;
    if (errno != ENAMETOOLONG)
        return false;
    // Beyond the path limit: open it a component at a time, then move there.
    FolderHandle folder = openFolder(path);
    // The process keeps its own hold on the folder after fchdir, so the descriptor can be closed
    // either way.
    const bool moved = folder.isOpen() && fchdir(folder.fd) == 0;
    closeFolder(folder);
    return moved;
}

std::vector<std::string> subfolderNames(std::string_view path) {
    std::vector<std::string> names;
    FolderHandle folder = openFolder(path);
    if (!folder.isOpen())
        return names;
    // On success the stream takes over the descriptor; on failure it is still ours to close.
    DIR* listing = fdopendir(folder.fd);
    if (!listing) {
        closeFolder(folder);
        return names;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // The listing's own type usually settles it; only links and entries of unknown type cost a
        // status call.
        const bool isFolder = entry->d_type == DT_DIR || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                                          isFolderAt(dirfd(listing), entry->d_name));
        if (isFolder)
            names.emplace_back(name);
    }
    closedir(listing);  // closes the descriptor too
    return names;
}

bool entryExists(std::string_view path) {
    if (!usable(path))
        return false;
    struct stat st;
    // With a separator left at the end, lstat would follow a final link, and a dangling one would
    // seem absent.
    return lstat(std::string(withoutTrailingSeparators(path)).c_str(), &st) == 0;
}

bool makeFolderPath(std::string_view path) {
    if (!usable(path))
        return false;
    // Each prefix that ends a component, the whole path last.
    for (std::size_t end = path.find(kSeparator, 1);; end = path.find(kSeparator, end + 1)) {
        // For "/a//b" the prefixes are "/a", "/a/" and "/a//b"; the second ends in a separator and
        // is skipped.
        const std::string prefix(path.substr(0, end));
        if (!prefix.empty() && prefix.back() != kSeparator && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (end == std::string_view::npos)
            break;
    }
    // EEXIST also comes for a plain file, so only this check tells whether the last component is a
    // folder.
    return folderExists(path);
}

}  // namespace platform
