/*
 * Builds real folders and files under a temporary root. Most methods turn a relative path into a
 * full one through path(); chain and fileAtTheBottom then go on by moving the process's current
 * folder down one name at a time and back. That folder is shared by all threads, so nothing else
 * may rely on it meanwhile.
 */
#include "FixtureTree.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

FixtureTree::FixtureTree() {
    QVERIFY2(dir_.isValid(), "no temporary folder");
    // Resolved, so that root() holds no symbolic links even where the temporary folder is reached
    // through one.
    root_ = fs::canonical(fs::path(dir_.path().toStdString())).string();
}

// Runs before the clean-up of dir_ itself. The error code keeps remove_all from throwing on a
// failed removal; if the root is still there, rm takes over, with "--" ending its options.
FixtureTree::~FixtureTree() {
    std::error_code failed;
    fs::remove_all(fs::path(root_), failed);
    if (fs::exists(fs::path(root_), failed))
        QProcess::execute(QStringLiteral("rm"),
                          {QStringLiteral("-rf"), QStringLiteral("--"), QFile::decodeName(root_.c_str())});
}

std::string FixtureTree::path(std::string_view relative) const {
    if (relative.empty())
        return root_;
    return root_ + "/" + std::string(relative);
}

void FixtureTree::folder(std::string_view relative) {
    fs::create_directories(fs::path(path(relative)));
}

void FixtureTree::file(std::string_view relative, std::uint64_t size) {
    const fs::path where(path(relative));
    fs::create_directories(where.parent_path());
    // Exactly 1 MiB is still written out; from one byte more, only the length is set.
    if (size > (1u << 20)) {
        { std::ofstream create(where, std::ios::binary); }
        fs::resize_file(where, size);  // sparse: no disk used
        return;
    }
    std::ofstream out(where, std::ios::binary | std::ios::trunc);
    out << std::string(size, 'x');
}

void FixtureTree::files(std::string_view relative, int count, std::uint64_t size) {
    // Made first, so that a count of 0 still leaves an empty folder.
    folder(relative);
    for (int i = 0; i < count; ++i)
        file(std::string(relative) + "/f" + std::to_string(i), size);
}

// The target is stored as given, so a relative one resolves from the link's own folder.
void FixtureTree::symlink(std::string_view relative, std::string_view target) {
    fs::create_symlink(fs::path(std::string(target)), fs::path(path(relative)));
}

void FixtureTree::remove(std::string_view relative) {
    fs::remove_all(fs::path(path(relative)));
}

std::string FixtureTree::chain(std::string_view relative, int depth, std::string_view name) {
    folder(relative);
    const fs::path back = fs::current_path();
    fs::current_path(fs::path(path(relative)));
    for (int i = 0; i < depth; ++i) {
        fs::create_directory(fs::path(std::string(name)));
        fs::current_path(fs::path(std::string(name)));
    }
    fs::current_path(back);
    // With relative "a", depth 2 and name "d" this gives "a/d/d".
    std::string deepest(relative);
    for (int i = 0; i < depth; ++i)
        deepest += "/" + std::string(name);
    return deepest;
}

void FixtureTree::fileAtTheBottom(std::string_view relative, int depth, std::string_view name, std::string_view file,
                                  std::uint64_t size) {
    const fs::path back = fs::current_path();
    fs::current_path(fs::path(path(relative)));
    for (int i = 0; i < depth; ++i)
        fs::current_path(fs::path(std::string(name)));
    std::ofstream(fs::path(std::string(file)), std::ios::binary) << std::string(size, 'x');
    fs::current_path(back);
}
