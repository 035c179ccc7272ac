#pragma once
// A folder tree built in a temporary folder for one test, removed afterwards.
// Paths are raw bytes; names may be any bytes but "/" and NUL.

#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <string_view>

class FixtureTree {
public:
    FixtureTree();
    // Removes the tree, names that are not UTF-8 and chains deeper than the
    // path limit included.
    ~FixtureTree();

    // The root folder of the tree (no trailing "/").
    const std::string& root() const { return root_; }
    // `relative` joined to the root.
    std::string path(std::string_view relative) const;

    // Makes a folder (and its missing parents).
    void folder(std::string_view relative);
    // Makes a file of `size` bytes (holding the letter x; made sparse when large).
    void file(std::string_view relative, std::uint64_t size);
    // Makes `count` files of `size` bytes named f0, f1, ... in `relative`.
    void files(std::string_view relative, int count, std::uint64_t size);
    void symlink(std::string_view relative, std::string_view target);
    void remove(std::string_view relative);
    // A chain of `depth` nested folders named `name` below `relative`, made
    // without ever using a path longer than one component; returns the
    // relative path of the deepest one.
    std::string chain(std::string_view relative, int depth, std::string_view name);

    // Writes a file of `size` bytes at the bottom of a chain of `depth` folders
    // named `name` below `relative`, going down one name at a time.
    void fileAtTheBottom(std::string_view relative, int depth, std::string_view name, std::string_view file,
                         std::uint64_t size);

private:
    QTemporaryDir dir_;
    std::string root_;
};
