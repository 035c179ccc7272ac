#include "SyntheticTree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/VolumeInfo.h"

namespace fs = std::filesystem;

namespace {

// SplitMix64: small, fast and the same everywhere.
class Random {
public:
    // The seed is the whole state: equal seeds give equal sequences.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // `bound` must not be 0. Results run from 0 to bound - 1.
    std::uint64_t below(std::uint64_t bound) { return next() % bound; }

private:
    std::uint64_t state_;
};

std::string randomName(Random& random, int longest) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- .";
    // `longest` must be positive; 40 gives lengths 1 to 40.
    const int length = 1 + static_cast<int>(random.below(static_cast<std::uint64_t>(longest)));
    std::string name;
    // The `- 1` leaves out the string's closing null, and with no slash among the letters a name
    // stays one path component.
    for (int i = 0; i < length; ++i)
        name += letters[random.below(sizeof letters - 1)];
    return name;
}

// Out of 100 files about 10 are empty, 60 stay below 8 KiB, 25 below 1 MiB and 5 below 256 MiB.
std::uint64_t randomSize(Random& random) {
    const std::uint64_t kind = random.below(100);
    if (kind < 10)
        return 0;
    if (kind < 70)
        return random.below(8192);
    if (kind < 95)
        return random.below(1 << 20);
    return random.below(256ULL << 20);
}

// Creates entries below the root and keeps their totals. The root itself is not counted here, so
// each build function starts the folder count at 1.
class Builder {
public:
    Builder(const fs::path& root, std::uint64_t cluster) : root_(root), cluster_(cluster) {}

    void folder(const fs::path& relative) {
        fs::create_directory(root_ / relative);
        ++figures.folders;
    }
    // Files are sparse: their size costs no disk.
    void file(const fs::path& where, std::uint64_t size) {
        { std::ofstream create(where, std::ios::binary); }
        // The stream's block has closed the file before its size is set.
        if (size > 0)
            fs::resize_file(where, size);
        ++figures.files;
        figures.bytes += static_cast<double>(size);
        // Rounded up to whole clusters: 5000 bytes with a cluster of 4096 count as 8192, and an
        // empty file as 0.
        figures.alloc += static_cast<double>((size + cluster_ - 1) / cluster_ * cluster_);
    }
    const fs::path& root() const { return root_; }

    TreeFigures figures;

private:
    fs::path root_;
    std::uint64_t cluster_;
};

// About 20,000 folders up to 14 deep and 200,000 files, names of varied length.
void buildMixed(Builder& tree) {
    Random random(20261215);
    struct Folder {
        fs::path relative;
        int depth;
    };
    std::vector<Folder> folders{{fs::path(), 0}};
    tree.figures.folders = 1;
    while (folders.size() < 20000) {
        const Folder& parent = folders[random.below(folders.size())];
        if (parent.depth >= 14)
            continue;
        // The running number keeps names apart even when the random parts agree.
        const fs::path relative = parent.relative / (randomName(random, 40) + "_" + std::to_string(folders.size()));
        // `parent` refers into `folders`, so it must be read before push_back, which may move the
        // elements.
        const int depth = parent.depth + 1;
        tree.folder(relative);
        folders.push_back({relative, depth});
    }
    for (int i = 0; i < 200000; ++i) {
        const Folder& home = folders[random.below(folders.size())];
        tree.file(tree.root() / home.relative / ("f" + std::to_string(i) + randomName(random, 30)), randomSize(random));
    }
}

void buildFlat(Builder& tree) {
    Random random(100000);
    tree.figures.folders = 1;
    for (int i = 0; i < 100000; ++i)
        tree.file(tree.root() / ("file_" + std::to_string(i) + randomName(random, 20)), randomSize(random));
}

// A chain of 2,000 folders with 5 files each: far deeper than the path limit,
// so it is made one level at a time from inside.
void buildDeep(Builder& tree) {
    Random random(2000);
    tree.figures.folders = 1;
    const fs::path back = fs::current_path();
    fs::current_path(tree.root());
    for (int level = 0; level < 2000; ++level) {
        for (int i = 0; i < 5; ++i)
            tree.file(fs::path("file" + std::to_string(i)), randomSize(random) % 100000);
        char name[32];
        std::snprintf(name, sizeof name, "level_%04d", level);
        // Files go in before the next folder is made, so the last of the 2,001 folders, root
        // included, stays empty.
        fs::create_directory(name);
        ++tree.figures.folders;
        fs::current_path(name);
    }
    fs::current_path(back);
}

// A million folders and no file: 1,000 below the root with 1,000 each, where
// the window's cost per folder shows and the walk's per file does not.
void buildMillion(Builder& tree) {
    tree.figures.folders = 1;
    for (int outer = 0; outer < 1000; ++outer) {
        const fs::path parent("d" + std::to_string(outer));
        tree.folder(parent);
        for (int inner = 0; inner < 1000; ++inner)
            tree.folder(parent / ("e" + std::to_string(inner)));
    }
}

// A bare chain 20,000 folders deep: going down it, no folder finishes.
void buildChain(Builder& tree) {
    tree.figures.folders = 1;
    const fs::path back = fs::current_path();
    fs::current_path(tree.root());
    for (int level = 0; level < 20000; ++level) {
        fs::create_directory("sub");
        ++tree.figures.folders;
        fs::current_path("sub");
    }
    fs::current_path(back);
}

// 200,000 empty subfolders in one folder: one long listing.
void buildWide(Builder& tree) {
    tree.figures.folders = 1;
    for (int i = 0; i < 200000; ++i)
        tree.folder("f" + std::to_string(i));
}

// A million subfolders in one folder: the memory of a wide folder's rows
// against the 1,000 × 1,000 tree's.
void buildFlatMillion(Builder& tree) {
    tree.figures.folders = 1;
    for (int i = 0; i < 1000000; ++i)
        tree.folder("f" + std::to_string(i));
}

// 500,000 files in one folder: one long listing whose stats can be shared.
// The number ends at the '_', so that no two names are the same.
void buildFlat500k(Builder& tree) {
    Random random(500000);
    tree.figures.folders = 1;
    for (int i = 0; i < 500000; ++i)
        tree.file(tree.root() / ("file_" + std::to_string(i) + "_" + randomName(random, 20)), randomSize(random));
}

// Reads in the order syntheticTree writes; a missing file or a short line gives false and leads to
// a rebuild.
bool readMarker(const fs::path& marker, TreeFigures& figures) {
    std::ifstream in(marker);
    return static_cast<bool>(in >> figures.folders >> figures.files >> figures.bytes >> figures.alloc);
}

// Removes a tree from inside, one level at a time, so that a chain deeper
// than the path limit goes too.
void removeFromInside(const fs::path& folder) {
    fs::current_path(folder);
    // Listed in full first: entries are not removed under a running iterator, and the folder's
    // handle is closed before going down, so open handles do not grow with depth.
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator("."))
        entries.push_back(entry.path().filename());
    for (const fs::path& entry : entries) {
        // symlink_status does not follow links, so a link to a folder is removed itself and its
        // target left alone.
        if (fs::is_directory(fs::symlink_status(entry)))
            removeFromInside(entry);
        else
            fs::remove(entry);
    }
    // Back in the parent, where the bare name finds the folder, now empty.
    fs::current_path("..");
    fs::remove(folder.filename());
}

void removeTree(const fs::path& root) {
    const fs::path back = fs::current_path();
    removeFromInside(root);
    fs::current_path(back);
}

}  // namespace

std::string benchFolder() {
    const char* chosen = std::getenv("PELNARO_BENCH_DIR");
    return chosen && *chosen ? chosen : "/tmp/pelnaro-bench";
}

SyntheticTree syntheticTree(const std::string& name, const std::string& baseFolder) {
    const fs::path base(baseFolder);
    fs::create_directories(base);
    const fs::path root = base / name;
    const fs::path marker = base / (name + ".done");
    SyntheticTree tree{name, root.string(), {}};
    if (fs::exists(root) && readMarker(marker, tree.figures))
        return tree;

    std::fprintf(stderr, "building the %s tree in %s ...\n", name.c_str(), root.c_str());
    fs::remove(marker);
    if (fs::exists(root))
        removeTree(root);
    fs::create_directories(root);
    Builder builder(root, static_cast<std::uint64_t>(platform::allocationUnit(root.string())));
    if (name == "mixed")
        buildMixed(builder);
    else if (name == "flat")
        buildFlat(builder);
    else if (name == "deep")
        buildDeep(builder);
    else if (name == "million")
        buildMillion(builder);
    else if (name == "chain")
        buildChain(builder);
    else if (name == "wide")
        buildWide(builder);
    else if (name == "flatmillion")
        buildFlatMillion(builder);
    else if (name == "flat500k")
        buildFlat500k(builder);
    else
        throw std::runtime_error("no tree named " + name);
    tree.figures = builder.figures;
    std::ofstream(marker) << tree.figures.folders << ' ' << tree.figures.files << ' ' << std::fixed
                          << tree.figures.bytes << ' ' << tree.figures.alloc << '\n';
    return tree;
}
