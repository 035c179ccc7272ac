// The platform layer: joining paths, remote volume types, the allocation unit,
// listing a folder through its descriptor, and folders deeper than the path limit.

#include <QProcess>
#include <QtTest>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FixtureTree.h"
#include "platform/FolderListing.h"
#include "platform/PathJoin.h"
#include "platform/VolumeInfo.h"

namespace {

constexpr std::size_t kPathLimit = 4096;  // PATH_MAX on Linux

std::string bytes(const QByteArray& array) {
    return std::string(array.constData(), static_cast<std::size_t>(array.size()));
}

// What one entry of a listing said.
struct Listed {
    bool isFolder = false;
    std::uint64_t size = 0;
    bool operator==(const Listed&) const = default;
};

// The whole listing of an open folder; `entries` counts every entry returned,
// so a name returned twice shows as a difference against the map's size.
std::map<std::string, Listed> listAll(platform::FolderHandle folder, std::size_t* entries = nullptr) {
    std::map<std::string, Listed> listed;
    platform::ListingBuffer listing;
    listing.restart();
    platform::FolderEntry entry;
    std::size_t count = 0;
    while (platform::nextEntry(folder, listing, entry)) {
        listed[std::string(entry.name)] = Listed{entry.isFolder, entry.size};
        ++count;
    }
    if (entries)
        *entries = count;
    return listed;
}

std::map<std::string, Listed> listPath(const std::string& path, std::size_t* entries = nullptr) {
    platform::FolderHandle folder = platform::openFolder(path);
    if (!folder.isOpen())
        return {};
    auto listed = listAll(folder, entries);
    platform::closeFolder(folder);
    return listed;
}

// The fundamental block size of the volume holding `path`, as stat(1) reports it.
int blockSizeByStat(const std::string& path) {
    QProcess stat;
    stat.start(QStringLiteral("stat"), {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("%S"),
                                        QString::fromStdString(path)});
    if (!stat.waitForFinished(10000) || stat.exitCode() != 0)
        return -1;
    bool ok = false;
    const int size = stat.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? size : -1;
}

const std::string kBadName = "bad\xff\xfe\x80";  // not UTF-8

// Removes a folder when the test leaves its scope, also one holding a chain
// deeper than the path limit, which the temporary folder cannot remove itself.
struct RemovedOnExit {
    std::string path;
    ~RemovedOnExit() { QProcess::execute(QStringLiteral("rm"), {"-rf", "--", QString::fromStdString(path)}); }
};

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        tree_ = std::make_unique<FixtureTree>();
        tree_->file("empty", 0);
        tree_->file("one", 1);
        tree_->file("some", 5000);
        tree_->file("huge", 5ull << 30);  // sparse
        tree_->file(".hidden", 7);
        tree_->file(kBadName, 2);
        tree_->file("sub/inside", 11);
        tree_->symlink("toSub", "sub");
        tree_->symlink("dangling", "no/such/target");
    }
    void cleanupTestCase() {
        // A name that is not UTF-8 does not survive the temporary folder's own removal.
        std::filesystem::remove(tree_->path(kBadName));
        tree_.reset();
    }

    void joinPathPutsOneSeparator_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("root") << QByteArray("/") << QByteArray("usr") << QByteArray("/usr");
        QTest::newRow("plain") << QByteArray("/home/user") << QByteArray("docs") << QByteArray("/home/user/docs");
        QTest::newRow("trailing separator") << QByteArray("/home/user/") << QByteArray("docs")
                                            << QByteArray("/home/user/docs");
        QTest::newRow("relative") << QByteArray("rel") << QByteArray("b") << QByteArray("rel/b");
        QTest::newRow("backslash is no separator") << QByteArray("/data/a\\") << QByteArray("b")
                                                   << QByteArray("/data/a\\/b");
        QTest::newRow("multi-byte last character") << QByteArray("/data/ソ") << QByteArray("表")
                                                   << QByteArray("/data/ソ/表");
        QTest::newRow("name not UTF-8") << QByteArray("/data") << QByteArray("\xff\xfe")
                                        << QByteArray("/data/\xff\xfe");
        QTest::newRow("blanks") << QByteArray("/a b") << QByteArray("c d") << QByteArray("/a b/c d");
    }
    void joinPathPutsOneSeparator() {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, expected);
        QCOMPARE(platform::joinPath(bytes(folder), bytes(name)), bytes(expected));
        std::string appended = bytes(folder);
        platform::appendPathPart(appended, bytes(name));
        QCOMPARE(appended, bytes(expected));
    }

    void appendPathPartRepeatedly() {
        std::string path = "/";
        platform::appendPathPart(path, "a");
        platform::appendPathPart(path, "b");
        platform::appendPathPart(path, "c.txt");
        QCOMPARE(path, std::string("/a/b/c.txt"));
    }

    void remoteFileSystemTypes_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("remote");
        for (const char* remote : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "ceph", "glusterfs", "afs"})
            QTest::newRow(remote) << QByteArray(remote) << true;
        for (const char* local : {"ext4", "xfs", "btrfs", "tmpfs", "vfat", "overlay", "zfs", "fuse.ntfs-3g",
                                  "fuseblk", "fuse", "nfsd", "autofs", "proc", ""})
            QTest::newRow(*local ? local : "empty") << QByteArray(local) << false;
    }
    void remoteFileSystemTypes() {
        QFETCH(QByteArray, type);
        QFETCH(bool, remote);
        QCOMPARE(platform::isRemoteFileSystemType(bytes(type)), remote);
    }

    void allocationUnitIsTheBlockSize() {
        const int expected = blockSizeByStat(tree_->root());
        QVERIFY2(expected > 0, "stat -f gave no block size");
        QCOMPARE(platform::allocationUnit(tree_->root()), expected);
        QCOMPARE(platform::allocationUnit(tree_->path("sub")), expected);
    }

    void allocationUnitFallsBackForAMissingPath() {
        QCOMPARE(platform::allocationUnit(tree_->path("missing")), 2048);
        QCOMPARE(platform::allocationUnit(tree_->path("missing/deeper")), 2048);
        QCOMPARE(platform::allocationUnit(""), 2048);
    }

    // Links, dangling or not, are entries of their own with the link's size
    // (the length of its target); "." and ".." come as the system gives them.
    void listingReportsEveryEntry() {
        std::size_t entries = 0;
        const auto listed = listPath(tree_->root(), &entries);
        const std::map<std::string, Listed> expected = {
            {".", {true, 0}},
            {"..", {true, 0}},
            {"empty", {false, 0}},
            {"one", {false, 1}},
            {"some", {false, 5000}},
            {"huge", {false, 5ull << 30}},
            {".hidden", {false, 7}},
            {kBadName, {false, 2}},
            {"sub", {true, 0}},
            {"toSub", {false, 3}},
            {"dangling", {false, 14}},
        };
        QCOMPARE(listed.size(), expected.size());
        for (const auto& [name, want] : expected) {
            const auto found = listed.find(name);
            QVERIFY2(found != listed.end(), ("not listed: " + name).c_str());
            QVERIFY2(found->second == want, ("wrong entry: " + name).c_str());
        }
        QCOMPARE(entries, expected.size());
    }

    // 2,000 long names need several reads of the listing buffer.
    void listingLongerThanOneRead() {
        FixtureTree tree;
        const std::string stem(60, 'n');
        tree.folder("many");
        for (int i = 0; i < 2000; ++i)
            tree.file("many/" + stem + std::to_string(i), static_cast<std::uint64_t>(i % 7));
        std::size_t entries = 0;
        const auto listed = listPath(tree.path("many"), &entries);
        QCOMPARE(entries, std::size_t{2002});
        QCOMPARE(listed.size(), std::size_t{2002});
        for (int i = 0; i < 2000; ++i) {
            const auto found = listed.find(stem + std::to_string(i));
            QVERIFY(found != listed.end());
            QCOMPARE(found->second.size, static_cast<std::uint64_t>(i % 7));
        }
    }

    void listingEndsAndStaysEnded() {
        platform::FolderHandle folder = platform::openFolder(tree_->path("sub"));
        QVERIFY(folder.isOpen());
        platform::ListingBuffer listing;
        listing.restart();
        platform::FolderEntry entry;
        int count = 0;
        while (platform::nextEntry(folder, listing, entry))
            ++count;
        QCOMPARE(count, 3);  // ".", "..", "inside"
        QVERIFY(!platform::nextEntry(folder, listing, entry));
        platform::closeFolder(folder);
        QVERIFY(!folder.isOpen());
        QVERIFY(!platform::nextEntry(folder, listing, entry));
    }

    void openFolderRefusesWhatIsNoFolder() {
        for (const std::string& path : {tree_->path("missing"), tree_->path("one"), tree_->path("dangling"),
                                        std::string()}) {
            platform::FolderHandle folder = platform::openFolder(path);
            QVERIFY2(!folder.isOpen(), path.c_str());
            platform::ListingBuffer listing;
            listing.restart();
            platform::FolderEntry entry;
            QVERIFY(!platform::nextEntry(folder, listing, entry));
        }
    }

    // The start folder may be given through a link; below it, links are not followed.
    void linksFollowedOnlyAsTheStartFolder() {
        const auto throughLink = listPath(tree_->path("toSub"));
        QVERIFY(throughLink.count("inside"));

        platform::FolderHandle parent = platform::openFolder(tree_->root());
        QVERIFY(parent.isOpen());
        const std::string sub = "sub", link = "toSub", file = "one", missing = "missing";
        platform::FolderHandle child = platform::openSubfolder(parent, sub);
        QVERIFY(child.isOpen());
        QVERIFY(listAll(child).count("inside"));
        platform::closeFolder(child);
        QVERIFY(!platform::openSubfolder(parent, link).isOpen());
        QVERIFY(!platform::openSubfolder(parent, file).isOpen());
        QVERIFY(!platform::openSubfolder(parent, missing).isOpen());
        QVERIFY(!platform::openSubfolder(platform::FolderHandle{}, sub).isOpen());
        platform::closeFolder(parent);
    }

    void folderExists_data() {
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<bool>("exists");
        QTest::newRow("root of the tree") << QByteArray("") << true;
        QTest::newRow("folder") << QByteArray("sub") << true;
        QTest::newRow("trailing separator") << QByteArray("sub/") << true;
        QTest::newRow("link to a folder") << QByteArray("toSub") << true;
        QTest::newRow("file") << QByteArray("one") << false;
        QTest::newRow("dangling link") << QByteArray("dangling") << false;
        QTest::newRow("missing") << QByteArray("missing") << false;
        QTest::newRow("below a file") << QByteArray("one/x") << false;
    }
    void folderExists() {
        QFETCH(QByteArray, relative);
        QFETCH(bool, exists);
        QCOMPARE(platform::folderExists(tree_->path(bytes(relative))), exists);
    }

    void folderExistsForFixedPaths() {
        QVERIFY(platform::folderExists("/"));
        QVERIFY(!platform::folderExists(""));
    }

    // 300 levels of a 30-byte name: more than twice the path limit.
    void chainDeeperThanThePathLimit() {
        FixtureTree tree;
        const std::string name(30, 'd');
        const std::string deepest = tree.chain("chain", 300, name);
        const RemovedOnExit chainRemoved{tree.path("chain")};
        tree.fileAtTheBottom("chain", 300, name, "bottom-file", 11);
        const std::string full = tree.path(deepest);
        QVERIFY(full.size() > 2 * kPathLimit);

        std::size_t entries = 0;
        const auto listed = listPath(full, &entries);
        QCOMPARE(entries, std::size_t{3});
        QVERIFY(listed.count("bottom-file"));
        QCOMPARE(listed.at("bottom-file"), (Listed{false, 11}));

        QVERIFY(platform::folderExists(full));
        QVERIFY(!platform::folderExists(full + "/missing"));
        QVERIFY(!platform::folderExists(full + "/bottom-file"));
        QVERIFY(!platform::openFolder(full + "/missing").isOpen());
        QCOMPARE(platform::allocationUnit(full), platform::allocationUnit(tree.root()));
    }

private:
    std::unique_ptr<FixtureTree> tree_;
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "TestPlatform.moc"
