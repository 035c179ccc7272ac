// The folder walker on its own, with a host that records what it is asked to
// show and can act at an event pump: sums with allocation rounding, rows and
// their phases, the depth limit, the refresh points, abort, folders that vanish
// during the walk, trees deeper than the path limit, and links.
//
// The tables of order, refresh points, abort and depth limit run over both
// walkers: the disk's, and the walk of the same tree's export in memory (the
// program's own export of the fixture, read back), so the two keep one rule.

#include <QProcess>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DescriptorSqueeze.h"
#include "FixtureTree.h"
#include "MountedFileSystem.h"
#include "platform/testkit/NameIdentity.h"
#include "report/NcduExport.h"
#include "scan/DiskSource.h"
#include "scan/ExportSource.h"
#include "scan/ImportTree.h"
#include "scan/LargestFiles.h"
#include "scan/NcduParser.h"
#include "scan/QuietHost.h"
#include "scan/ResultTable.h"
#include "scan/RowsWalk.h"
#include "scan/RunFigures.h"
#include "scan/ScanHost.h"
#include "scan/WalkFanOut.h"
#include "scan/WalkRequest.h"

namespace {

namespace fs = std::filesystem;

// Records every call in order, as short texts ("count 1 101", "progress 3",
// "pump", "sleep 10"); runs `atPump` whenever events would run.
class RecordingHost : public ScanHost {
public:
    explicit RecordingHost(RunFigures& state) : state_(state) {}

    bool limitOn = false;  // the depth limit's switch, asked as each folder is entered
    bool overdue = false;  // events are always overdue: every look is recorded ("overdue") and pumps
    QStringList calls;
    std::function<void()> atPump;

    bool isRunning() override { return state_.Running; }
    bool eventsOverdue() override {
        if (overdue)
            calls << QStringLiteral("overdue");
        return overdue;
    }
    void showCountLine(std::int32_t folders, std::int32_t files) override {
        calls << QStringLiteral("count %1 %2").arg(folders).arg(files);
    }
    void showProgress(std::int32_t stars) override { calls << QStringLiteral("progress %1").arg(stars); }
    void letEventsRun() override {
        calls << QStringLiteral("pump");
        if (atPump)
            atPump();
    }
    void sleepMs(int milliseconds) override { calls << QStringLiteral("sleep %1").arg(milliseconds); }

private:
    RunFigures& state_;
};

// Which walker a table's row runs: the disk's alone, the disk's with reader
// threads ahead of it, or an export's in memory.
enum class Walker { Disk, ReadAhead, Export };
constexpr Walker kEveryWalker[] = {Walker::Disk, Walker::ReadAhead, Walker::Export};
constexpr Walker kDiskWalkers[] = {Walker::Disk, Walker::ReadAhead};
constexpr std::int32_t kReaderThreads = 4;

const char* nameOf(Walker walker) {
    switch (walker) {
        case Walker::Disk:
            return "disk";
        case Walker::ReadAhead:
            return "read ahead";
        case Walker::Export:
            return "export";
    }
    return "";
}

// The tables over both walkers have the walker as their first column.
void addWalkerColumn() {
    QTest::addColumn<int>("walker");
}
QTestData& newRow(Walker walker, const char* tag) {
    return QTest::addRow("%s: %s", nameOf(walker), tag) << static_cast<int>(walker);
}
// A test with no table of its own, run once over each walker.
void addBothWalkers() {
    addWalkerColumn();
    for (const Walker walker : kEveryWalker)
        newRow(walker, "the walk");
}
Walker fetchWalker() {
    QFETCH(int, walker);
    return static_cast<Walker>(walker);
}

// The folder at `path` written as the program's ncdu export, in the order its
// walk met every entry, and read back into a tree; none when that failed.
std::shared_ptr<ImportTree> exportOf(const std::string& path, std::int32_t cluster, const WalkOptions& counting) {
    std::string text;
    NcduExport sink(
        [&](std::string_view piece) {
            text.append(piece);
            return true;
        },
        NcduHeader{"test", "1", 0});
    RunFigures figures;
    figures.Running = true;
    QuietHost host;
    DiskSource disk(path, nullptr, cluster);
    WalkRequest request;
    request.options = counting;
    if (!disk.walk(host, figures, request, sink) || !sink.complete())
        return nullptr;
    auto tree = std::make_shared<ImportTree>();
    std::size_t at = 0;
    NcduParser parser(
        [&](char* into, std::size_t room) {
            const std::size_t count = std::min(room, text.size() - at);
            std::copy_n(text.data() + at, count, into);
            at += count;
            return count;
        },
        *tree);
    return parser.parse() ? tree : nullptr;
}

// Walks of one source with their own run state (a run in progress) and
// result table.
struct Walk {
    Walker source = Walker::Disk;
    RunFigures state;
    RecordingHost host{state};
    ResultTable table;
    bool oneFileSystem = false;
    WalkOptions counting;              // for the disk's walk, and the export's writing
    bool ranOutOfDescriptors = false;  // the last walk's
    double bytes = -1.0;
    double alloc = -1.0;
    WalkListener* also = nullptr;  // told of the walk after the rows

    explicit Walk(Walker from = Walker::Disk) : source(from) { state.Running = true; }

    // The export walker walks the export of `path` as it stands now.
    bool run(const std::string& path, std::int32_t level = 0, std::int32_t cluster = 4096) {
        WalkRequest request{.options = counting, .level = level, .depthLimitOn = [this] { return host.limitOn; }};
        request.options.oneFileSystem = oneFileSystem;
        request.options.threads = source == Walker::ReadAhead ? kReaderThreads : 1;
        if (source != Walker::Export) {
            DiskSource disk(path, nullptr, cluster);
            const bool walked = walkIntoRows(disk, host, state, table, 0, request, {also}, bytes, alloc);
            ranOutOfDescriptors = disk.ranOutOfDescriptors();
            return walked;
        }
        const std::shared_ptr<ImportTree> exported = exportOf(path, cluster, counting);
        if (!exported) {
            QTest::qFail("the fixture's export could not be written and read back", __FILE__, __LINE__);
            return false;
        }
        ExportSource from(exported, ImportTree::kRoot);
        return walkIntoRows(from, host, state, table, 0, request, {also}, bytes, alloc);
    }

    std::string caption(std::size_t row) const { return table.caption(row); }
    // Sub-items 0 to 2 of a row.
    QStringList texts(std::size_t row) const {
        return {table.subItem(row, 0), table.subItem(row, 1), table.subItem(row, 2)};
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < table.size(); ++i)
            all.push_back(caption(i));
        return all;
    }
    // The index of the row with this caption, or -1.
    int rowOf(const std::string& path) const {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (caption(i) == path)
                return static_cast<int>(i);
        return -1;
    }
};

// The space on disk of each of `paths` as stat tells it (its 512-byte blocks),
// in bytes; -1 when stat could not be run.
std::vector<double> blocksOf(const std::vector<std::string>& paths) {
    QStringList arguments{QStringLiteral("-c"), QStringLiteral("%b"), QStringLiteral("--")};
    for (const std::string& path : paths)
        arguments << QString::fromStdString(path);
    QProcess stat;
    stat.start(QStringLiteral("stat"), arguments);
    std::vector<double> bytes(paths.size(), -1.0);
    if (!stat.waitForFinished(60000) || stat.exitCode() != 0)
        return bytes;
    const QList<QByteArray> lines = stat.readAllStandardOutput().trimmed().split('\n');
    for (std::size_t i = 0; i < paths.size() && i < std::size_t(lines.size()); ++i)
        bytes[i] = lines[qsizetype(i)].toDouble() * 512;
    return bytes;
}

// Rows in pre-order: every row but the first follows its parent's row, and
// everything between the two lies below the parent.
bool inPreOrder(const std::vector<std::string>& rows, const std::string& root) {
    if (rows.empty() || rows[0] != root)
        return false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string parent = rows[i].substr(0, rows[i].rfind('/'));
        std::size_t at = i;
        while (at > 0 && rows[at - 1] != parent) {
            --at;
            if (rows[at].rfind(parent + "/", 0) != 0)
                return false;
        }
        if (at == 0)
            return false;
    }
    return true;
}

// Removes a folder when the test leaves its scope. The temporary folder cannot
// remove names that are not UTF-8, nor chains deeper than the path limit
// (those are left to rm).
struct RemovedOnExit {
    std::string path;
    ~RemovedOnExit() {
        std::error_code error;
        fs::remove_all(path, error);
        if (error)
            QProcess::execute(QStringLiteral("rm"), {"-rf", "--", QString::fromStdString(path)});
    }
};

// The entries of a folder in the order the file system lists them (the
// order a listing from its start gives), "." and ".." left out.
struct ListedEntry {
    std::string name;
    bool isFolder = false;
    std::uint64_t size = 0;
};
// A chain of folders "d", `depth` deep: each level holds `files` files of
// `sizeAt(level)` bytes, its subfolder made halfway through them, so that a
// listing may meet it among its files.
template <class SizeAt>
void chainAmongFiles(FixtureTree& tree, int depth, int files, SizeAt sizeAt) {
    std::string level;
    for (int at = 0; at < depth; ++at) {
        const std::string in = level.empty() ? level : level + "/";
        for (int i = 0; i < files; ++i) {
            tree.file(in + "f" + std::to_string(i), sizeAt(at));
            if (i == files / 2)
                tree.folder(in + "d");
        }
        level = in + "d";
    }
}

std::vector<ListedEntry> listingOf(const std::string& folder) {
    std::vector<ListedEntry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const bool isFolder = entry.symlink_status().type() == fs::file_type::directory;
        entries.push_back({entry.path().filename().string(), isFolder, isFolder ? 0 : entry.file_size()});
    }
    return entries;
}

// The walk as its rules lay it out, written plainly over the listing order:
// a visit counts its files and enters each subfolder where its listing meets
// it; the count line changes at the 101st file of a visit since its last
// change, and progress shows at every tenth finished visit. Gives the host
// calls, rows and sums the walker must make. An abort asked for at pump
// `abortAtPump` (1 the first, 0 never) stops every visit that begins later;
// the visits open go on counting their own files. With `overdue`, the host
// is asked at every folder met and every 16th file met since the last ask,
// before the entry counts or is entered, and always finds events overdue.
class ModelWalk {
public:
    int abortAtPump = 0;
    bool overdue = false;
    QStringList calls;
    std::vector<std::string> rows;
    std::vector<std::string> refreshedBy;  // per pump: the folder whose files refreshed, or "" for progress
    int folders = 0;
    int files = 0;
    double bytes = 0.0;

    void run(const std::string& root) { bytes = visit(root); }

private:
    bool running_ = true;
    int tick_ = 0;
    int stars_ = 0;
    int filesSinceAsked_ = 0;

    double visit(const std::string& path) {
        if (!running_)
            return -1.0;
        ++folders;
        rows.push_back(path);
        double sum = 0.0;
        int sinceRefresh = 0;
        for (const ListedEntry& entry : listingOf(path)) {
            if (overdue && (entry.isFolder || ++filesSinceAsked_ >= 16)) {
                filesSinceAsked_ = 0;
                calls << QStringLiteral("overdue");
                pump("(overdue)");
            }
            if (entry.isFolder) {
                const double below = visit(path + "/" + entry.name);
                sum += below >= 0.0 ? below : 0.0;
                continue;
            }
            sum += static_cast<double>(entry.size);
            ++files;
            if (++sinceRefresh > 100) {
                calls << QStringLiteral("count %1 %2").arg(folders).arg(files);
                pump(path);
                sinceRefresh = 0;
            }
        }
        if (++tick_ >= 10) {
            tick_ = 0;
            stars_ = stars_ == 10 ? 0 : stars_ + 1;
            calls << QStringLiteral("progress %1").arg(stars_) << QStringLiteral("count %1 %2").arg(folders).arg(files);
            pump("");
            calls << QStringLiteral("sleep 10");
        }
        return sum;
    }
    void pump(const std::string& refreshingFolder) {
        calls << QStringLiteral("pump");
        refreshedBy.push_back(refreshingFolder);
        if (static_cast<int>(refreshedBy.size()) == abortAtPump)
            running_ = false;
    }
};

// The first pump (1-based) that `folder`'s own files caused, or 0.
int firstRefreshOf(const ModelWalk& model, const std::string& folder) {
    for (std::size_t i = 0; i < model.refreshedBy.size(); ++i)
        if (model.refreshedBy[i] == folder)
            return static_cast<int>(i + 1);
    return 0;
}

QStringList progressCalls(int stars, int folders, int files) {
    return {QStringLiteral("progress %1").arg(stars), QStringLiteral("count %1 %2").arg(folders).arg(files),
            QStringLiteral("pump"), QStringLiteral("sleep 10")};
}

}  // namespace

// A walk against the walk written plainly: every call, row and count.
void compareWithModel(const Walk& walk, const ModelWalk& model) {
    QCOMPARE(walk.host.calls, model.calls);
    QCOMPARE(walk.captions(), model.rows);
    QCOMPARE(walk.state.FolderCount, model.folders);
    QCOMPARE(walk.state.FileCount, model.files);
    QCOMPARE(walk.bytes, model.bytes);
}

// Every event a walk tells, as short texts ("begin name 0", "file name 5 8",
// "later name", "end"); and the identity told of each folder and file, by
// its whole path.
class RecordingListener : public WalkListener {
public:
    QStringList events;
    std::vector<std::pair<std::string, EntryIdentity>> identities;
    void folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                      const EntryIdentity& identity) override {
        folders_.push_back(folders_.empty() ? std::string(name) : folders_.back() + "/" + std::string(name));
        identities.emplace_back(folders_.back(), identity);
        events << QStringLiteral("begin %1 %2 %3")
                      .arg(QString::fromStdString(std::string(name)))
                      .arg(int(reading))
                      .arg(ownAlloc);
    }
    void file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity) override {
        identities.emplace_back(folders_.back() + "/" + std::string(name), identity);
        events << QStringLiteral("file %1 %2 %3").arg(QString::fromStdString(std::string(name))).arg(bytes).arg(alloc);
    }
    void laterLink(std::string_view name) override {
        events << QStringLiteral("later %1").arg(QString::fromStdString(std::string(name)));
    }
    void folderEnds() override {
        events << QStringLiteral("end");
        folders_.pop_back();
    }

private:
    std::vector<std::string> folders_;  // the open folders' paths
};

// Every file a walk counts, under its whole path: what the largest files are
// chosen from. Later names of a file counted once count nothing.
class EveryFile : public WalkListener {
public:
    std::vector<LargeFile> files;
    void folderBegins(std::string_view name, FolderReading, std::uint64_t, const EntryIdentity&) override {
        lengths_.push_back(path_.size());
        path_ = lengths_.size() == 1 ? std::string(name) : path_ + "/" + std::string(name);
    }
    void file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity) override {
        files.push_back(LargeFile{bytes, alloc, path_ + "/" + std::string(name), identity});
    }
    void laterLink(std::string_view) override {}
    void folderEnds() override {
        path_.resize(lengths_.back());
        lengths_.pop_back();
    }

private:
    std::string path_;
    std::vector<std::size_t> lengths_;
};

// "bytes alloc path" per file, for comparing lists of them.
QStringList describedFiles(const std::vector<LargeFile>& files) {
    QStringList lines;
    for (const LargeFile& file : files)
        lines << QStringLiteral("%1 %2 %3").arg(file.bytes).arg(file.alloc).arg(QString::fromStdString(file.path));
    return lines;
}

// What one walk of the disk told its listener and asked its host.
struct ToldWalk {
    QStringList events;
    std::vector<std::pair<std::string, EntryIdentity>> identities;
    QStringList calls;
    RunFigures state;
};

ToldWalk walkOfDisk(const std::string& path, WalkRequest request, std::int32_t threads,
                    const std::function<void(RunFigures&)>& atPump = {}) {
    ToldWalk told;
    told.state.Running = true;
    RecordingHost host(told.state);
    if (atPump)
        host.atPump = [&] { atPump(told.state); };
    RecordingListener listener;
    request.options.threads = threads;
    DiskSource disk(path, nullptr, 4096);
    ResultTable table;
    double bytes = 0;
    double alloc = 0;
    walkIntoRows(disk, host, told.state, table, 0, request, {&listener}, bytes, alloc);
    told.events = listener.events;
    told.identities = listener.identities;
    told.calls = host.calls;
    return told;
}

class TestFolderWalker : public QObject {
    Q_OBJECT
private slots:
    // Bytes as held, allocation rounded up to the unit per file.
    void fileSizesRoundUpToTheUnit_data() {
        QTest::addColumn<qulonglong>("size");
        QTest::addColumn<int>("cluster");
        QTest::addColumn<double>("alloc");
        QTest::newRow("1 byte") << 1ull << 4096 << 4096.0;
        QTest::newRow("empty") << 0ull << 4096 << 0.0;
        QTest::newRow("one unit") << 4096ull << 4096 << 4096.0;
        QTest::newRow("one byte over") << 4097ull << 4096 << 8192.0;
        QTest::newRow("unit 2048") << 1ull << 2048 << 2048.0;
        QTest::newRow("unit 512") << 1000ull << 512 << 1024.0;
        QTest::newRow("above 4 GiB") << (5ull << 30) + 1 << 4096 << double((5ull << 30) + 4096);
    }
    void fileSizesRoundUpToTheUnit() {
        QFETCH(qulonglong, size);
        QFETCH(int, cluster);
        QFETCH(double, alloc);
        FixtureTree tree;
        tree.file("f", size);
        Walk walk;
        QVERIFY(walk.run(tree.root(), 0, cluster));
        QCOMPARE(walk.bytes, double(size));
        QCOMPARE(walk.alloc, alloc);
        QCOMPARE(walk.state.FileCount, 1);
        QCOMPARE(walk.state.FolderCount, 1);
    }

    void sumsOfSeveralFiles() {
        FixtureTree tree;
        tree.file("one", 1);
        tree.file("empty", 0);
        tree.file("unit", 4096);
        tree.file(".hidden", 10);
        Walk walk;
        QVERIFY(walk.run(tree.root()));
        QCOMPARE(walk.bytes, 4107.0);
        QCOMPARE(walk.alloc, 3 * 4096.0);
        QCOMPARE(walk.state.FileCount, 4);
        // The row's kilobytes come from the bytes, not from the allocation.
        QCOMPARE(walk.texts(0)[0], QStringLiteral("4"));
    }

    // Round(bytes / 1024), halves to the even neighbour, in plain decimal.
    void kilobyteTextOfARow_data() {
        QTest::addColumn<qulonglong>("size");
        QTest::addColumn<QString>("kilobytes");
        QTest::newRow("511") << 511ull << "0";
        QTest::newRow("512 is half: even 0") << 512ull << "0";
        QTest::newRow("513") << 513ull << "1";
        QTest::newRow("1536 is 1.5: even 2") << 1536ull << "2";
        QTest::newRow("2560 is 2.5: even 2") << 2560ull << "2";
        QTest::newRow("2561") << 2561ull << "3";
        QTest::newRow("3584 is 3.5: even 4") << 3584ull << "4";
        QTest::newRow("3 TiB, beyond 32 bits") << (3ull << 40) << "3221225472";
    }
    void kilobyteTextOfARow() {
        QFETCH(qulonglong, size);
        QFETCH(QString, kilobytes);
        FixtureTree tree;
        tree.file("f", size);
        Walk walk;
        QVERIFY(walk.run(tree.root()));
        QCOMPARE(walk.table.size(), std::size_t{1});
        QCOMPARE(walk.texts(0), (QStringList{kilobytes, "quorl... OK", "0"}));
    }

    // While a folder is being listed, it and the folders above it show the
    // placeholder texts and their depth; finished rows show whole kilobytes.
    void rowsInPreOrderWithTheirPhases_data() { addBothWalkers(); }
    void rowsInPreOrderWithTheirPhases() {
        FixtureTree tree;
        const std::string bad = "bad\xff\xfe";
        tree.file("top", 1000);
        tree.file(".hidden", 24);
        tree.file(".cache/c", 1024);  // a hidden folder is walked like any other
        tree.file("a/x", 2048);
        tree.files("a/deep", 101, 10);  // the 101st file lets events run
        tree.file("b/half", 512);
        tree.file(bad + "/empty", 0);
        const RemovedOnExit badRemoved{tree.path(bad)};
        Walk walk(fetchWalker());

        std::map<std::string, QStringList> seen;
        walk.host.atPump = [&] {
            for (std::size_t i = 0; i < walk.table.size(); ++i)
                seen[walk.caption(i)] = walk.texts(i);
        };
        QVERIFY(walk.run(tree.root()));

        // Inside a/deep: the open visits have their placeholders.
        QCOMPARE(seen[tree.root()], (QStringList{"---- KB", "quorl... ", "0"}));
        QCOMPARE(seen[tree.path("a")], (QStringList{"---- KB", "quorl... ", "1"}));
        QCOMPARE(seen[tree.path("a/deep")], (QStringList{"---- KB", "quorl... ", "2"}));
        // Folders finished by then already show their figures.
        for (const std::string& done : {tree.path("b"), tree.path(bad)})
            if (seen.count(done))
                QCOMPARE(seen[done][1], QStringLiteral("quorl... OK"));

        const std::vector<std::string> rows = walk.captions();
        QVERIFY(inPreOrder(rows, tree.root()));
        QCOMPARE(std::set<std::string>(rows.begin(), rows.end()),
                 (std::set<std::string>{tree.root(), tree.path(".cache"), tree.path("a"), tree.path("a/deep"),
                                        tree.path("b"), tree.path(bad)}));
        const std::map<std::string, QStringList> done = {
            {tree.root(), {"5", "quorl... OK", "0"}},          // 5618 bytes
            {tree.path(".cache"), {"1", "quorl... OK", "1"}},  // 1024 bytes
            {tree.path("a"), {"3", "quorl... OK", "1"}},       // 3058 bytes
            {tree.path("a/deep"), {"1", "quorl... OK", "2"}},  // 1010 bytes
            {tree.path("b"), {"0", "quorl... OK", "1"}},       // 512 bytes: Round(0.5)
            {tree.path(bad), {"0", "quorl... OK", "1"}},
        };
        for (std::size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(walk.texts(i), done.at(rows[i]));

        QCOMPARE(walk.bytes, 5618.0);
        QCOMPARE(walk.alloc, 106 * 4096.0);
        QCOMPARE(walk.state.FolderCount, 6);
        QCOMPARE(walk.state.FileCount, 107);
    }

    // Counting blocks, each folder's own count in its row and in every row
    // above it, as du counts them; the rounded figure sums files only. The
    // export written with blocks carries them, and its walk gives the same.
    void foldersOwnBlocksCountWithBlocksOnly_data() {
        addWalkerColumn();
        QTest::addColumn<bool>("blocks");
        for (const Walker walker : kEveryWalker) {
            newRow(walker, "rounded") << false;
            newRow(walker, "blocks") << true;
        }
    }
    void foldersOwnBlocksCountWithBlocksOnly() {
        QFETCH(bool, blocks);
        FixtureTree tree;
        tree.file("f", 1);
        tree.file("a/b/g", 5000);
        tree.folder("a/empty");
        const std::vector<std::string> folders{tree.root(), tree.path("a"), tree.path("a/b"), tree.path("a/empty")};
        const std::vector<double> own = blocksOf(folders);
        const std::vector<double> files = blocksOf({tree.path("f"), tree.path("a/b/g")});
        if (own[0] <= 0)
            QSKIP("folders take no blocks of their own on this file system");
        Walk walk(fetchWalker());
        walk.counting.allocationFigure = blocks ? AllocationFigure::Blocks : AllocationFigure::RoundedSize;
        QVERIFY(walk.run(tree.root()));

        const double f = blocks ? files[0] : 4096.0;
        const double g = blocks ? files[1] : 8192.0;
        const auto folder = [&](std::size_t at) { return blocks ? own[at] : 0.0; };
        const std::map<std::string, double> expected{
            {folders[0], folder(0) + folder(1) + folder(2) + folder(3) + f + g},
            {folders[1], folder(1) + folder(2) + folder(3) + g},
            {folders[2], folder(2) + g},
            {folders[3], folder(3)},
        };
        QCOMPARE(walk.table.size(), expected.size());
        for (std::size_t i = 0; i < walk.table.size(); ++i)
            QCOMPARE(walk.table.row(i).allocBytes.toDouble(), expected.at(walk.caption(i)));
        QCOMPARE(walk.alloc, expected.at(folders[0]));
        QCOMPARE(walk.bytes, 5001.0);  // a folder's own size is never in the bytes
        QCOMPARE(walk.state.FolderCount, 4);
        QCOMPARE(walk.state.FileCount, 2);
    }

    // The root's caption is the path as given; its children get one "/". On
    // the disk only: an export's root is refused unless it is clean.
    void pathKeptAsGivenAndJoinedWithOneSeparator() {
        FixtureTree tree;
        tree.file("a/f", 1);
        Walk walk;
        QVERIFY(walk.run(tree.root() + "/"));
        QCOMPARE(walk.captions(), (std::vector<std::string>{tree.root() + "/", tree.path("a")}));
    }

    // The limit decides which folders get a row; every folder still counts
    // and every row's size still covers all below it.
    void depthLimit_data() {
        addWalkerColumn();
        QTest::addColumn<bool>("limitOn");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("listed");
        for (const Walker walker : kEveryWalker) {
            newRow(walker, "level 1") << true << 1 << QStringList{"", "a", "x"};
            newRow(walker, "level 0") << true << 0 << QStringList{""};
            newRow(walker, "negative level") << true << -1 << QStringList{};
            newRow(walker, "level below the tree") << true << 9 << QStringList{"", "a", "a/b", "a/b/c", "x"};
            newRow(walker, "limit off") << false << 0 << QStringList{"", "a", "a/b", "a/b/c", "x"};
        }
    }
    void depthLimit() {
        QFETCH(bool, limitOn);
        QFETCH(int, level);
        QFETCH(QStringList, listed);
        FixtureTree tree;
        tree.file("a/b/c/f", 10240);
        tree.file("x/g", 2048);
        Walk walk(fetchWalker());
        walk.host.limitOn = limitOn;
        QVERIFY(walk.run(tree.root(), level));

        std::set<std::string> expected;
        for (const QString& relative : listed)
            expected.insert(tree.path(relative.toStdString()));
        const std::vector<std::string> rows = walk.captions();
        QCOMPARE(std::set<std::string>(rows.begin(), rows.end()), expected);
        if (!rows.empty())
            QCOMPARE(rows[0], tree.root());
        QCOMPARE(walk.state.FolderCount, 5);
        QCOMPARE(walk.state.FileCount, 2);
        QCOMPARE(walk.bytes, 12288.0);
        if (walk.rowOf(tree.root()) >= 0)
            QCOMPARE(walk.texts(walk.rowOf(tree.root()))[0], QStringLiteral("12"));
        if (walk.rowOf(tree.path("a")) >= 0)
            QCOMPARE(walk.texts(walk.rowOf(tree.path("a")))[0], QStringLiteral("10"));
        for (std::size_t i = 0; i < walk.table.size(); ++i)
            QCOMPARE(walk.texts(i)[1], QStringLiteral("quorl... OK"));
    }

    // The limit is asked as each visit begins: switching it during the walk
    // changes the visits that begin afterwards, and each visit completes the
    // row it made, whatever the limit is by then.
    void depthLimitSwitchedDuringTheWalk_data() {
        addWalkerColumn();
        QTest::addColumn<bool>("limitBefore");
        QTest::addColumn<int>("level");
        for (const Walker walker : kEveryWalker) {
            newRow(walker, "switched on") << false << -1;
            newRow(walker, "switched off") << true << 0;
        }
    }
    void depthLimitSwitchedDuringTheWalk() {
        QFETCH(bool, limitBefore);
        QFETCH(int, level);
        FixtureTree tree;
        tree.files("", 150, 1);  // events run at the root's 101st file
        for (int i = 0; i < 5; ++i)
            tree.file("s" + std::to_string(i) + "/f", 1);
        Walk walk(fetchWalker());
        walk.host.limitOn = limitBefore;
        int begunBefore = -1;
        std::size_t rowsBefore = 0;
        walk.host.atPump = [&] {
            if (begunBefore >= 0)
                return;
            begunBefore = walk.state.FolderCount;
            rowsBefore = walk.table.size();
            walk.host.limitOn = !limitBefore;
        };
        QVERIFY(walk.run(tree.root(), level));
        QVERIFY(begunBefore >= 1);
        QCOMPARE(walk.state.FolderCount, 6);
        const std::size_t begunAfter = static_cast<std::size_t>(6 - begunBefore);
        if (limitBefore) {
            QCOMPARE(rowsBefore, std::size_t{1});
            QCOMPARE(walk.table.size(), 1 + begunAfter);
        } else {
            QCOMPARE(rowsBefore, static_cast<std::size_t>(begunBefore));
            QCOMPARE(walk.table.size(), rowsBefore);
        }
        QCOMPARE(walk.caption(0), tree.root());
        for (std::size_t i = 0; i < walk.table.size(); ++i)
            QCOMPARE(walk.texts(i).mid(0, 2), (QStringList{"0", "quorl... OK"}));
    }

    // Folders that begin after the limit is switched off get rows even where
    // the folders above them got none; their captions are still whole paths.
    void rowsBelowUnlistedFoldersAfterTheLimitIsSwitchedOff_data() { addBothWalkers(); }
    void rowsBelowUnlistedFoldersAfterTheLimitIsSwitchedOff() {
        FixtureTree tree;
        tree.files("a/mid", 1000, 1);  // events run at its 101st file
        std::set<std::string> real = {tree.root()};
        for (int i = 0; i < 5; ++i) {
            const std::string b = "a/mid/b" + std::to_string(i);
            tree.file(b + "/c/f", 2048);
            real.insert(tree.path(b));
            real.insert(tree.path(b + "/c"));
        }
        Walk walk(fetchWalker());
        walk.host.limitOn = true;
        int begunBefore = -1;
        walk.host.atPump = [&] {
            if (begunBefore < 0) {
                begunBefore = walk.state.FolderCount;
                walk.host.limitOn = false;
            }
        };
        QVERIFY(walk.run(tree.root(), 0));
        QCOMPARE(walk.state.FolderCount, 13);
        QCOMPARE(walk.table.size(), static_cast<std::size_t>(1 + 13 - begunBefore));
        // Most of the five b folders come after the 101st of the thousand files.
        QVERIFY(walk.table.size() >= 3);

        const std::vector<std::string> rows = walk.captions();
        QCOMPARE(rows.size() % 2, std::size_t{1});  // the root, then pairs of b and its c
        QCOMPARE(rows[0], tree.root());
        QCOMPARE(walk.texts(0)[0], QStringLiteral("11"));  // 1000 + 5 × 2048 bytes
        for (std::size_t i = 1; i < rows.size(); i += 2) {
            QVERIFY2(real.count(rows[i]), rows[i].c_str());
            QCOMPARE(rows[i + 1], rows[i] + "/c");
            QCOMPARE(walk.texts(i), (QStringList{"2", "quorl... OK", "3"}));
            QCOMPARE(walk.texts(i + 1), (QStringList{"2", "quorl... OK", "4"}));
        }
    }

    // Within one visit the count line changes at every 101st file.
    void countLineEvery101Files_data() {
        addWalkerColumn();
        QTest::addColumn<int>("files");
        QTest::addColumn<QStringList>("calls");
        for (const Walker walker : kEveryWalker) {
            newRow(walker, "100") << 100 << QStringList{};
            newRow(walker, "101") << 101 << QStringList{"count 1 101", "pump"};
            newRow(walker, "250") << 250 << QStringList{"count 1 101", "pump", "count 1 202", "pump"};
            newRow(walker, "303") << 303
                                  << QStringList{"count 1 101", "pump", "count 1 202", "pump", "count 1 303", "pump"};
        }
    }
    void countLineEvery101Files() {
        QFETCH(int, files);
        QFETCH(QStringList, calls);
        FixtureTree tree;
        tree.files("", files, 1);
        Walk walk(fetchWalker());
        QVERIFY(walk.run(tree.root()));
        QCOMPARE(walk.host.calls, calls);
        QCOMPARE(walk.state.FileCount, files);
    }

    // Each visit counts its own files: 60 here and 60 below make no refresh.
    void countLineCounterBelongsToItsVisit_data() { addBothWalkers(); }
    void countLineCounterBelongsToItsVisit() {
        FixtureTree tree;
        tree.files("", 60, 1);
        tree.files("sub", 60, 1);
        Walk walk(fetchWalker());
        QVERIFY(walk.run(tree.root()));
        QCOMPARE(walk.state.FileCount, 120);
        QCOMPARE(walk.host.calls, QStringList{});
    }

    // At every tenth finished visit: stars, count line, events, a 10 ms sleep.
    void progressEveryTenthFinishedVisit_data() { addBothWalkers(); }
    void progressEveryTenthFinishedVisit() {
        FixtureTree tree;
        for (int i = 0; i < 19; ++i)
            tree.file("s" + std::to_string(i) + "/f", 1);
        Walk walk(fetchWalker());
        QVERIFY(walk.run(tree.root()));
        // The tenth visit to end is the tenth subfolder, with the root and ten
        // subfolders begun; the twentieth is the root itself.
        QCOMPARE(walk.host.calls, progressCalls(1, 11, 10) + progressCalls(2, 20, 19));
        QCOMPARE(walk.state.ProgressTick, 0);
        QCOMPARE(walk.state.ProgressStars, 2);
    }

    void progressStarsWrap_data() {
        addWalkerColumn();
        QTest::addColumn<int>("tickBefore");
        QTest::addColumn<int>("starsBefore");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("tickAfter");
        QTest::addColumn<int>("starsAfter");
        for (const Walker walker : kEveryWalker) {
            newRow(walker, "first visit") << 0 << 0 << QStringList{} << 1 << 0;
            newRow(walker, "ninth visit") << 8 << 4 << QStringList{} << 9 << 4;
            newRow(walker, "tenth visit") << 9 << 4 << progressCalls(5, 1, 0) << 0 << 5;
            newRow(walker, "tenth star") << 9 << 9 << progressCalls(10, 1, 0) << 0 << 10;
            newRow(walker, "wraps to none") << 9 << 10 << progressCalls(0, 1, 0) << 0 << 0;
        }
    }
    void progressStarsWrap() {
        QFETCH(int, tickBefore);
        QFETCH(int, starsBefore);
        QFETCH(QStringList, calls);
        QFETCH(int, tickAfter);
        QFETCH(int, starsAfter);
        FixtureTree tree;
        Walk walk(fetchWalker());
        walk.state.ProgressTick = tickBefore;
        walk.state.ProgressStars = starsBefore;
        QVERIFY(walk.run(tree.root()));
        QCOMPARE(walk.host.calls, calls);
        QCOMPARE(walk.state.ProgressTick, tickAfter);
        QCOMPARE(walk.state.ProgressStars, starsAfter);
    }

    // The tick carries over from one walk to the next, with the same walker.
    void progressCarriesOverBetweenWalks_data() { addBothWalkers(); }
    void progressCarriesOverBetweenWalks() {
        FixtureTree first, second;
        for (int i = 0; i < 5; ++i)
            first.folder("s" + std::to_string(i));
        for (int i = 0; i < 3; ++i)
            second.file("t" + std::to_string(i) + "/f", 1);
        Walk walk(fetchWalker());
        QVERIFY(walk.run(first.root()));
        QCOMPARE(walk.host.calls, QStringList{});
        QCOMPARE(walk.state.ProgressTick, 6);

        walk.host.calls.clear();
        walk.state.FolderCount = walk.state.FileCount = 0;  // as a new run starts
        walk.table.clear();
        QVERIFY(walk.run(second.root()));
        QCOMPARE(walk.host.calls, progressCalls(1, 4, 3));
        QCOMPARE(walk.state.ProgressTick, 0);
        QCOMPARE(walk.table.size(), std::size_t{4});
        QCOMPARE(walk.caption(0), second.root());
        QCOMPARE(walk.bytes, 3.0);
    }

    // An abort asked for while a large folder is listed: that folder's
    // remaining files are still counted, no folder met afterwards is entered
    // or gets a row, and the open rows are completed with partial figures.
    void abortWhileAFolderIsListed_data() { addBothWalkers(); }
    void abortWhileAFolderIsListed() {
        FixtureTree tree;
        tree.files("big", 1000, 1);
        for (int i = 0; i < 5; ++i)
            tree.file("big/s" + std::to_string(i) + "/f", 1000);
        for (int i = 0; i < 3; ++i)
            tree.file("t" + std::to_string(i) + "/f", 1000);
        Walk walk(fetchWalker());
        int foldersAtAbort = -1;
        walk.host.atPump = [&] {
            if (foldersAtAbort >= 0)
                return;
            foldersAtAbort = walk.state.FolderCount;
            walk.state.Running = false;
        };
        QVERIFY(walk.run(tree.root()));

        // The first events run at the 101st file of big, before most of the
        // eight small folders listed among its thousand files.
        QVERIFY(foldersAtAbort >= 2);
        QVERIFY(foldersAtAbort < 10);
        const int smallEntered = foldersAtAbort - 2;
        QCOMPARE(walk.state.FolderCount, foldersAtAbort);
        QCOMPARE(walk.table.size(), static_cast<std::size_t>(foldersAtAbort));
        QCOMPARE(walk.state.FileCount, 1000 + smallEntered);
        QCOMPARE(walk.bytes, 1000.0 + 1000.0 * smallEntered);
        QCOMPARE(walk.alloc, 4096.0 * (1000 + smallEntered));

        int belowBig = 0;
        for (const std::string& row : walk.captions())
            belowBig += row.rfind(tree.path("big/"), 0) == 0;
        const int bigRow = walk.rowOf(tree.path("big"));
        QVERIFY(bigRow >= 0);
        QCOMPARE(walk.texts(bigRow),
                 (QStringList{QString::number(qRound((1000 + 1000.0 * belowBig) / 1024)), "quorl... OK", "1"}));
        QCOMPARE(walk.texts(0)[1], QStringLiteral("quorl... OK"));
        for (std::size_t i = 0; i < walk.table.size(); ++i)
            QCOMPARE(walk.texts(i)[1], QStringLiteral("quorl... OK"));
    }

    // A visit enters each subfolder where its listing meets it, before the
    // files listed after it: the count line at a folder's 101st file shows
    // the folders met before that file, and an abort asked for there leaves
    // the subfolders met before it entered and those met after it not, while
    // the folder's later files still count. Checked call by call against the
    // walk written plainly over the order the file system lists.
    void foldersEnteredWhereTheListingMeetsThem_data() {
        addWalkerColumn();
        QTest::addColumn<QString>("abortIn");
        for (const Walker walker : kEveryWalker) {
            newRow(walker, "no abort") << "";
            newRow(walker, "abort at the root's first refresh") << "root";
            newRow(walker, "abort at a subfolder's first refresh") << "mid";
        }
    }
    void foldersEnteredWhereTheListingMeetsThem() {
        QFETCH(QString, abortIn);
        FixtureTree tree;
        // 400 files in the root with subfolders among them; mid has 250 files
        // with subfolders of its own among those.
        int subfolders = 0;
        const auto addSubfolder = [&] {
            const std::string name = "s" + std::to_string(subfolders++);
            tree.file(name + "/a", 10);
            tree.file(name + "/b", 20);
            tree.file(name + "/inner/c", 30);
        };
        for (int i = 0; i < 400; ++i) {
            tree.file("f" + std::to_string(i), 1);
            if (i % 40 == 20)
                addSubfolder();
            if (i == 200)
                for (int j = 0; j < 250; ++j) {
                    tree.file("mid/g" + std::to_string(j), 2);
                    if (j % 50 == 25)
                        tree.file("mid/m" + std::to_string(j) + "/h", 3);
                }
        }
        // Subfolders listed before the root's 101st file and after it.
        const auto metBeforeAndAfter = [&] {
            int files = 0, before = 0, after = 0;
            for (const ListedEntry& entry : listingOf(tree.root()))
                entry.isFolder ? ++(files < 101 ? before : after) : ++files;
            return std::pair{before, after};
        };
        while (metBeforeAndAfter().first == 0 && subfolders < 80)
            addSubfolder();  // the order is the file system's: add until one lands early
        QVERIFY2(metBeforeAndAfter().first > 0 && metBeforeAndAfter().second > 0,
                 "no subfolder listed on both sides of the root's 101st file");

        ModelWalk model;
        if (!abortIn.isEmpty()) {
            ModelWalk whole;
            whole.run(tree.root());
            model.abortAtPump = firstRefreshOf(whole, abortIn == "root" ? tree.root() : tree.path("mid"));
            QVERIFY(model.abortAtPump > 0);
        }
        model.run(tree.root());

        Walk walk(fetchWalker());
        int pumps = 0;
        std::size_t rowsAtAbort = 0;
        walk.host.atPump = [&] {
            if (++pumps != model.abortAtPump)
                return;
            rowsAtAbort = walk.table.size();
            walk.state.Running = false;
        };
        QVERIFY(walk.run(tree.root()));
        compareWithModel(walk, model);
        if (QTest::currentTestFailed())
            return;
        for (std::size_t i = 0; i < walk.table.size(); ++i)
            QCOMPARE(walk.texts(i)[1], QStringLiteral("quorl... OK"));
        if (abortIn != "root")
            return;

        // The count line of that refresh counted the folders met before it.
        const int countAt = static_cast<int>(walk.host.calls.indexOf(QStringLiteral("pump"))) - 1;
        QVERIFY(countAt >= 0);
        QCOMPARE(walk.host.calls[countAt].section(' ', 1, 1).toInt(), static_cast<int>(rowsAtAbort));
        QVERIFY(rowsAtAbort >= 2);
        // Subfolders met before the 101st file were entered, the others not;
        // all 400 files of the root and those of the entered folders count.
        int rootFiles = 0;
        int filesBelow = 0;
        for (const ListedEntry& entry : listingOf(tree.root())) {
            if (!entry.isFolder) {
                ++rootFiles;
                continue;
            }
            const int row = walk.rowOf(tree.path(entry.name));
            QCOMPARE(row >= 0, rootFiles < 101);
            if (row < 0)
                continue;
            for (std::size_t i = static_cast<std::size_t>(row); i < walk.table.size(); ++i)
                if (walk.caption(i) == tree.path(entry.name) ||
                    walk.caption(i).rfind(tree.path(entry.name) + "/", 0) == 0)
                    for (const ListedEntry& inside : listingOf(walk.caption(i)))
                        filesBelow += !inside.isFolder;
        }
        QCOMPARE(rootFiles, 400);
        QCOMPARE(walk.state.FileCount, 400 + filesBelow);
    }

    // On a chain deeper than the listings a walk keeps in memory, each level
    // still enters its subfolder where its listing meets it and goes on with
    // the files after it when the walk comes back, none counted twice or
    // left out; also when descriptors run short and the levels give theirs
    // back and open them again (the disk's walk only).
    void chainEnteredWhereItsListingsMeetIt_data() {
        addWalkerColumn();
        QTest::addColumn<int>("spareDescriptors");
        for (const Walker walker : kDiskWalkers) {
            newRow(walker, "descriptors enough") << -1;
            newRow(walker, "16 descriptors free") << 16;
        }
        newRow(Walker::Export, "descriptors enough") << -1;
    }
    void chainEnteredWhereItsListingsMeetIt() {
        QFETCH(int, spareDescriptors);
        constexpr int kDepth = 100;
        FixtureTree tree;
        chainAmongFiles(tree, kDepth, 150, [](int depth) { return static_cast<std::uint64_t>(depth + 1); });
        int inTheMiddle = 0;  // levels whose subfolder has files listed before and after it
        for (std::string folder = tree.root(); fs::exists(folder + "/d"); folder += "/d") {
            const std::vector<ListedEntry> listed = listingOf(folder);
            inTheMiddle += !listed.front().isFolder && !listed.back().isFolder;
        }
        QVERIFY(inTheMiddle > kDepth / 2);
        ModelWalk model;
        model.run(tree.root());

        Walk walk(fetchWalker());
        bool walked = false;
        if (spareDescriptors < 0) {
            walked = walk.run(tree.root());
        } else {
            const DescriptorSqueeze squeeze(spareDescriptors);
            walked = walk.run(tree.root());
        }
        QVERIFY(walked);
        QVERIFY(!walk.ranOutOfDescriptors);
        QCOMPARE(walk.host.calls, model.calls);
        QCOMPARE(walk.captions(), model.rows);
        QCOMPARE(walk.state.FolderCount, kDepth + 1);
        QCOMPARE(walk.state.FileCount, 150 * kDepth);
        QCOMPARE(walk.bytes, model.bytes);
    }

    // Between refresh points the walk asks at every folder it meets and every
    // 16th file whether events are overdue, and lets them run then: going down
    // a chain no folder finishes and no refresh point comes. An abort in such
    // a pump stops the walk at the folder it was about to enter.
    void eventsRunWhereTheyFallOverdue_data() {
        addWalkerColumn();
        QTest::addColumn<int>("abortAtPump");
        for (const Walker walker : kEveryWalker) {
            newRow(walker, "no abort") << 0;
            newRow(walker, "abort in the first pump") << 1;
            newRow(walker, "abort in the tenth pump") << 10;
        }
    }
    void eventsRunWhereTheyFallOverdue() {
        QFETCH(int, abortAtPump);
        constexpr int kDepth = 30;
        FixtureTree tree;
        chainAmongFiles(tree, kDepth, 40, [](int) { return std::uint64_t{1}; });
        ModelWalk model;
        model.overdue = true;
        model.abortAtPump = abortAtPump;
        model.run(tree.root());
        // Down the chain every level asks at its subfolder and at its 16th
        // file; an abort stops it on the way.
        QVERIFY(model.calls.count(QStringLiteral("overdue")) > (abortAtPump == 0 ? 2 * kDepth : abortAtPump - 1));
        QCOMPARE(model.folders<kDepth, abortAtPump> 0);

        Walk walk(fetchWalker());
        walk.host.overdue = true;
        int pumps = 0;
        walk.host.atPump = [&] {
            if (++pumps == abortAtPump)
                walk.state.Running = false;
        };
        QVERIFY(walk.run(tree.root()));
        compareWithModel(walk, model);
    }

    void visitAfterAbortDoesNothing_data() { addBothWalkers(); }
    void visitAfterAbortDoesNothing() {
        FixtureTree tree;
        tree.files("a", 200, 1);
        Walk walk(fetchWalker());
        walk.state.Running = false;
        walk.state.FolderCount = 3;
        walk.state.FileCount = 4;
        walk.state.ProgressTick = 9;
        walk.state.ProgressStars = 5;
        walk.bytes = 123.0;
        walk.alloc = 456.0;
        QVERIFY(!walk.run(tree.root()));
        QCOMPARE(walk.bytes, 123.0);
        QCOMPARE(walk.alloc, 456.0);
        QCOMPARE(walk.state.FolderCount, 3);
        QCOMPARE(walk.state.FileCount, 4);
        QCOMPARE(walk.state.ProgressTick, 9);
        QCOMPARE(walk.state.ProgressStars, 5);
        QCOMPARE(walk.table.size(), std::size_t{0});
        QCOMPARE(walk.host.calls, QStringList{});
    }

    // A folder listed by its parent but removed before the walker enters it
    // counts as a folder with nothing in it.
    void folderRemovedBeforeItIsEntered() {
        FixtureTree tree;
        tree.files("", 1000, 1);  // the whole listing fits one read of the folder
        std::vector<std::string> victims;
        for (int i = 0; i < 5; ++i) {
            victims.push_back("v" + std::to_string(i));
            tree.file(victims.back() + "/f", 1000);
            tree.file(victims.back() + "/inner/g", 1000);
        }
        Walk walk;
        std::set<std::string> removed;
        bool done = false;
        walk.host.atPump = [&] {
            if (done)
                return;
            done = true;
            for (const std::string& victim : victims)
                if (walk.rowOf(tree.path(victim)) < 0) {
                    tree.remove(victim);
                    removed.insert(victim);
                }
        };
        QVERIFY(walk.run(tree.root()));
        QVERIFY(!removed.empty());  // the first events run at the root's 101st file

        const int kept = 5 - static_cast<int>(removed.size());
        for (const std::string& victim : removed) {
            const int row = walk.rowOf(tree.path(victim));
            QVERIFY(row >= 0);
            QCOMPARE(walk.texts(row), (QStringList{"0", "quorl... OK", "1"}));
            QCOMPARE(walk.rowOf(tree.path(victim + "/inner")), -1);
        }
        QCOMPARE(walk.state.FolderCount, 1 + 2 * kept + static_cast<int>(removed.size()));
        QCOMPARE(walk.state.FileCount, 1000 + 2 * kept);
        QCOMPARE(walk.bytes, 1000.0 + 2000.0 * kept);
        QCOMPARE(walk.table.size(), static_cast<std::size_t>(walk.state.FolderCount));
    }

    // 300 levels of a 30-byte name: more than twice the path limit.
    void chainDeeperThanThePathLimit() {
        FixtureTree tree;
        const std::string name = "abcdefghijklmnopqrstuvwxyz0123";
        tree.chain("chain", 300, name);
        const RemovedOnExit chainRemoved{tree.path("chain")};
        tree.fileAtTheBottom("chain", 300, name, "f", 3000);
        Walk walk;
        QVERIFY(walk.run(tree.path("chain")));
        QCOMPARE(walk.state.FolderCount, 301);
        QCOMPARE(walk.state.FileCount, 1);
        QCOMPARE(walk.bytes, 3000.0);
        QCOMPARE(walk.alloc, 4096.0);
        QCOMPARE(walk.table.size(), std::size_t{301});
        std::string expected = tree.path("chain");
        for (std::size_t i = 0; i < walk.table.size(); ++i) {
            QCOMPARE(walk.caption(i), expected);
            QCOMPARE(walk.texts(i), (QStringList{"3", "quorl... OK", QString::number(i)}));
            expected += "/" + name;
        }
        QVERIFY(walk.caption(300).size() > 2 * 4096);
    }

    // Subfolders are entered in the order the file system lists them, also
    // when their names fill several of the walker's blocks of names at two
    // levels at once (700 and 400 names of 200 bytes: about 140 and 80 KB).
    void manySubfoldersWithLongNames() {
        FixtureTree tree;
        const auto longName = [](const std::string& prefix, int i) {
            std::string name = prefix + std::to_string(i) + "_";
            name.resize(200, 'n');
            return name;
        };
        for (int i = 0; i < 700; ++i)
            tree.file(longName("s", i) + "/f", 1);
        const std::string middle = longName("s", 350);
        for (int i = 0; i < 400; ++i)
            tree.file(middle + "/" + longName("t", i) + "/g", 2);
        Walk walk;
        QVERIFY(walk.run(tree.root()));
        QCOMPARE(walk.state.FolderCount, 1 + 700 + 400);
        QCOMPARE(walk.state.FileCount, 700 + 400);
        QCOMPARE(walk.bytes, 700.0 + 800.0);

        const auto listed = [](const std::string& folder) {
            std::vector<std::string> names;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.is_directory())
                    names.push_back(entry.path().string());
            return names;
        };
        const std::vector<std::string> rows = walk.captions();
        QVERIFY(inPreOrder(rows, tree.root()));
        std::vector<std::string> top, below;
        for (const std::string& row : rows) {
            if (row.rfind(tree.path(middle) + "/", 0) == 0)
                below.push_back(row);
            else if (row != tree.root())
                top.push_back(row);
        }
        QCOMPARE(top, listed(tree.root()));
        QCOMPARE(below, listed(tree.path(middle)));
    }

    // A link is an entry of its own, counted with the link's size; a link to
    // the parent folder does not send the walk round in circles.
    void linksAreNotFollowed() {
        FixtureTree tree;
        tree.file("a/file", 100);
        tree.symlink("a/up", "..");
        tree.symlink("a/self", ".");
        tree.symlink("toA", "a");
        tree.symlink("dangling", "nowhere");
        Walk walk;
        QVERIFY(walk.run(tree.root()));
        QCOMPARE(walk.captions(), (std::vector<std::string>{tree.root(), tree.path("a")}));
        QCOMPARE(walk.state.FolderCount, 2);
        QCOMPARE(walk.state.FileCount, 5);
        QCOMPARE(walk.bytes, 100.0 + 2 + 1 + 1 + 7);
        QCOMPARE(walk.alloc, 5 * 4096.0);
    }

    // The folder a walk starts at may itself be given through a link.
    void startFolderThroughALink() {
        FixtureTree tree;
        tree.file("a/file", 100);
        tree.file("a/b/g", 50);
        tree.symlink("toA", "a");
        Walk walk;
        QVERIFY(walk.run(tree.path("toA")));
        QCOMPARE(walk.captions(), (std::vector<std::string>{tree.path("toA"), tree.path("toA/b")}));
        QCOMPARE(walk.bytes, 150.0);
    }

    // A missing start folder is visited like one that cannot be read.
    void unreadableStartFolderCountsAsEmpty() {
        FixtureTree tree;
        Walk walk;
        QVERIFY(walk.run(tree.path("missing")));
        QCOMPARE(walk.bytes, 0.0);
        QCOMPARE(walk.alloc, 0.0);
        QCOMPARE(walk.state.FolderCount, 1);
        QCOMPARE(walk.captions(), std::vector<std::string>{tree.path("missing")});
        QCOMPARE(walk.texts(0), (QStringList{"0", "quorl... OK", "0"}));
    }

    // Without a window: one free descriptor is enough for every figure; with
    // none, the walk does nothing, says so, and ends the run like an abort.
    void descriptorsRunningOut_data() {
        addWalkerColumn();
        QTest::addColumn<int>("spare");
        QTest::addColumn<bool>("complete");
        for (const Walker walker : kDiskWalkers) {
            newRow(walker, "one free") << 1 << true;
            newRow(walker, "none free") << 0 << false;
        }
    }
    void descriptorsRunningOut() {
        QFETCH(int, spare);
        QFETCH(bool, complete);
        FixtureTree tree;
        for (const char* file : {"a/b/c/f", "a/g", "a/b/h", "x/i", "j"})
            tree.file(file, 1000);
        Walk walk(fetchWalker());
        bool walked = false;
        {
            const DescriptorSqueeze squeeze(spare);
            walked = walk.run(tree.root());
        }
        QCOMPARE(walked, complete);
        QCOMPARE(walk.ranOutOfDescriptors, !complete);
        QCOMPARE(walk.state.Running, complete);
        QCOMPARE(walk.state.FolderCount, complete ? 5 : 0);
        QCOMPARE(walk.state.FileCount, complete ? 5 : 0);
        QCOMPARE(walk.table.size(), complete ? std::size_t{5} : std::size_t{0});
        if (complete)
            QCOMPARE(walk.bytes, 5000.0);
    }

    // With one file system only, a folder of another volume (here a tmpfs
    // mounted in the tree) counts as a folder with nothing in it and gets its
    // row with 0 KB; the volume is the start folder's, even when that is the
    // mount point itself. Off (the default), the walk goes across.
    void oneFileSystem_data() {
        addWalkerColumn();
        QTest::addColumn<bool>("oneFileSystem");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("files");
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("mountKilobytes");
        for (const Walker walker : kDiskWalkers) {
            newRow(walker, "off: across the mount")
                << false << "" << QStringList{"", "a", "mnt", "mnt/inner"} << 4 << 11264.0 << "7";
            newRow(walker, "on: the mount point is empty")
                << true << "" << QStringList{"", "a", "mnt"} << 2 << 4096.0 << "0";
            newRow(walker, "on, started at the mount point")
                << true << "mnt" << QStringList{"mnt", "mnt/inner"} << 2 << 7168.0 << "7";
        }
    }
    void oneFileSystem() {
        QFETCH(bool, oneFileSystem);
        QFETCH(QString, start);
        QFETCH(QStringList, listed);
        QFETCH(int, files);
        QFETCH(double, bytes);
        QFETCH(QString, mountKilobytes);
        FixtureTree tree;
        tree.file("top", 1024);
        tree.file("a/f", 3072);
        tree.file("mnt/hidden", 9999);  // under the mount, never seen
        const MountedFileSystem mount(QStringLiteral("tmpfs"), tree.path("mnt"));
        if (!mount.mounted)
            QSKIP(qPrintable(mount.reason));
        tree.file("mnt/m", 5120);
        tree.file("mnt/inner/n", 2048);

        Walk walk(fetchWalker());
        QVERIFY(!WalkRequest{}.options.oneFileSystem);  // off unless asked for
        walk.oneFileSystem = oneFileSystem;
        const std::string root = start.isEmpty() ? tree.root() : tree.path(start.toStdString());
        QVERIFY(walk.run(root));

        std::vector<std::string> expected;
        for (const QString& relative : listed)
            expected.push_back(relative.isEmpty() ? tree.root() : tree.path(relative.toStdString()));
        const std::vector<std::string> rows = walk.captions();
        QVERIFY(inPreOrder(rows, root));
        QCOMPARE(std::set<std::string>(rows.begin(), rows.end()),
                 std::set<std::string>(expected.begin(), expected.end()));
        QCOMPARE(walk.state.FolderCount, static_cast<int>(listed.size()));
        QCOMPARE(walk.state.FileCount, files);
        QCOMPARE(walk.bytes, bytes);
        const int mountRow = walk.rowOf(tree.path("mnt"));
        QVERIFY(mountRow >= 0);
        QCOMPARE(walk.texts(mountRow),
                 (QStringList{mountKilobytes, "quorl... OK", QString::number(start.isEmpty() ? 1 : 0)}));
    }

    // A folder on a kernel pseudo file system (proc, sysfs) is never entered,
    // with one file system or not: it counts as a folder with nothing in it
    // and gets its row with 0 KB, also as the folder the walk starts at. A
    // tmpfs beside them is walked as any storage.
    void kernelFileSystemsAreNotEntered_data() {
        addWalkerColumn();
        QTest::addColumn<bool>("oneFileSystem");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<double>("bytes");
        for (const Walker walker : kDiskWalkers) {
            newRow(walker, "across mounts")
                << false << "" << QStringList{"", "proc", "sys", "mem", "mem/inner"} << 7000.0;
            newRow(walker, "one file system") << true << "" << QStringList{"", "proc", "sys", "mem"} << 1000.0;
            newRow(walker, "started at proc") << false << "proc" << QStringList{"proc"} << 0.0;
            newRow(walker, "started at sysfs, one file system") << true << "sys" << QStringList{"sys"} << 0.0;
        }
    }
    void kernelFileSystemsAreNotEntered() {
        QFETCH(bool, oneFileSystem);
        QFETCH(QString, start);
        QFETCH(QStringList, listed);
        QFETCH(double, bytes);
        FixtureTree tree;
        tree.file("own", 1000);
        for (const char* point : {"proc", "sys", "mem"})
            tree.folder(point);
        const MountedFileSystem proc(QStringLiteral("proc"), tree.path("proc"));
        if (!proc.mounted)
            QSKIP(qPrintable(proc.reason));
        const MountedFileSystem sys(QStringLiteral("sysfs"), tree.path("sys"));
        if (!sys.mounted)
            QSKIP(qPrintable(sys.reason));
        const MountedFileSystem mem(QStringLiteral("tmpfs"), tree.path("mem"));
        if (!mem.mounted)
            QSKIP(qPrintable(mem.reason));
        tree.file("mem/inner/f", 6000);

        Walk walk(fetchWalker());
        walk.oneFileSystem = oneFileSystem;
        const std::string root = start.isEmpty() ? tree.root() : tree.path(start.toStdString());
        QVERIFY(walk.run(root));
        std::vector<std::string> expected;
        for (const QString& relative : listed)
            expected.push_back(relative.isEmpty() ? tree.root() : tree.path(relative.toStdString()));
        const std::vector<std::string> rows = walk.captions();
        QCOMPARE(std::set<std::string>(rows.begin(), rows.end()),
                 std::set<std::string>(expected.begin(), expected.end()));
        QCOMPARE(walk.state.FolderCount, static_cast<int>(listed.size()));
        QCOMPARE(walk.bytes, bytes);
        for (const char* point : {"proc", "sys"})
            if (const int row = walk.rowOf(tree.path(point)); row >= 0)
                QCOMPARE(walk.texts(row).mid(0, 2), (QStringList{"0", "quorl... OK"}));
    }

    // The read-ahead walk tells its listeners and asks its host exactly what
    // the walk alone does, call by call: on a tree with a listing long enough
    // for its statuses to be shared among the readers, files with several
    // names counted once, excluded names, empty and nested folders, and an
    // abort asked for at a pump.
    void readAheadTellsWhatTheWalkAloneTells_data() {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("abortAtPump");  // -1: none
        for (const int threads : {2, 8}) {
            QTest::addRow("%d threads", threads) << threads << -1;
            QTest::addRow("%d threads, abort at the first pump", threads) << threads << 0;
            QTest::addRow("%d threads, abort at the 30th pump", threads) << threads << 29;
        }
    }
    void readAheadTellsWhatTheWalkAloneTells() {
        QFETCH(int, threads);
        QFETCH(int, abortAtPump);
        FixtureTree tree;
        for (int i = 0; i < 3000; ++i)
            tree.file("long/f" + std::to_string(i), static_cast<std::uint64_t>(i % 97) * 100);
        for (int i = 0; i < 40; ++i)
            tree.file("long/sub" + std::to_string(i) + "/x", static_cast<std::uint64_t>(i));
        for (int i = 0; i < 30; ++i)
            tree.files("wide/w" + std::to_string(i) + "/deep/er", 3, static_cast<std::uint64_t>(i + 1));
        tree.folder("empty/inside");
        tree.file("skip.tmp", 5);
        tree.file("skipdir.tmp/y", 7);
        tree.file("links/first", 4000);
        for (const char* other : {"links/second", "wide/w3/third", "long/fourth"})
            fs::create_hard_link(tree.path("links/first"), tree.path(other));
        // A file of another volume bound over two names of this one, where
        // root rights allow it: one link, so counted at both, links once too.
        tree.folder("vol");
        const MountedFileSystem volume(QStringLiteral("tmpfs"), tree.path("vol"));
        tree.file("long/bound", 0);
        tree.file("wide/w5/bound", 0);
        struct Unbind {
            std::string path;
            bool bound = false;
            ~Unbind() {
                if (bound)
                    QProcess::execute(QStringLiteral("umount"), {QString::fromStdString(path)});
            }
        } bound{tree.path("long/bound")}, boundAgain{tree.path("wide/w5/bound")};
        if (volume.mounted) {
            tree.file("vol/v", 3);
            for (Unbind* name : {&bound, &boundAgain})
                name->bound = QProcess::execute(QStringLiteral("mount"),
                                                {QStringLiteral("--bind"), QString::fromStdString(tree.path("vol/v")),
                                                 QString::fromStdString(name->path)}) == 0;
        }
        WalkRequest request;
        request.options.excludedNames = {"*.tmp"};
        request.options.links = LinkCounting::Once;
        int pumps = 0;
        const auto atPump = [&](RunFigures& state) {
            if (pumps++ == abortAtPump)
                state.Running = false;
        };
        const ToldWalk alone = walkOfDisk(tree.root(), request, 1, atPump);
        pumps = 0;
        const ToldWalk ahead = walkOfDisk(tree.root(), request, threads, atPump);
        QVERIFY(alone.events.size() > 3000);
        QCOMPARE(ahead.events, alone.events);
        QCOMPARE(ahead.calls, alone.calls);
        // Each folder and file as its own status tells it, whoever asked,
        // the file on a volume of its own (mounted over its name) included.
        QVERIFY(ahead.identities == alone.identities);
        for (const auto& [path, identity] : alone.identities) {
            const std::optional<platform::NameIdentity> found = platform::identityOfName(path);
            QVERIFY2(found && identity.device == found->device && identity.inode == found->inode, path.c_str());
        }
        QCOMPARE(ahead.state.FolderCount, alone.state.FolderCount);
        QCOMPARE(ahead.state.FileCount, alone.state.FileCount);
        QCOMPARE(ahead.state.Running, abortAtPump < 0);
    }

    // The option is the request's: one walker walks with it twice, then
    // without it.
    void largestFilesAreTheFirstOfASortOfEveryFile_data() {
        addWalkerColumn();
        QTest::addColumn<bool>("linksOnce");
        QTest::addColumn<bool>("byDisk");
        for (const Walker walker : kEveryWalker) {
            newRow(walker, "every link, bytes") << false << false;
            newRow(walker, "links once, bytes") << true << false;
            newRow(walker, "every link, disk") << false << true;
            newRow(walker, "links once, disk") << true << true;
        }
    }
    void largestFilesAreTheFirstOfASortOfEveryFile() {
        QFETCH(bool, linksOnce);
        QFETCH(bool, byDisk);
        FixtureTree tree;
        tree.file("big", 10000);
        fs::create_hard_link(tree.path("big"), tree.path("big2"));
        tree.folder("d");
        fs::create_hard_link(tree.path("big"), tree.path("d/link"));
        // Ties in bytes, and in space on disk for everything from 1 to 4096 bytes.
        for (const char* tie : {"c/z", "a/y", "b/x", "a/b/deep"})
            tree.file(tie, 3000);
        tree.file("a/one", 1);
        tree.file("b/one", 1);
        tree.file("a/four", 4096);
        tree.file("e/empty", 0);
        tree.symlink("s", "big");
        tree.file("a/over/f", 4097);

        EveryFile every;
        {
            Walk all(fetchWalker());
            all.counting.links = linksOnce ? LinkCounting::Once : LinkCounting::EveryLink;
            all.also = &every;
            QVERIFY(all.run(tree.root()));
            QCOMPARE(every.files.size(), std::size_t(all.state.FileCount));
        }
        // An export holds the later names of a file counted once as files holding nothing.
        QCOMPARE(every.files.size(), linksOnce && fetchWalker() != Walker::Export ? 11u : 13u);
        const RowFigure figure = byDisk ? RowFigure::Disk : RowFigure::Bytes;
        std::vector<LargeFile> sorted = every.files;
        std::sort(sorted.begin(), sorted.end(), [&](const LargeFile& a, const LargeFile& b) {
            const std::uint64_t figureA = byDisk ? a.alloc : a.bytes;
            const std::uint64_t figureB = byDisk ? b.alloc : b.bytes;
            return figureA != figureB ? figureA > figureB : a.path < b.path;
        });
        // Cut inside the ties and outside them, at the number of files and beyond.
        for (const std::size_t most : {std::size_t(1), std::size_t(2), std::size_t(4), std::size_t(6), std::size_t(9),
                                       sorted.size(), sorted.size() + 5}) {
            LargestFiles largest(most, figure);
            Walk walk(fetchWalker());
            walk.counting.links = linksOnce ? LinkCounting::Once : LinkCounting::EveryLink;
            walk.counting.rows = figure;
            walk.also = &largest;
            QVERIFY(walk.run(tree.root()));
            const std::vector<LargeFile> expected(sorted.begin(),
                                                  sorted.begin() + std::ptrdiff_t(std::min(most, sorted.size())));
            QCOMPARE(describedFiles(largest.ranked()), describedFiles(expected));
        }
        const std::string first = sorted.front().path;
        QVERIFY(first == tree.path("big") || first == tree.path("big2") || first == tree.path("d/link"));
    }

    void oneFileSystemKeptBetweenWalks() {
        FixtureTree tree;
        tree.file("mnt/.keep", 0);
        const MountedFileSystem mount(QStringLiteral("tmpfs"), tree.path("mnt"));
        if (!mount.mounted)
            QSKIP(qPrintable(mount.reason));
        tree.file("mnt/m", 5120);
        Walk walk;
        walk.oneFileSystem = true;
        for (int round = 0; round < 2; ++round) {
            walk.state.FolderCount = walk.state.FileCount = 0;
            walk.table.clear();
            QVERIFY(walk.run(tree.root()));
            QCOMPARE(walk.state.FolderCount, 2);
            QCOMPARE(walk.state.FileCount, 0);
        }
        walk.oneFileSystem = false;
        walk.state.FolderCount = walk.state.FileCount = 0;
        walk.table.clear();
        QVERIFY(walk.run(tree.root()));
        QCOMPARE(walk.state.FileCount, 1);
        QCOMPARE(walk.bytes, 5120.0);
    }
};

QTEST_GUILESS_MAIN(TestFolderWalker)
#include "TestFolderWalker.moc"
