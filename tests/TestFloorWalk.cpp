// The benchmark's parallel floor walk counts every entry once, whatever the
// number of threads and however the work was handed between them: wide trees,
// a folder big enough for its stats to be shared, links, and folders below a
// path longer than the kernel takes in one go (handed folders are opened by
// path there).

#include <QTest>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "CurrentFolderGuard.h"
#include "FixtureTree.h"
#include "platform/testkit/FloorWalk.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kCluster = 4096;

// A tree made in the current folder, with the sums a walk must find.
struct Built {
    std::int64_t folders = 1;
    std::int64_t files = 0;
    std::uint64_t bytes = 0;
    std::uint64_t alloc = 0;

    void folder(const fs::path& where) {
        fs::create_directory(where);
        ++folders;
    }
    void file(const fs::path& where, std::uint64_t size) {
        std::ofstream(where, std::ios::binary) << std::string(size, 'x');
        counted(size);
    }
    void counted(std::uint64_t size) {
        ++files;
        bytes += size;
        alloc += (size + kCluster - 1) / kCluster * kCluster;
    }
    // `count` folders in `where`, each with `filesEach` small files.
    void manyFolders(const fs::path& where, int count, int filesEach) {
        for (int i = 0; i < count; ++i) {
            const fs::path sub = where / ("d" + std::to_string(i));
            folder(sub);
            for (int j = 0; j < filesEach; ++j)
                file(sub / ("f" + std::to_string(j)), static_cast<std::uint64_t>(i + j));
        }
    }
    void manyFiles(const fs::path& where, int count) {
        for (int i = 0; i < count; ++i)
            file(where / ("file" + std::to_string(i)), static_cast<std::uint64_t>(i % 7));
    }
};

void wide(Built& tree) {
    tree.manyFolders(".", 300, 3);
}

void bigFolder(Built& tree) {
    tree.folder("big");
    tree.manyFiles("big", 6000);
    tree.manyFolders("big", 20, 1);
}

// A hard link is met twice and counted twice; a symbolic link is an entry of
// its own, of its target's length, never followed.
void links(Built& tree) {
    tree.folder("a");
    tree.folder("b");
    tree.file("a/data", 5000);
    fs::create_hard_link("a/data", "b/data");
    tree.counted(5000);
    fs::create_symlink("../a", "b/up");
    tree.counted(4);
    tree.folder("empty");
}

// Below a chain whose path is longer than the path limit, folders to hand
// out and a big folder to share.
void belowThePathLimit(Built& tree) {
    const std::string name(60, 'n');
    for (int level = 0; level < 100; ++level) {
        tree.folder(name);
        fs::current_path(name);
    }
    tree.manyFolders(".", 64, 2);
    tree.folder("big");
    tree.manyFiles("big", 3000);
}

}  // namespace

Q_DECLARE_METATYPE(std::function<void(Built&)>)

class TestFloorWalk : public QObject {
    Q_OBJECT

private slots:
    void countsEveryEntryOnce_data() {
        QTest::addColumn<std::function<void(Built&)>>("build");
        QTest::addColumn<int>("threads");
        const std::pair<const char*, std::function<void(Built&)>> shapes[] = {
            {"wide", wide}, {"big folder", bigFolder}, {"links", links}, {"below the path limit", belowThePathLimit}};
        for (const auto& [shape, build] : shapes) {
            for (const int threads : {1, 3, 8})
                QTest::addRow("%s, %d threads", shape, threads) << build << threads;
        }
    }

    void countsEveryEntryOnce() {
        QFETCH(std::function<void(Built&)>, build);
        QFETCH(int, threads);
        const FixtureTree fixture;
        Built built;
        {
            const CurrentFolderGuard back;
            fs::current_path(fixture.root());
            build(built);
        }
        for (int run = 0; run < 3; ++run) {  // the handing out differs from run to run
            const platform::FloorTotals totals = platform::floorWalk(fixture.root(), {threads, kCluster, false});
            QCOMPARE(totals.failures, 0);
            QCOMPARE(totals.folders, built.folders);
            QCOMPARE(totals.files, built.files);
            QCOMPARE(totals.bytes, built.bytes);
            QCOMPARE(totals.alloc, built.alloc);
            QCOMPARE(totals.threads, threads);
        }
    }
};

QTEST_GUILESS_MAIN(TestFloorWalk)
#include "TestFloorWalk.moc"
