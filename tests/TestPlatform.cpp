// The platform layer: joining paths, remote volume types, the allocation unit,
// listing a folder through its descriptor, folders deeper than the path limit,
// and the safe file write: its reasons, a stop during the write, the
// unnamed and the named new file, and a file written into a folder noted
// earlier.

#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "ByteText.h"
#include "FakeFileManager.h"
#include "FixtureTree.h"
#include "MountedFileSystem.h"
#include "platform/FileManager.h"
#include "platform/FolderListing.h"
#include "platform/InputFile.h"
#include "platform/PathClean.h"
#include "platform/PathJoin.h"
#include "platform/SafeFileWrite.h"
#include "platform/ScanRoot.h"
#include "platform/VolumeInfo.h"

namespace {

constexpr std::size_t kPathLimit = 4096;  // PATH_MAX on Linux

// What one entry of a listing said.
struct Listed {
    // False for links too, even one that leads to a folder: "toSub" is listed as {false, 3}.
    bool isFolder = false;
    // Bytes of a file, the length of a link's target, and 0 for a folder.
    std::uint64_t size = 0;
    // Compares both fields, so a test can check an entry in one step.
    bool operator==(const Listed&) const = default;
};

// The whole listing of an open folder; `entries` counts every entry returned,
// so a name returned twice shows as a difference against the map's size.
std::map<std::string, Listed> listAll(platform::FolderHandle folder, std::size_t* entries = nullptr) {
    std::map<std::string, Listed> listed;
    // The place remembers how far the listing has come, the buffer holds what was read from the
    // folder, and the entry is filled anew by each call. All three have to live across the whole
    // loop.
    platform::ListingPlace place;
    platform::ListingBuffer listing;
    platform::FolderEntry entry;
    std::size_t count = 0;
    while (platform::nextEntry(folder, place, listing, entry)) {
        // The name is copied into the map's own string because the next call reuses `entry`. A
        // second entry of the same name overwrites the first here, while `count` still goes up.
        listed[std::string(entry.name)] = Listed{entry.isFolder, entry.size};
        ++count;
    }
    // Callers that don't care about doubles pass no pointer.
    if (entries)
        *entries = count;
    return listed;
}

// A folder that cannot be opened gives an empty map and leaves `*entries` as it was, so callers
// set their counter to 0 first. An empty folder gives an empty map as well.
std::map<std::string, Listed> listPath(const std::string& path, std::size_t* entries = nullptr) {
    platform::FolderHandle folder = platform::openFolder(path);
    if (!folder.isOpen())
        return {};
    auto listed = listAll(folder, entries);
    // listAll leaves the folder open, so whoever opened it closes it: here, or in the test that
    // called listAll itself.
    platform::closeFolder(folder);
    return listed;
}

// The fundamental block size of the volume holding `path`, as stat(1) reports it.
int blockSizeByStat(const std::string& path) {
    // Asking a separate program gives the test a value that does not come from the code under
    // test. Any failure is reported as -1, which no block size can be: the program missing, ten
    // seconds gone by, a bad exit code or output that is no number.
    QProcess stat;
    stat.start(QStringLiteral("stat"),
               {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("%S"), QString::fromStdString(path)});
    if (!stat.waitForFinished(10000) || stat.exitCode() != 0)
        return -1;
    bool ok = false;
    // The output ends in a newline, which trimmed() takes off before the conversion.
    const int size = stat.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? size : -1;
}

const std::string kBadName = "bad\xff\xfe\x80";  // not UTF-8

// Removes a folder when the test leaves its scope, also one holding a chain
// deeper than the path limit, which the temporary folder cannot remove itself.
struct RemovedOnExit {
    // Declare the object after the FixtureTree that holds the path: locals are destroyed in
    // reverse order, so the chain is gone before the tree removes itself. The "--" keeps rm from
    // reading a path as an option.
    std::string path;
    ~RemovedOnExit() { QProcess::execute(QStringLiteral("rm"), {"-rf", "--", QString::fromStdString(path)}); }
};

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    // The iterator leaves out "." and "..", lists links under their own names and promises no
    // order. Sorting makes two listings comparable with ==. A folder that cannot be opened throws.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as an empty string, so a comparison with non-empty text also
// proves that the file is there.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so the text can be read back as soon as the function returns.
void putContent(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The system's own text for an error, to compare with SafeWriteResult::reason() without writing
// out messages that differ between C libraries and languages.
std::string systemText(std::errc error) {
    return std::make_error_code(error).message();
}

// Sets the kind of new file for one test and puts it back afterwards.
struct NewFileKind {
    // The setting belongs to no object, so it would carry over into later tests. The destructor
    // sets unnamed files, whatever was set before, and it runs also when a failed check leaves the
    // test early.
    explicit NewFileKind(bool named) { platform::useNamedNewFiles(named); }
    ~NewFileKind() { platform::useNamedNewFiles(false); }
};

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        tree_ = std::make_unique<FixtureTree>();
        // Names and sizes return in the expected table of listingReportsEveryEntry and have to be
        // changed together with it.
        tree_->file("empty", 0);
        tree_->file("one", 1);
        tree_->file("some", 5000);
        // 5 GiB is 5,368,709,120 bytes, more than 32 bits can hold, so a size cut to 32 bits would
        // show as 1 GiB.
        tree_->file("huge", 5ull << 30);  // sparse
        tree_->file(".hidden", 7);
        tree_->file(kBadName, 2);
        tree_->file("sub/inside", 11);
        // Link targets are relative to the link's own folder. Their lengths are the sizes expected
        // later: "sub" is 3 bytes and "no/such/target" is 14.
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
        // The separator already there is used, so the result has no "//".
        QTest::newRow("trailing separator")
            << QByteArray("/home/user/") << QByteArray("docs") << QByteArray("/home/user/docs");
        QTest::newRow("relative") << QByteArray("rel") << QByteArray("b") << QByteArray("rel/b");
        // On Linux a backslash is an ordinary character of a name, so a "/" still has to follow
        // it.
        QTest::newRow("backslash is no separator")
            << QByteArray("/data/a\\") << QByteArray("b") << QByteArray("/data/a\\/b");
        // In Shift-JIS both characters end in the byte of a backslash. In UTF-8 all their bytes
        // are above 0x7F, so none can be mistaken for a separator.
        QTest::newRow("multi-byte last character")
            << QByteArray("/data/ソ") << QByteArray("表") << QByteArray("/data/ソ/表");
        QTest::newRow("name not UTF-8") << QByteArray("/data") << QByteArray("\xff\xfe")
                                        << QByteArray("/data/\xff\xfe");
        QTest::newRow("blanks") << QByteArray("/a b") << QByteArray("c d") << QByteArray("/a b/c d");
    }
    void joinPathPutsOneSeparator() {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, expected);
        QCOMPARE(platform::joinPath(bytes(folder), bytes(name)), bytes(expected));
        // The same rows check the form that changes its first argument in place, so the two
        // functions cannot drift apart.
        std::string appended = bytes(folder);
        platform::appendPathPart(appended, bytes(name));
        QCOMPARE(appended, bytes(expected));
    }

    // What the trash and the largest files take a folder's: everything below
    // it by the texts, the root's too, never a neighbour sharing its start.
    void isBelowTellsTheFolderFromItsNeighbours_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("below");
        QTest::newRow("a file in it") << QByteArray("/a/b") << QByteArray("/a/b/f") << true;
        QTest::newRow("deeper") << QByteArray("/a/b") << QByteArray("/a/b/c/f") << true;
        QTest::newRow("below the root") << QByteArray("/") << QByteArray("/swapfile") << true;
        QTest::newRow("itself") << QByteArray("/a/b") << QByteArray("/a/b") << false;
        QTest::newRow("the root itself") << QByteArray("/") << QByteArray("/") << false;
        QTest::newRow("a neighbour") << QByteArray("/a/b") << QByteArray("/a/bc/f") << false;
        QTest::newRow("above") << QByteArray("/a/b") << QByteArray("/a") << false;
    }
    void isBelowTellsTheFolderFromItsNeighbours() {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, path);
        QFETCH(bool, below);
        QCOMPARE(platform::isBelow(bytes(folder), bytes(path)), below);
    }

    // A folder path written one way. The file system is a table here: the
    // folders and links below, anything else is nothing.
    void cleanPathWritesAPathOneWay_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("root") << QByteArray("/") << QByteArray("/");
        QTest::newRow("doubled root") << QByteArray("//") << QByteArray("/");
        // The root is its own parent, so any number of ".." stays at "/".
        QTest::newRow("root's parent") << QByteArray("/../..") << QByteArray("/");
        QTest::newRow("doubled and trailing separators") << QByteArray("/a//b///") << QByteArray("/a/b");
        QTest::newRow("dots") << QByteArray("/./a/./b/.") << QByteArray("/a/b");
        // "/a/b" is a real folder in the table, so ".." may simply take "b" away.
        QTest::newRow("parent of a folder") << QByteArray("/a/b/../x/") << QByteArray("/a/x");
        QTest::newRow("name not UTF-8") << QByteArray("/a/\xff\xfe/../b") << QByteArray("/a/b");
        // A parent after a link belongs to the link's target. "/a/rel" leads to "x/./y/", that is
        // "/a/x/y", whose parent is "/a/x", and "c" is added there. Striking out "rel/.." as text
        // would give "/a/c", another place.
        QTest::newRow("link, relative") << QByteArray("/a/rel/../c") << QByteArray("/a/x/c");
        // An absolute target replaces everything before it: "/p//q" is "/p/q", and its parent is
        // "/p".
        QTest::newRow("link, absolute") << QByteArray("/a/abs/..") << QByteArray("/p");
        // "twice" leads to "rel" and that to "/a/x/y", so the parent is "/a/x". Links are followed
        // until something that is no link is reached.
        QTest::newRow("link to a link") << QByteArray("/a/twice/..") << QByteArray("/a/x");
        QTest::newRow("link to the root") << QByteArray("/a/top/../a") << QByteArray("/a");
        // A link is resolved where a ".." needs its target. Here none follows, so the path keeps
        // the name the user gave.
        QTest::newRow("link kept where no parent follows") << QByteArray("/a/rel/./") << QByteArray("/a/rel");
        // The system refuses to go through a file, even to its parent. Shortening this to "/a/b"
        // would turn a path that fails into one that may work.
        QTest::newRow("parent of a file kept") << QByteArray("/a/file/../b") << QByteArray("/a/file/../b");
        // After a parent that cannot be resolved, later ".." parts stay as well: "b/.." is kept
        // although "/a/b" is a folder. Doubled separators, single dots and the trailing separator
        // are still taken out.
        QTest::newRow("parent of nothing kept, the rest as it is")
            << QByteArray("/a/missing/.././b//../c/") << QByteArray("/a/missing/../b/../c");
        // "loop" leads to itself, so following it has to end at some point, and the path then
        // stays as it was.
        QTest::newRow("link loop kept") << QByteArray("/a/loop/..") << QByteArray("/a/loop/..");
        // A relative path depends on the current folder, so not even its "./" is taken out.
        QTest::newRow("relative, unchanged") << QByteArray("a/./b/..") << QByteArray("a/./b/..");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void cleanPathWritesAPathOneWay() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, expected);
        using Kind = platform::PathEntry::Kind;
        // Keys are paths already written the clean way, since lookUp compares them as plain text.
        // The link targets hold dots, doubled and trailing separators on purpose, so that a target
        // has to be cleaned as well.
        const std::map<std::string, platform::PathEntry> entries = {
            {"/a", {Kind::Folder, {}}},        {"/a/b", {Kind::Folder, {}}},        {"/a/x", {Kind::Folder, {}}},
            {"/a/x/y", {Kind::Folder, {}}},    {"/a/\xff\xfe", {Kind::Folder, {}}}, {"/p", {Kind::Folder, {}}},
            {"/p/q", {Kind::Folder, {}}},      {"/a/rel", {Kind::Link, "x/./y/"}},  {"/a/abs", {Kind::Link, "/p//q"}},
            {"/a/twice", {Kind::Link, "rel"}}, {"/a/top", {Kind::Link, "/"}},       {"/a/loop", {Kind::Link, "loop"}},
            {"/a/file", {Kind::Other, {}}},
        };
        // A path outside the table gets a default PathEntry, which stands for nothing being there.
        // The last part of a result need not be in the table: "/a/x/c" is not.
        const auto lookUp = [&](const std::string& at) {
            const auto found = entries.find(at);
            return found != entries.end() ? found->second : platform::PathEntry{};
        };
        QCOMPARE(QByteArray::fromStdString(platform::cleanPath(bytes(path), lookUp)), expected);
    }

    void appendPathPartRepeatedly() {
        // Starting from the root shows both cases: "/" takes "a" without a second separator, while
        // "/a" and "/a/b" each get one.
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
        // Several of these resemble remote types: "nfsd" begins like "nfs", and "fuse.ntfs-3g"
        // shares its prefix with "fuse.sshfs". Comparing the beginning alone would give wrong
        // answers here.
        for (const char* local : {"ext4", "xfs", "btrfs", "tmpfs", "vfat", "overlay", "zfs", "fuse.ntfs-3g", "fuseblk",
                                  "fuse", "nfsd", "autofs", "proc", ""})
            QTest::newRow(*local ? local : "empty") << QByteArray(local) << false;
    }
    void remoteFileSystemTypes() {
        QFETCH(QByteArray, type);
        QFETCH(bool, remote);
        QCOMPARE(platform::isRemoteFileSystemType(bytes(type)), remote);
    }

    // Kernel pseudo file systems are told by their type, wherever they are
    // mounted; storage (the fixture's own volume, a tmpfs) is not one of them.
    void kernelFileSystems_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("kernel");
        QTest::newRow("proc") << "proc" << true;
        QTest::newRow("sysfs") << "sysfs" << true;
        QTest::newRow("tmpfs") << "tmpfs" << false;
        // The empty type means that nothing is mounted and the folder is asked as it is.
        QTest::newRow("the fixture's volume") << "" << false;
    }
    void kernelFileSystems() {
        QFETCH(QString, type);
        QFETCH(bool, kernel);
        FixtureTree tree;
        tree.folder("point/below");
        // Declared after the tree, so the mount object is destroyed before the tree that holds its
        // mount point.
        std::unique_ptr<MountedFileSystem> mount;
        if (!type.isEmpty()) {
            mount = std::make_unique<MountedFileSystem>(type, tree.path("point"));
            // Mounting can be refused, for example without the rights for it. The row is then
            // skipped with the reason instead of failing.
            if (!mount->mounted)
                QSKIP(qPrintable(mount->reason));
        }
        // The folder has to be opened after the mount: a descriptor opened before would still
        // stand for the folder underneath.
        platform::FolderHandle folder = platform::openFolder(tree.path("point"));
        QVERIFY(folder.isOpen());
        QCOMPARE(platform::isKernelFileSystem(folder), kernel);
        // Closed before the mount object goes, because an open descriptor keeps a file system
        // busy.
        platform::closeFolder(folder);
        QVERIFY(!platform::isKernelFileSystem(folder));  // closed: cannot be asked
    }

    void allocationUnitIsTheBlockSize() {
        const int expected = blockSizeByStat(tree_->root());
        // Checked first, so that a failing stat command is not taken for a wrong allocation unit.
        QVERIFY2(expected > 0, "stat -f gave no block size");
        QCOMPARE(platform::allocationUnit(tree_->root()), expected);
        QCOMPARE(platform::allocationUnit(tree_->path("sub")), expected);
    }

    void allocationUnitFallsBackForAMissingPath() {
        // A path that leads nowhere gets the fixed value 2048, whatever the volume of its existing
        // parent folder uses. The empty path is treated the same way.
        QCOMPARE(platform::allocationUnit(tree_->path("missing")), 2048);
        QCOMPARE(platform::allocationUnit(tree_->path("missing/deeper")), 2048);
        QCOMPARE(platform::allocationUnit(""), 2048);
    }

    // Links, dangling or not, are entries of their own with the link's size
    // (the length of its target); "." and ".." are left out, ".hidden" not.
    void listingReportsEveryEntry() {
        std::size_t entries = 0;
        const auto listed = listPath(tree_->root(), &entries);
        // "toSub" is no folder here although it leads to one. The file inside "sub" is missing
        // from the table because a listing does not go into subfolders.
        const std::map<std::string, Listed> expected = {
            {"empty", {false, 0}},     {"one", {false, 1}},    {"some", {false, 5000}}, {"huge", {false, 5ull << 30}},
            {".hidden", {false, 7}},   {kBadName, {false, 2}}, {"sub", {true, 0}},      {"toSub", {false, 3}},
            {"dangling", {false, 14}},
        };
        // Equal sizes here and every expected name found below mean that the two sets of names are
        // the same. The count at the end then rules out a name returned twice, which the map would
        // hide.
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
        // With 60 letters and one to four digits each, the names alone come to 126,890 bytes.
        const std::string stem(60, 'n');
        tree.folder("many");
        // The size follows from the number in the name, 1999 % 7 being 4 for the last file. A size
        // taken from a neighbouring entry would mostly not fit its name.
        for (int i = 0; i < 2000; ++i)
            tree.file("many/" + stem + std::to_string(i), static_cast<std::uint64_t>(i % 7));
        std::size_t entries = 0;
        const auto listed = listPath(tree.path("many"), &entries);
        // The count and the size of the map must both be 2,000: a lost entry lowers both, a
        // repeated one makes them differ.
        QCOMPARE(entries, std::size_t{2000});
        QCOMPARE(listed.size(), std::size_t{2000});
        for (int i = 0; i < 2000; ++i) {
            const auto found = listed.find(stem + std::to_string(i));
            QVERIFY(found != listed.end());
            QCOMPARE(found->second.size, static_cast<std::uint64_t>(i % 7));
        }
    }

    // A listing taken up again at its place, after its buffer went to
    // another listing or its folder was closed and opened again, goes on
    // with the entry after the last one returned: every entry once, in the
    // order of a listing read straight through (2,000 long names: several
    // reads of the folder).
    void listingGoesOnFromItsPlace_data() {
        // After how many returned entries the listing is interrupted: 37 gives 54 interruptions
        // over 2,000 entries, 1 gives one after each entry.
        QTest::addColumn<int>("every");
        QTest::addColumn<bool>("reopen");
        QTest::newRow("buffer lost at every entry") << 1 << false;
        QTest::newRow("buffer lost at every 37th entry") << 37 << false;
        QTest::newRow("reopened at every 37th entry") << 37 << true;
        // 2,000 divides evenly by 500, so the last of the four interruptions comes after the final
        // entry. Taken up again there, the listing must report its end and not start over.
        QTest::newRow("reopened at every 500th entry") << 500 << true;
    }
    void listingGoesOnFromItsPlace() {
        QFETCH(int, every);
        QFETCH(bool, reopen);
        FixtureTree tree;
        // Names this long, about 247,000 bytes together, spread the folder over several reads, so
        // interruptions fall inside a read as well as near its edges.
        std::string stem(120, 'n');
        for (int i = 0; i < 2000; ++i)
            tree.file("many/" + stem + std::to_string(i), 0);
        // Reads the folder from start to end and returns the names in the order they came. The
        // straight run and the interrupted one differ in nothing but the flag.
        const auto readAll = [&](bool interrupted) {
            std::vector<std::string> names;
            platform::FolderHandle folder = platform::openFolder(tree.path("many"));
            platform::ListingPlace place;
            platform::ListingBuffer buffer;
            platform::ListingBuffer other;  // another listing that takes the buffer
            platform::FolderEntry entry;
            while (platform::nextEntry(folder, place, buffer, entry)) {
                names.emplace_back(entry.name);
                // Counted after the name is stored, so an interruption always falls between two
                // entries.
                if (!interrupted || names.size() % every != 0)
                    continue;
                // Closing loses the position the system kept for the old descriptor, so the new
                // one begins at the start of the folder. What carries over is `place`, which is
                // left alone here.
                if (reopen) {
                    platform::closeFolder(folder);
                    folder = platform::openFolder(tree.path("many"));
                } else {
                    // The swap hands the filled buffer away, and restart() empties the one taken
                    // in exchange, so nothing read earlier is left to go on from.
                    std::swap(buffer, other);
                    buffer.restart();
                }
                // Needed after both kinds of interruption: it tells the place that the entries it
                // was working through must be read from the folder again.
                place.readAgain();
            }
            platform::closeFolder(folder);
            return names;
        };
        const std::vector<std::string> straight = readAll(false);
        QCOMPARE(straight.size(), std::size_t{2000});
        // Comparing the vectors checks order and number at once. The order may be compared because
        // nothing changes the folder between the two runs.
        QCOMPARE(readAll(true), straight);
    }

    void listingEndsAndStaysEnded() {
        platform::FolderHandle folder = platform::openFolder(tree_->path("sub"));
        QVERIFY(folder.isOpen());
        platform::ListingPlace place;
        platform::ListingBuffer listing;
        platform::FolderEntry entry;
        int count = 0;
        while (platform::nextEntry(folder, place, listing, entry))
            ++count;
        QCOMPARE(count, 1);  // "inside"
        // Asking again after the end must neither start over nor return the last entry once more.
        QVERIFY(!platform::nextEntry(folder, place, listing, entry));
        platform::closeFolder(folder);
        // closeFolder changes the handle it is given, so a closed folder can be told from an open
        // one, and the next call simply finds no entry.
        QVERIFY(!folder.isOpen());
        QVERIFY(!platform::nextEntry(folder, place, listing, entry));
    }

    void openFolderRefusesWhatIsNoFolder() {
        // In turn: nothing there, a regular file, a link without a target, and the empty path.
        for (const std::string& path :
             {tree_->path("missing"), tree_->path("one"), tree_->path("dangling"), std::string()}) {
            platform::FolderHandle folder = platform::openFolder(path);
            QVERIFY2(!folder.isOpen(), path.c_str());
            platform::ListingPlace place;
            platform::ListingBuffer listing;
            platform::FolderEntry entry;
            // A handle that was never opened may be listed: it has no entries, just like a closed
            // one.
            QVERIFY(!platform::nextEntry(folder, place, listing, entry));
        }
    }

    // The start folder may be given through a link; below it, links are not followed.
    void linksFollowedOnlyAsTheStartFolder() {
        // The path given by the user may be a link, so this lists the content of "sub".
        const auto throughLink = listPath(tree_->path("toSub"));
        QVERIFY(throughLink.count("inside"));

        platform::FolderHandle parent = platform::openFolder(tree_->root());
        QVERIFY(parent.isOpen());
        const std::string sub = "sub", link = "toSub", file = "one", missing = "missing";
        // Opened by name relative to the parent's descriptor, so the path of the parent is not
        // walked again.
        platform::FolderHandle child = platform::openSubfolder(parent, sub);
        QVERIFY(child.isOpen());
        QVERIFY(listAll(child).count("inside"));
        platform::closeFolder(child);
        // The same link that listPath has just followed is refused here. Following links below the
        // start could lead a scan out of its folder or round in circles.
        QVERIFY(!platform::openSubfolder(parent, link).isOpen());
        QVERIFY(!platform::openSubfolder(parent, file).isOpen());
        QVERIFY(!platform::openSubfolder(parent, missing).isOpen());
        // A parent that is not open gives a closed child; the name is not looked up in the current
        // folder instead.
        QVERIFY(!platform::openSubfolder(platform::FolderHandle{}, sub).isOpen());
        platform::closeFolder(parent);
    }

    void folderExists_data() {
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<bool>("exists");
        QTest::newRow("root of the tree") << QByteArray("") << true;
        QTest::newRow("folder") << QByteArray("sub") << true;
        QTest::newRow("trailing separator") << QByteArray("sub/") << true;
        // A link counts as the thing it leads to: true for a folder, false for the dangling one
        // below.
        QTest::newRow("link to a folder") << QByteArray("toSub") << true;
        QTest::newRow("file") << QByteArray("one") << false;
        QTest::newRow("dangling link") << QByteArray("dangling") << false;
        QTest::newRow("missing") << QByteArray("missing") << false;
        // A path that goes on below a file is answered with false like a missing one.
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
        // Each level takes 31 bytes with its separator, so 300 levels make 9,300 bytes, more than
        // twice 4,096 even before the root of the tree is counted.
        const std::string deepest = tree.chain("chain", 300, name);
        const RemovedOnExit chainRemoved{tree.path("chain")};
        // The file's size of 11 is checked below, so the listing must really come from the deepest
        // folder.
        tree.fileAtTheBottom("chain", 300, name, "bottom-file", 11);
        const std::string full = tree.path(deepest);
        QVERIFY(full.size() > 2 * kPathLimit);

        std::size_t entries = 0;
        // The kernel refuses a path this long in a single call, so openFolder has to get there in
        // steps.
        const auto listed = listPath(full, &entries);
        QCOMPARE(entries, std::size_t{1});
        QVERIFY(listed.count("bottom-file"));
        QCOMPARE(listed.at("bottom-file"), (Listed{false, 11}));

        QVERIFY(platform::folderExists(full));
        // A missing name and a file at the bottom must still be told from a folder, so the walk
        // down may not stop early and report success.
        QVERIFY(!platform::folderExists(full + "/missing"));
        QVERIFY(!platform::folderExists(full + "/bottom-file"));
        QVERIFY(!platform::openFolder(full + "/missing").isOpen());
        // The bottom and the root are on the same volume. Comparing them shows that the long path
        // was really asked about, wherever the volume's unit differs from the fixed 2048.
        QCOMPARE(platform::allocationUnit(full), platform::allocationUnit(tree.root()));
    }

    // Input from outside the command line is a regular file only, looked at
    // and opened without waiting: a FIFO no one writes, a device, a folder
    // are refused at once with their reason. Named by the user, a FIFO is
    // waited for and read as its writer writes it, a device read as it comes.
    void inputFileTakesWhatItsOriginAllows_data() {
        QTest::addColumn<QByteArray>("name");  // in the test's tree, or absolute
        QTest::addColumn<bool>("named");
        QTest::addColumn<QByteArray>("read");  // what comes; for the FIFO, what a writer sends
        QTest::addColumn<QString>("failure");  // empty: opened and read to its end
        const QString isFolder = QString::fromStdString(systemText(std::errc::is_a_directory));
        const QString notRegular = QStringLiteral("not a regular file");
        QTest::newRow("regular file, outside") << QByteArray("text") << false << QByteArray("abc") << QString();
        QTest::newRow("regular file, named") << QByteArray("text") << true << QByteArray("abc") << QString();
        QTest::newRow("FIFO, outside") << QByteArray("fifo") << false << QByteArray() << notRegular;
        QTest::newRow("link to a FIFO, outside") << QByteArray("toFifo") << false << QByteArray() << notRegular;
        QTest::newRow("device, outside") << QByteArray("/dev/null") << false << QByteArray() << notRegular;
        QTest::newRow("folder, outside") << QByteArray("sub") << false << QByteArray() << isFolder;
        QTest::newRow("folder, named") << QByteArray("sub") << true << QByteArray() << isFolder;
        QTest::newRow("missing, outside") << QByteArray("gone") << false << QByteArray()
                                          << QString::fromStdString(systemText(std::errc::no_such_file_or_directory));
        QTest::newRow("device, named") << QByteArray("/dev/null") << true << QByteArray() << QString();
        QTest::newRow("FIFO, named") << QByteArray("fifo") << true << QByteArray("written later") << QString();
    }
    void inputFileTakesWhatItsOriginAllows() {
        QFETCH(QByteArray, name);
        QFETCH(bool, named);
        QFETCH(QByteArray, read);
        QFETCH(QString, failure);
        FixtureTree tree;
        tree.folder("sub");
        putContent(tree.path("text"), "abc");
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {QString::fromStdString(tree.path("fifo"))}), 0);
        tree.symlink("toFifo", "fifo");
        const std::string path = name.startsWith('/') ? bytes(name) : tree.path(bytes(name));
        platform::InputFile input;
        const bool opened = input.open(path, named ? platform::InputOrigin::Named : platform::InputOrigin::Outside);
        QCOMPARE(opened, failure.isEmpty());
        QCOMPARE(QString::fromStdString(input.failure()), failure);
        if (!opened)
            return;
        // The writer comes once the reader is open: the open did not wait for it.
        std::thread writer;
        if (name == "fifo")
            writer = std::thread([&] { putContent(path, bytes(read)); });
        std::string got;
        char piece[4];
        while (const std::size_t count = input.read(piece, sizeof piece))
            got.append(piece, count);
        if (writer.joinable())
            writer.join();
        QCOMPARE(QByteArray::fromStdString(got), read);
        QVERIFY(input.failure().empty() && !input.stopped());
    }

    // The file manager is handed folders only: a file would be opened with
    // whatever program the desktop gives it, and a path from an export may
    // name anything here.
    void fileManagerOpensFoldersOnly() {
        const FakeFileManager fileManager;
        FixtureTree tree;
        tree.folder("f");
        tree.file("x", 1);
        tree.symlink("toF", "f");
        tree.symlink("toX", "x");
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {QString::fromStdString(tree.path("fifo"))}), 0);
        for (const char* name : {"x", "toX", "fifo", "gone"})
            QVERIFY2(!platform::openInFileManager(tree.path(name)), name);
        QVERIFY(platform::openInFileManager(tree.path("f")));
        QVERIFY(platform::openInFileManager(tree.path("toF")));
        QTRY_COMPARE(fileManager.opened().size(), 2);
        QStringList opened = fileManager.opened();
        opened.sort();
        QCOMPARE(opened,
                 (QStringList{QString::fromStdString(tree.path("f")), QString::fromStdString(tree.path("toF"))}));
    }

    // A refused target names its real reason: the errno of the call that
    // failed, or a fixed text where no call failed; nothing is left behind.
    void replaceFileNamesTheReason_data() {
        QTest::addColumn<QByteArray>("name");  // relative to the tree; "/..." absolute
        QTest::addColumn<bool>("refuseLinks");
        QTest::addColumn<int>("error");  // 0: a fixed reason
        QTest::addColumn<QByteArray>("reason");
        // Keeps the error number and its text together in a row, because the test checks both.
        const auto errnoRow = [](const char* row, QByteArray name, std::errc error, bool refuse = false) {
            QTest::newRow(row) << name << refuse << int(error) << QByteArray::fromStdString(systemText(error));
        };
        const auto fixedRow = [](const char* row, QByteArray name, const char* reason, bool refuse = false) {
            // No call failed in these rows, so the error stays 0 and the reason is one of the
            // platform layer's own texts.
            QTest::newRow(row) << name << refuse << 0 << QByteArray(reason);
        };
        fixedRow("FIFO", "fifo", platform::kNotRegularFile);
        fixedRow("/dev/null", "/dev/null", platform::kNotRegularFile);
        fixedRow("link to /dev/null", "null-link", platform::kNotRegularFile);
        // The link leads to an ordinary file that could be written, so the refusal comes from the
        // flag alone.
        fixedRow("link where links are refused", "file-link", platform::kLinkNotFollowed, true);
        errnoRow("folder", "folder", std::errc::is_a_directory);
        errnoRow("name ending in a slash", "folder/", std::errc::is_a_directory);
        errnoRow("link to a folder", "folder-link", std::errc::is_a_directory);
        errnoRow("link loop", "loop1", std::errc::too_many_symbolic_link_levels);
        errnoRow("missing folder", "missing/out.txt", std::errc::no_such_file_or_directory);
        errnoRow("path through a file", "file/out.txt", std::errc::not_a_directory);
        // Linux file systems commonly allow 255 bytes in a name, so this one is a single byte too
        // long.
        errnoRow("name of 256 bytes", QByteArray(256, 'n'), std::errc::filename_too_long);
        errnoRow("empty path", "", std::errc::no_such_file_or_directory);
    }
    void replaceFileNamesTheReason() {
        QFETCH(QByteArray, name);
        QFETCH(bool, refuseLinks);
        QFETCH(int, error);
        QFETCH(QByteArray, reason);
        // Built anew for each row, so one row cannot spoil the next.
        FixtureTree tree;
        tree.folder("folder");
        tree.file("file", 3);
        tree.symlink("null-link", "/dev/null");
        tree.symlink("file-link", "file");
        tree.symlink("folder-link", "folder");
        tree.symlink("loop1", "loop2");
        tree.symlink("loop2", "loop1");
        // Opening a FIFO for writing normally waits for a reader. A target examined with a plain
        // open would hang the test instead of failing it.
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {QString::fromStdString(tree.path("fifo"))}), 0);
        const std::vector<std::string> before = namesIn(tree.root());
        // Three cases: an empty name stays an empty path, a name starting with "/" is used as it
        // is, and any other is placed in the tree.
        const std::string path = name.isEmpty()         ? std::string()
                                 : name.startsWith('/') ? name.toStdString()
                                                        : tree.path(name.toStdString());
        const platform::SafeWriteResult result = platform::replaceFile(
            path, "text", refuseLinks ? platform::TargetLinks::Refuse : platform::TargetLinks::Follow);
        // Compared as int, so that a failed check prints the values.
        QCOMPARE(int(result.outcome), int(platform::WriteOutcome::CannotCreate));
        QCOMPARE(result.error, error);
        QCOMPARE(QByteArray::fromStdString(result.reason()), reason);
        // The list of names shows that no helper file stays behind and that no link or FIFO has
        // disappeared.
        QCOMPARE(namesIn(tree.root()), before);
        // Files of the fixture are filled with "x". Unchanged content shows that the refused link
        // was not written through either.
        QCOMPARE(contentOf(tree.path("file")), std::string("xxx"));
    }

    // A stop asked for during the write: the result is Stopped, the old file
    // (if any) stays whole and nothing new is left in the folder, wherever
    // the stop comes, with either kind of new file. While the text is written
    // an unnamed new file shows in no listing, a named one does.
    void stopDuringTheWriteKeepsTheOldFile_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<int>("stopAfter");  // pieces written before the stop; 5: all, before the file is placed
        // Two kinds of new file, with or without an old one, at three moments of stopping: 12
        // rows.
        for (const bool named : {false, true})
            for (const bool oldFile : {true, false})
                for (const int stopAfter : {0, 2, 5}) {
                    const std::string row = std::string(named ? "named" : "unnamed") + ", " +
                                            (oldFile ? "old file" : "no file") + ", stop after " +
                                            std::to_string(stopAfter) + " pieces";
                    QTest::newRow(row.c_str()) << named << oldFile << stopAfter;
                }
    }
    void stopDuringTheWriteKeepsTheOldFile() {
        QFETCH(bool, named);
        QFETCH(bool, oldFile);
        QFETCH(int, stopAfter);
        const NewFileKind kind(named);
        FixtureTree tree;
        const std::string target = tree.path("report.txt");
        // Differs from the new text in letter and length, so even a partly replaced file would be
        // noticed.
        const std::string old(5000, 'o');
        if (oldFile)
            putContent(target, old);
        const std::vector<std::string> before = namesIn(tree.root());
        int pieces = 0;
        bool listingsRight = true;
        // Writes up to five pieces and looks into the folder after each. A refused piece makes it
        // return false at once, as a producer has to when the writer wants no more.
        const auto produce = [&](const platform::PieceWriter& write) {
            for (int i = 0; i < 5; ++i) {
                if (!write(std::string(100'000, 'n')))
                    return false;
                // Counted after the piece was accepted, so the stop condition sees finished
                // pieces.
                ++pieces;
                const std::vector<std::string> now = namesIn(tree.root());
                const bool oneMore = now.size() == before.size() + 1;
                // The result is collected in a flag because QVERIFY returns without a value, which
                // a lambda returning bool does not allow.
                listingsRight = listingsRight && (named ? oneMore : now == before);
            }
            return true;
        };
        // The last argument asks whether to stop. With stopAfter 0 the first piece is already
        // refused, with 2 the third. With 5 the producer finishes and the stop has to be noticed
        // before the new file takes its place.
        const platform::SafeWriteResult result = platform::replaceFileWith(
            target, produce, platform::TargetLinks::Follow, [&] { return pieces >= stopAfter; });
        QCOMPARE(int(result.outcome), int(platform::WriteOutcome::Stopped));
        // No call failed, so the error is 0, yet reason() still gives the system's text for an
        // interruption.
        QCOMPARE(result.error, 0);
        QCOMPARE(result.reason(), systemText(std::errc::interrupted));
        // Not one piece may be accepted after the stop was asked for.
        QCOMPARE(pieces, stopAfter);
        QVERIFY(listingsRight);
        QCOMPARE(namesIn(tree.root()), before);
        if (oldFile)
            QCOMPARE(contentOf(target), old);
    }

    // Written in full with either kind of new file: the text in place, the
    // old file's permission bits kept, a new file with the mode any new file
    // gets, a link followed to the file it points to, and no other name left.
    void bothKindsOfNewFileWrite_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("rights");  // of the old file; 0: no old file
        QTest::addColumn<bool>("throughLink");
        // Four rows for each kind of new file. With the common umask 022 a new file gets 0644, so
        // neither 0640 nor 0604 could come about by chance.
        for (const bool named : {false, true}) {
            const std::string kind = named ? "named" : "unnamed";
            QTest::newRow((kind + ", new file").c_str()) << named << 0 << false;
            QTest::newRow((kind + ", old file 0640").c_str()) << named << 0640 << false;
            QTest::newRow((kind + ", old file 0604 through a link").c_str()) << named << 0604 << true;
            QTest::newRow((kind + ", new file through a dangling link").c_str()) << named << 0 << true;
        }
    }
    void bothKindsOfNewFileWrite() {
        QFETCH(bool, named);
        QFETCH(int, rights);
        QFETCH(bool, throughLink);
        const NewFileKind kind(named);
        FixtureTree tree;
        const std::string file = tree.path("report.txt");
        if (rights != 0) {
            putContent(file, "old");
            // Set explicitly because putContent creates the file with the umask applied.
            std::filesystem::permissions(std::filesystem::path(file), std::filesystem::perms(rights));
        }
        putContent(tree.path("reference"), "x");  // made the usual way, for its mode
        // Where there is no old file this link dangles, and the write has to create the file it
        // names.
        if (throughLink)
            tree.symlink("link", "report.txt");
        // Taken after the reference file and the link were made, so the target is the one name
        // that may be added, and just when it did not exist before.
        std::vector<std::string> expected = namesIn(tree.root());
        if (rights == 0) {
            expected.push_back("report.txt");
            std::sort(expected.begin(), expected.end());
        }
        const std::string text(300'000, 't');
        const platform::SafeWriteResult result =
            platform::replaceFile(throughLink ? tree.path("link") : file, text, platform::TargetLinks::Follow);
        QCOMPARE(int(result.outcome), int(platform::WriteOutcome::Written));
        QCOMPARE(result.reason(), std::string());
        QCOMPARE(contentOf(file), text);
        QCOMPARE(namesIn(tree.root()), expected);
        // Read from the file itself and not from the link, whose own permission bits say nothing
        // on Linux.
        const auto mode = std::filesystem::status(std::filesystem::path(file)).permissions();
        const auto usual = std::filesystem::status(std::filesystem::path(tree.path("reference"))).permissions();
        QCOMPARE(int(mode), rights != 0 ? rights : int(usual));
        // Putting the new file in place of the link itself would also give the right text when
        // read through it, so the link is checked separately.
        if (throughLink)
            QVERIFY(std::filesystem::is_symlink(std::filesystem::path(tree.path("link"))));
    }

    // A producer that gives up: the old file stays, with the fixed reason.
    void producerGivingUpKeepsTheOldFile() {
        FixtureTree tree;
        const std::string target = tree.path("report.txt");
        putContent(target, "old");
        // The piece is accepted first and the producer then returns false, so new text has already
        // been written when it gives up. The old file must not show any of it.
        const platform::SafeWriteResult result = platform::replaceFileWith(
            target, [](const platform::PieceWriter& write) { return write("new") && false; },
            platform::TargetLinks::Follow);
        // Giving up counts as a failed write and is told apart from a stop and from a target that
        // could not be created.
        QCOMPARE(int(result.outcome), int(platform::WriteOutcome::WriteFailed));
        QCOMPARE(result.reason(), std::string(platform::kGivenUp));
        QCOMPARE(contentOf(target), std::string("old"));
        QCOMPARE(namesIn(tree.root()), std::vector<std::string>{"report.txt"});
    }

    // A run's start folder, opened once: its identity and allocation unit come
    // from that descriptor, and the first walk gets that very descriptor,
    // whatever the path leads to by then; a later walk gets the folder at the
    // path only while it is still the same folder.
    void scanRootIsOneFolder() {
        namespace fs = std::filesystem;
        FixtureTree tree;
        tree.folder("scanned/mine");
        tree.folder("other");
        const fs::path scanned(tree.path("scanned"));
        const fs::path aside(tree.path("aside"));
        // Takes over the handle and closes it. A folder that cannot be identified gives the pair
        // {0, 0}.
        const auto identityOf = [](platform::FolderHandle folder) {
            platform::FolderIdentity identity;
            const bool known = platform::identifyFolder(folder, identity);
            platform::closeFolder(folder);
            return known ? std::pair{identity.device, identity.inode} : std::pair<std::uint64_t, std::uint64_t>{};
        };
        const auto expected = identityOf(platform::openFolder(scanned.native()));
        // Rules out that failure pair, which would otherwise make later comparisons succeed with
        // nothing identified.
        QVERIFY(expected.second != 0);

        platform::ScanRoot root(scanned.native());
        QVERIFY(root.identity().found);
        QCOMPARE(std::pair(root.identity().device, root.identity().inode), expected);
        QCOMPARE(root.allocationUnit(), platform::allocationUnit(scanned.native()));
        // Renaming keeps device and inode, so the folder stays the same one under its new name,
        // and the path is free for a link to another folder.
        fs::rename(scanned, aside);
        fs::create_directory_symlink("other", scanned);
        // The first walk must see the folder opened by the constructor, although its path already
        // leads to "other".
        QCOMPARE(identityOf(root.forWalk()), expected);
        QVERIFY(!root.forWalk().isOpen());  // the path leads to the other folder now
        // Removes the link and not the folder it leads to. It has to go first, since a folder
        // cannot be renamed onto a link.
        fs::remove(scanned);
        fs::rename(aside, scanned);
        // The path leads to the noted folder again, so a later walk is given it once more: the
        // refusal before was not final.
        QCOMPARE(identityOf(root.forWalk()), expected);
    }

    // A file written into a folder noted earlier: only while the folder's path
    // still leads to that folder, and then through the one descriptor that
    // was checked, so a swap during the write cannot turn it elsewhere: the
    // file lands in the noted folder wherever it has gone. A folder gone,
    // moved away or replaced is refused with its reason, and nothing is
    // written anywhere.
    void fileIntoANotedFolder_data() {
        QTest::addColumn<QByteArray>("change");  // what happens to the folder "scanned"
        QTest::addColumn<bool>("duringTheWrite");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("error");           // 0: a fixed reason or none
        QTest::addColumn<QByteArray>("reason");   // empty when written
        QTest::addColumn<QByteArray>("landsIn");  // the folder the file is in; empty: none
        const QByteArray notTheSame(platform::kNotTheSameFolder);
        const QByteArray missing = QByteArray::fromStdString(systemText(std::errc::no_such_file_or_directory));
        // These two rows end with a written file and run with both kinds of new file; the refused
        // ones below run with unnamed files alone.
        for (const bool named : {false, true}) {
            const std::string kind = named ? ", named" : ", unnamed";
            QTest::newRow(("unchanged" + kind).c_str())
                << QByteArray("nothing") << false << named << QByteArray("r.txt") << 0 << QByteArray()
                << QByteArray("scanned");
            // The folder is renamed to "moved" while the text is being written. The file has to
            // turn up there and not in "other", where the path leads by then.
            QTest::newRow(("swapped for a link during the write" + kind).c_str())
                << QByteArray("link to other") << true << named << QByteArray("r.txt") << 0 << QByteArray()
                << QByteArray("moved");
        }
        QTest::newRow("replaced by a link to another folder")
            << QByteArray("link to other") << false << false << QByteArray("r.txt") << 0 << notTheSame << QByteArray();
        QTest::newRow("replaced by a new folder")
            << QByteArray("new folder") << false << false << QByteArray("r.txt") << 0 << notTheSame << QByteArray();
        QTest::newRow("moved away") << QByteArray("moved") << false << false << QByteArray("r.txt")
                                    << int(std::errc::no_such_file_or_directory) << missing << QByteArray();
        QTest::newRow("never there") << QByteArray("never there") << false << false << QByteArray("r.txt")
                                     << int(std::errc::no_such_file_or_directory) << missing << QByteArray();
        QTest::newRow("a file, not a folder")
            << QByteArray("a file") << false << false << QByteArray("r.txt") << int(std::errc::not_a_directory)
            << QByteArray::fromStdString(systemText(std::errc::not_a_directory)) << QByteArray();
        // "../r.txt" would leave the checked folder, so a name with a folder part is refused
        // before anything is written.
        QTest::newRow("name with a folder part")
            << QByteArray("nothing") << false << false << QByteArray("../r.txt") << int(std::errc::invalid_argument)
            << QByteArray::fromStdString(systemText(std::errc::invalid_argument)) << QByteArray();
        QTest::newRow("link at the name") << QByteArray("nothing") << false << false << QByteArray("planted") << 0
                                          << QByteArray(platform::kLinkNotFollowed) << QByteArray();
    }
    void fileIntoANotedFolder() {
        QFETCH(QByteArray, change);
        QFETCH(bool, duringTheWrite);
        QFETCH(bool, named);
        QFETCH(QByteArray, name);
        QFETCH(int, error);
        QFETCH(QByteArray, reason);
        QFETCH(QByteArray, landsIn);
        namespace fs = std::filesystem;
        const NewFileKind kind(named);
        FixtureTree tree;
        // Has the same name as the file being written, so a write that went through the swapped
        // link would change its content and not just add a name.
        tree.file("other/r.txt", 5);
        tree.file("other/kept", 3);
        tree.file("scanned/f", 3);
        // The target is relative to "scanned" and is a file that exists, so following the link
        // would overwrite "other/kept".
        tree.symlink("scanned/planted", "../other/kept");
        if (change == "a file")
            tree.file("file", 3);
        const std::string folder = tree.path(change == "never there" ? "missing"
                                             : change == "a file"    ? "file"
                                                                     : "scanned");
        // The identity is copied out of a temporary ScanRoot, so the folder is known here by its
        // noted identity and its path.
        const platform::NotedFolder noted = platform::ScanRoot(folder).identity();
        QCOMPARE(noted.found, change != "never there" && change != "a file");
        // Moves the folder away for three of the changes and puts a link or a new folder in its
        // place for two of them. For the other changes it does nothing.
        const auto swap = [&] {
            const fs::path scanned(tree.path("scanned"));
            if (change == "link to other" || change == "new folder" || change == "moved")
                fs::rename(scanned, fs::path(tree.path("moved")));
            if (change == "link to other")
                fs::create_directory_symlink("other", scanned);
            else if (change == "new folder")
                fs::create_directory(scanned);
        };
        if (!duringTheWrite)
            swap();
        // Taken after an early swap and before the write, so any difference later comes from the
        // write.
        const std::vector<std::string> otherBefore = namesIn(tree.path("other"));
        const std::string text(200'000, 't');
        const platform::SafeWriteResult result = platform::replaceFileInFolder(
            folder, noted, name.toStdString(),
            [&](const platform::PieceWriter& write) {
                // The first 1,000 bytes go out before the swap and the other 199,000 after it, so
                // the change falls in the middle of a write already begun.
                if (!write(text.substr(0, 1000)))
                    return false;
                if (duringTheWrite)
                    swap();
                return write(text.substr(1000));
            },
            platform::TargetLinks::Refuse);
        QCOMPARE(int(result.outcome),
                 int(landsIn.isEmpty() ? platform::WriteOutcome::CannotCreate : platform::WriteOutcome::Written));
        QCOMPARE(result.error, error);
        QCOMPARE(QByteArray::fromStdString(result.reason()), reason);
        // Checked in every row: "other" must come out unchanged whether the write succeeded or was
        // refused.
        QCOMPARE(namesIn(tree.path("other")), otherBefore);
        QCOMPARE(contentOf(tree.path("other/r.txt")), std::string("xxxxx"));
        QCOMPARE(contentOf(tree.path("other/kept")), std::string("xxx"));
        for (const char* place : {"scanned", "moved"}) {
            // symlink_status looks at the entry itself, so "scanned" is left out once it is a
            // link. Otherwise the content of "other" would be compared here.
            if (!fs::is_directory(fs::symlink_status(fs::path(tree.path(place)))))
                continue;
            std::vector<std::string> expected{"f", "planted"};
            // The noted folder holds its two first entries, and the new file as well if it was to
            // land there.
            if (landsIn == place)
                expected.push_back(name.toStdString());
            else if (change == "new folder" && std::string(place) == "scanned")
                expected.clear();  // the new, empty folder
            std::sort(expected.begin(), expected.end());
            QCOMPARE(namesIn(tree.path(place)), expected);
            if (landsIn == place)
                QCOMPARE(contentOf(tree.path(place) + "/" + name.toStdString()), text);
        }
    }

private:
    // Holds the shared tree from initTestCase to cleanupTestCase and is null outside that time.
    std::unique_ptr<FixtureTree> tree_;
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "TestPlatform.moc"
