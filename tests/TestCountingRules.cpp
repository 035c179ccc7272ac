// What a walk leaves out and how it counts: excluded names (walker and
// command line), files with several links counted once, and the blocks a file
// takes as its space on disk, checked against du on the same tree. Also the
// window started with such rules, over its later runs.

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "WindowChecks.h"
#include "app/TquorlForm.h"
#include "cli/CommandLine.h"
#include "cli/ExcludePatterns.h"
#include "scan/DiskSource.h"
#include "scan/LinkedFileSet.h"
#include "scan/QuietHost.h"
#include "scan/ResultTable.h"
#include "scan/RowsWalk.h"
#include "scan/RunFigures.h"
#include "scan/ScanHost.h"
#include "scan/WalkListener.h"
#include "scan/WalkOptions.h"
#include "scan/WalkRequest.h"

namespace fs = std::filesystem;

namespace {

// The ull makes the product 64-bit from the first factor; LinkTree and the expected totals use it
// as the exact size of the sparse file.
constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;
// Cluster size handed to DiskSource for rounded allocation. The fixed sums below assume it: 100
// and 3000 bytes round to 4096, 4097 bytes to 8192.
constexpr std::int32_t kCluster = 4096;

// The files told to a listener: name → bytes and alloc.
class FileListener : public WalkListener {
public:
    // A multimap, so files of the same name in different folders stay separate entries and size()
    // is the number of calls to file(). Nothing clears it: a listener used for two walks holds
    // both.
    std::multimap<std::string, std::pair<std::uint64_t, std::uint64_t>> files;
    int folders = 0;
    void folderBegins(std::string_view, FolderReading, std::uint64_t, const EntryIdentity&) override { ++folders; }
    void file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity&) override {
        // The name is copied into a string of its own, since a string_view is only as good as the
        // buffer behind it and the tests look names up after the walk has ended.
        files.emplace(std::string(name), std::make_pair(bytes, alloc));
    }
    void folderEnds() override {}
};

// Everything one walk needs, kept alive together. The host holds a pointer to figures, so a copied
// Walk would have a host still pointing at the first one's figures. The totals start at -1, which
// no walk can give, because 0 is a real result (an exclude of "*" leaves 0 bytes).
struct Walk {
    RunFigures figures;
    QuietHost host{&figures};
    ResultTable table;
    double bytes = -1.0;
    double alloc = -1.0;

    // Nothing but the Running flag is set here before a walk: table, figures and totals go in as
    // the last run left them, so a second run() on the same Walk also tests that old results do
    // not leak into new ones. Without a listener the list passed on holds one null pointer.
    bool run(const std::string& path, const WalkOptions& rules, WalkListener* listener = nullptr) {
        figures.Running = true;
        const WalkRequest request{.options = rules, .depthLimitOn = nullptr};
        DiskSource disk(path, nullptr, kCluster);
        return walkIntoRows(disk, host, figures, table, 0, request, {listener}, bytes, alloc);
    }
    // Captions are compared whole, so the path must be spelled as the walk builds it: the start
    // path, then the names below it.
    bool hasRow(const std::string& path) const {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table.caption(i) == path)
                return true;
        return false;
    }
};

// Copies the bytes by length with no decoding, so a name with \xff in it comes out unchanged.
std::string bytesOf(const QByteArray& text) {
    return text.toStdString();
}

// The output of a shell line with `arguments` as $1..., trimmed.
QByteArray shell(const QString& line, const QStringList& arguments = {}) {
    QProcess process;
    // With bash -c, the first argument after the line becomes $0; that is the "sh" here, so the
    // caller's arguments begin at $1. Paths go in this way and not inside the line, where spaces
    // or quotes in them would be read as shell syntax.
    process.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"), line, QStringLiteral("sh")} + arguments);
    // A failure only warns and the function goes on to return what output there is; the caller's
    // comparison is what then fails the test. The limit is two minutes.
    if (!process.waitForFinished(120'000) || process.exitCode() != 0)
        qWarning() << "failed:" << line << process.readAllStandardError();
    return process.readAllStandardOutput().trimmed();
}

std::uint64_t shellNumber(const QString& line, const QStringList& arguments = {}) {
    // Text that is not a number, empty output included, becomes 0.
    return shell(line, arguments).toULongLong();
}

// The 512-byte units allocated to a file, as stat tells them.
std::uint64_t blocksOf(const std::string& path) {
    return shellNumber(QStringLiteral("stat -c %b \"$1\""), {QString::fromStdString(path)});
}

void writeAt(const std::string& path, std::uint64_t offset, const std::string& text) {
    // Opening with both in and out keeps the existing contents, where out alone would cut the file
    // to nothing and lose the 1 GiB size. It also means the file must already exist.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file << text;
}

// scanned/a/sparse: 1 GiB with a few bytes written; scanned/a/linked: 4097
// bytes with three links, scanned/b/linked2 and outside/linked3; scanned/c/lone
// with its second link outside; scanned/b/plain.
struct LinkTree {
    // Declared before scanned, whose initializer calls tree.path(); members are initialized in the
    // order they are declared.
    FixtureTree tree;
    std::string scanned = tree.path("scanned");

    LinkTree() {
        tree.folder("outside");
        tree.file("scanned/a/sparse", 0);
        // Growing the file by resize writes no data, so on a file system with sparse files the new
        // range is a hole. The two five-byte writes that follow both lie inside the size, which
        // stays exactly 1 GiB while only the touched blocks get space.
        fs::resize_file(tree.path("scanned/a/sparse"), GiB);
        writeAt(tree.path("scanned/a/sparse"), 0, "hello");
        writeAt(tree.path("scanned/a/sparse"), GiB / 2, "world");
        // 4097 is one byte more than a cluster, so the rounded figure (8192) differs clearly from
        // the size and a link counted twice or missed shows in both totals.
        tree.file("scanned/a/linked", 4097);
        tree.file("scanned/b/plain", 100);
        tree.file("scanned/c/lone", 3000);
        // The folder outside is a sibling of scanned and is never walked. So linked is met twice
        // in the walk although it has three links, and lone is met once although it has two: a
        // link count above 1 alone must not make a file count as a repeat.
        fs::create_hard_link(tree.path("scanned/a/linked"), tree.path("scanned/b/linked2"));
        fs::create_hard_link(tree.path("scanned/a/linked"), tree.path("outside/linked3"));
        fs::create_hard_link(tree.path("scanned/c/lone"), tree.path("outside/lone2"));
    }
    // stat's count is in 512-byte units; the product is in bytes, as the walk's alloc is.
    std::uint64_t blocks(const char* relative) const { return blocksOf(tree.path(relative)) * 512; }
};

// A tree for excludes: 7 folders, 9 files, 413 bytes.
void buildExcludeTree(FixtureTree& tree) {
    tree.file("top/keep/a.txt", 10);
    tree.file("top/keep/b.o", 20);
    tree.file("top/cache/x", 100);
    tree.file("top/cache/deep/y", 200);
    tree.file("top/.hidden", 5);
    // The brackets are part of the name, so a pattern has to quote them or match them by a set to
    // hit this file.
    tree.file("top/[br]acket", 7);
    // \xff can never occur in valid UTF-8, so this folder shows whether names are carried and
    // matched as raw bytes. The space ends the hex escape.
    tree.file("top/bad\xff name/z", 30);
    // A second folder named top, below the start folder: excluding "top" must drop this one and
    // its 40 bytes but keep the start.
    tree.file("top/sub/top/f", 40);
    tree.file("top/sub/g", 1);
}

// Empty lines are dropped, so an empty array gives an empty vector and not one empty pattern.
std::vector<std::string> lines(const QByteArray& text) {
    std::vector<std::string> all;
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty())
            all.push_back(line.toStdString());
    return all;
}

// toLatin1 undoes q(): each character goes back to the one byte it came from, even a byte that is
// not UTF-8. The pointers in argv point into bytes, which therefore has to live until the parser
// returns. No null pointer closes argv, so its end is known from the count alone.
CommandLine parse(const QStringList& arguments) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLatin1());
    std::vector<const char*> argv{"pelnaro"};
    for (const QByteArray& argument : bytes)
        argv.push_back(argument.constData());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Removes the display variables, and any Qt platform chosen for the tests themselves, so the
// program run by runProgram does not inherit them. Reports and usage errors have to work in that
// environment.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// A status of -1 means the program did not exit normally; it can match neither the 0 nor the 2 the
// tests expect.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// PELNARO_BINARY has to be defined as a string literal by the build. A program that cannot be
// started or runs past two minutes ends the whole test run through qFatal. Output and errors are
// kept apart, so a refusal can be checked for writing nothing to standard output.
Outcome runProgram(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.start(QStringLiteral(PELNARO_BINARY), arguments);
    if (!process.waitForFinished(120'000))
        qFatal("the program did not end");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// The first (root) row of a tsv report: bytes and allocation.
std::pair<std::uint64_t, std::uint64_t> rootFigures(const QByteArray& tsv) {
    // The report has no heading line, so the first line is already the start folder's row. value()
    // gives an empty field where a column is missing, which reads as 0.
    const QList<QByteArray> fields = tsv.left(tsv.indexOf('\n')).split('\t');
    return {fields.value(0).toULongLong(), fields.value(1).toULongLong()};
}

}  // namespace

// Each slot ending in _data fills the table for the slot of the same name without it, which then
// runs once per row; the type in QFETCH has to be the column's. The tests build their own trees,
// so none depends on another having run.
class TestCountingRules : public QObject {
    Q_OBJECT

private slots:
    // ---- links and blocks -----------------------------------------------------

    // Every combination of link counting and the disk figure over the same
    // tree: a sparse file, a file with three links (one outside), a file
    // whose other link is outside. Blocks count the folders' own too.
    void figuresFollowTheRules_data() {
        QTest::addColumn<bool>("once");
        QTest::addColumn<bool>("blocks");
        QTest::newRow("every link, rounded (default)") << false << false;
        QTest::newRow("links once, rounded") << true << false;
        QTest::newRow("every link, blocks") << false << true;
        QTest::newRow("links once, blocks") << true << true;
    }
    // The expected figures are worked out from the tree, not from the walk. With every link the
    // bytes are 1073741824 + 2 * 4097 + 100 + 3000 = 1073753118; with links once, 1073749021.
    void figuresFollowTheRules() {
        QFETCH(bool, once);
        QFETCH(bool, blocks);
        LinkTree links;
        WalkOptions rules;
        rules.links = once ? LinkCounting::Once : LinkCounting::EveryLink;
        rules.allocationFigure = blocks ? AllocationFigure::Blocks : AllocationFigure::RoundedSize;
        Walk walk;
        QVERIFY(walk.run(links.scanned, rules));

        // linked and linked2 are the two names inside scanned; the third is outside and not met
        // under either rule.
        const std::uint64_t linkedTimes = once ? 1 : 2;
        const std::uint64_t bytes = GiB + linkedTimes * 4097 + 100 + 3000;
        // The four folders' own blocks, added only to the block figure. What a folder takes
        // depends on the file system, so stat is asked and no number is fixed here.
        const std::uint64_t folderBlocks =
            links.blocks("scanned") + links.blocks("scanned/a") + links.blocks("scanned/b") + links.blocks("scanned/c");
        // In the rounded case 1 GiB is already a multiple of 4096 and stays as it is, the 4097
        // bytes become 8192 each time they count, and plain and lone take one cluster each: 16384
        // beyond the GiB with links once, 24576 with every link.
        const std::uint64_t alloc =
            blocks ? links.blocks("scanned/a/sparse") + linkedTimes * links.blocks("scanned/a/linked") +
                         links.blocks("scanned/b/plain") + links.blocks("scanned/c/lone") + folderBlocks
                   : GiB + linkedTimes * 8192 + 4096 + 4096;
        // Under Once the later link is not counted as a file at all: sparse, plain, lone and one
        // of linked and linked2 make 4.
        QCOMPARE(walk.figures.FileCount, once ? 4 : 5);
        QCOMPARE(walk.figures.FolderCount, 4);
        // QCOMPARE on doubles allows a relative difference of about 1e-12, which at 1 GiB is far
        // below one byte, so a total wrong by a single byte still fails.
        QCOMPARE(walk.bytes, double(bytes));
        QCOMPARE(walk.alloc, double(alloc));
        if (blocks)  // the holes take nothing: far below the size
            QVERIFY(links.blocks("scanned/a/sparse") < 1024 * 1024);
    }

    // The first link met counts; a later one is told to a listener as
    // holding nothing. Which of a/linked and b/linked2 comes first is the
    // file system's order; exactly one of them counts.
    void laterLinksAreToldAsEmpty() {
        LinkTree links;
        WalkOptions rules;
        rules.links = LinkCounting::Once;
        FileListener listener;
        Walk walk;
        QVERIFY(walk.run(links.scanned, rules, &listener));
        // The listener hears of all five names, the later link included, although FileCount under
        // the same rule is 4.
        QCOMPARE(listener.files.size(), std::size_t(5));
        const auto first = listener.files.find("linked")->second;
        const auto second = listener.files.find("linked2")->second;
        // One of the two is told as 4097 and 8192, the other as 0 and 0. Comparing sums makes the
        // test hold for either order; both counted would give 8194 and 16384.
        QCOMPARE(first.first + second.first, std::uint64_t(4097));
        QCOMPARE(first.second + second.second, std::uint64_t(8192));
        // lone also has a second link, but it lies outside the walk, so the one name met carries
        // the full size.
        QCOMPARE(listener.files.find("lone")->second, std::make_pair(std::uint64_t(3000), std::uint64_t(4096)));
        // Each walk counts afresh: the same walker, walked again.
        QVERIFY(walk.run(links.scanned, rules));
        // If links remembered from the first run were kept, linked and lone would both pass for
        // repeats and only 1073741924 bytes would be left.
        QCOMPARE(walk.bytes, double(GiB + 4097 + 100 + 3000));
    }

    // The program's figures against du on the same tree. With blocks the
    // folders' own count, as du counts them: the totals are du's as they
    // are. The bytes never count a folder's size, which du -b adds: those
    // are taken off du's total.
    void agreesWithDu_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("du");           // du's options; its figure is compared with bytes (b) or alloc (B1)
        QTest::addColumn<QString>("folderSizes");  // find's figure of a folder's own size, in bytes; none: 0
        QTest::addColumn<bool>("alloc");
        // du counts a file with several links once by default, so both rows ask the program for
        // the same. -b is the apparent size in bytes, and %s is find's matching figure for the
        // folders that have to come off.
        QTest::newRow("du -sb") << QStringList{"--count-links", "once"} << "-sb"
                                << "%s" << false;
        QTest::newRow("du -sB1") << QStringList{"--count-links", "once", "--disk-usage", "blocks"} << "-sB1"
                                 << "" << true;
    }
    void agreesWithDu() {
        QFETCH(QStringList, options);
        QFETCH(QString, du);
        QFETCH(QString, folderSizes);
        QFETCH(bool, alloc);
        LinkTree links;
        const Outcome outcome =
            runProgram(QStringList{"--report", "--format", "tsv"} + options + QStringList{q(links.scanned)});
        // Checked before the skip below, so the program still has to run and succeed on a machine
        // without du.
        QCOMPARE(outcome.status, 0);
        const auto [bytes, allocation] = rootFigures(outcome.out);
        if (QStandardPaths::findExecutable(QStringLiteral("du")).isEmpty())
            QSKIP("du is not installed");
        // arg() fills in only %1, the options; $1 is left for the shell. cut keeps the figure that
        // stands before the tab.
        const std::uint64_t duTotal = shellNumber(QStringLiteral("du %1 \"$1\" | cut -f1").arg(du), {q(links.scanned)});
        // find prints each folder's size followed by a plus, and the 0 closes the sum: four
        // folders of 4096 bytes become $(( 4096+4096+4096+4096+ 0 )), which is 16384.
        const std::uint64_t folders =
            folderSizes.isEmpty()
                ? 0
                : shellNumber(QStringLiteral("echo $(( $(find \"$1\" -type d -printf '%1+') 0 ))").arg(folderSizes),
                              {q(links.scanned)});
        QCOMPARE(alloc ? allocation : bytes, duTotal - folders);
    }

    // The set of linked files: new keys once, across growth, {0, 0} too.
    void linkedFileSetKnowsEachFileOnce() {
        LinkedFileSet set;
        // insert is true for a new key and false for a known one. The second loop asks for every
        // key again after the set has grown, so a key lost while growing would show as new.
        for (std::uint64_t inode = 0; inode < 5000; ++inode)
            QVERIFY(set.insert(inode % 3, inode));
        for (std::uint64_t inode = 0; inode < 5000; ++inode)
            QVERIFY(!set.insert(inode % 3, inode));
        // Inode 0 went in with device 0 (0 % 3), so the pair (1, 0) is new and is the 5001st key.
        // A set that looked at the inode alone would refuse it.
        QVERIFY(set.insert(1, 0));  // another device, the same inode
        QCOMPARE(set.size(), std::size_t(5001));
        set.clear();
        QVERIFY(set.insert(0, 0));
    }

    // ---- excludes in the walk -------------------------------------------------

    void excludedNamesAreLeftOut_data() {
        QTest::addColumn<QByteArray>("patterns");  // one a line
        // The counts are what is left of 7 folders, 9 files and 413 bytes. The start folder is
        // always among the folders, since no pattern applies to it.
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QByteArray>("noRow");  // a folder that gets no row, relative
        QTest::newRow("none") << QByteArray() << 7 << 9 << 413 << QByteArray();
        QTest::newRow("a file's name") << QByteArray("*.o") << 7 << 8 << 393 << QByteArray();
        // The folder takes its whole subtree along: cache and deep, with x and y, so 413 - 300 =
        // 113 bytes.
        QTest::newRow("a folder with its subtree") << QByteArray("cache") << 5 << 7 << 113 << QByteArray("cache");
        QTest::newRow("the start folder's name") << QByteArray("top") << 6 << 8 << 373 << QByteArray("sub/top");
        QTest::newRow("star: all but the start") << QByteArray("*") << 1 << 0 << 0 << QByteArray("keep");
        QTest::newRow("a dot name") << QByteArray(".*") << 7 << 8 << 408 << QByteArray();
        // Drops x, y, z, f and g, which are 100 + 200 + 30 + 40 + 1 = 371 bytes. No folder has a
        // one-letter name, so all 7 stay.
        QTest::newRow("one character") << QByteArray("?") << 7 << 4 << 42 << QByteArray();
        QTest::newRow("a bracket of one [") << QByteArray("[[]*") << 7 << 8 << 406 << QByteArray();
        QTest::newRow("brackets quoted") << QByteArray("\\[br\\]acket") << 7 << 8 << 406 << QByteArray();
        // Read as a set, the pattern matches backet or racket, neither of which is in the tree;
        // the file whose name really has brackets stays.
        QTest::newRow("a bracket is a set") << QByteArray("[br]acket") << 7 << 9 << 413 << QByteArray();
        QTest::newRow("an open bracket alone") << QByteArray("[") << 7 << 9 << 413 << QByteArray();
        // A bracket that is never closed stands for itself, so this matches the name beginning
        // with [ and drops its 7 bytes, while the same bracket alone, in the row above, matches
        // nothing here.
        QTest::newRow("an open bracket, star") << QByteArray("[*") << 7 << 8 << 406 << QByteArray();
        QTest::newRow("invalid UTF-8 bytes") << QByteArray("bad\xff*") << 6 << 8 << 383 << QByteArray("bad\xff name");
        QTest::newRow("? over an invalid byte")
            << QByteArray("bad? name") << 6 << 8 << 383 << QByteArray("bad\xff name");
        // Both patterns apply: 413 - 300 - 10 = 103 bytes, and 9 - 2 - 1 = 6 files.
        QTest::newRow("two patterns") << QByteArray("cache\n*.txt") << 5 << 6 << 103 << QByteArray("cache");
    }
    void excludedNamesAreLeftOut() {
        QFETCH(QByteArray, patterns);
        QFETCH(int, folders);
        QFETCH(int, files);
        QFETCH(int, bytes);
        QFETCH(QByteArray, noRow);
        FixtureTree tree;
        buildExcludeTree(tree);
        WalkOptions rules;
        rules.excludedNames = lines(patterns);
        FileListener listener;
        Walk walk;
        QVERIFY(walk.run(tree.path("top"), rules, &listener));
        QCOMPARE(walk.figures.FolderCount, folders);
        QCOMPARE(walk.figures.FileCount, files);
        QCOMPARE(walk.bytes, double(bytes));
        // The table holds one row per folder, so a row left behind for an excluded folder would
        // make it too long.
        QCOMPARE(walk.table.size(), std::size_t(folders));
        QVERIFY(walk.hasRow(tree.path("top")));
        if (!noRow.isEmpty())
            QVERIFY(!walk.hasRow(tree.path("top/" + bytesOf(noRow))));
        // Nor are they told to a listener.
        QCOMPARE(listener.folders, folders);
        QCOMPARE(int(listener.files.size()), files);
    }

    // ---- the command line -----------------------------------------------------

    void commandLineReadsTheRules_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");  // part of the usage error; empty: accepted
        QTest::addColumn<int>("patterns");
        QTest::addColumn<bool>("once");
        QTest::addColumn<bool>("blocks");
        QTest::newRow("nothing") << QStringList{"--report", "/"} << "" << 0 << false << false;
        QTest::newRow("excludes, repeated")
            << QStringList{"--report", "--exclude", "*.o", "--exclude=.git", "/"} << "" << 2 << false << false;
        QTest::newRow("for the window too")
            << QStringList{"--exclude", "x", "--count-links", "once", "--disk-usage", "blocks", "/"} << "" << 1 << true
            << true;
        QTest::newRow("the window without FOLDER") << QStringList{"--count-links", "once"} << "" << 0 << true << false;
        QTest::newRow("defaults said") << QStringList{"--count-links", "every", "--disk-usage", "rounded"} << "" << 0
                                       << false << false;
        QTest::newRow("a pattern with /")
            << QStringList{"--report", "--exclude", "a/b", "/"}
            << "--exclude matches one name, which holds no \"/\": \"a/b\"" << 0 << false << false;
        QTest::newRow("a trailing /") << QStringList{"--exclude", "cache/"} << "holds no \"/\"" << 0 << false << false;
        QTest::newRow("an empty pattern")
            << QStringList{"--exclude", ""} << "--exclude needs a PATTERN" << 0 << false << false;
        QTest::newRow("no pattern at all")
            << QStringList{"--report", "/", "--exclude"} << "--exclude" << 0 << false << false;
        QTest::newRow("count links twice") << QStringList{"--count-links", "twice"}
                                           << "--count-links is every or once, not \"twice\"" << 0 << false << false;
        QTest::newRow("count links ONCE")
            << QStringList{"--count-links", "ONCE"} << "--count-links is every or once" << 0 << false << false;
        QTest::newRow("disk usage apparent")
            << QStringList{"--report", "--disk-usage", "apparent", "/"}
            << "--disk-usage is rounded or blocks, not \"apparent\"" << 0 << false << false;
        QTest::newRow("disk usage empty")
            << QStringList{"--disk-usage="} << "--disk-usage is rounded or blocks" << 0 << false << false;
        QTest::newRow("exclude-from nothing")
            << QStringList{"--exclude-from", ""} << "--exclude-from needs a FILE name" << 0 << false << false;
    }
    void commandLineReadsTheRules() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QFETCH(int, patterns);
        QFETCH(bool, once);
        QFETCH(bool, blocks);
        const CommandLine command = parse(arguments);
        // Rows with an error stop here, so their last three columns are mere fillers.
        if (!error.isEmpty()) {
            QCOMPARE(command.mode, CommandMode::UsageError);
            QVERIFY2(command.error.contains(error), qPrintable(command.error));
            return;
        }
        QVERIFY2(command.mode != CommandMode::UsageError, qPrintable(command.error));
        // Only the number of patterns is compared; their text and order are checked in
        // excludeFromReadsAPatternALine.
        QCOMPARE(int(command.walkOptions.excludedNames.size()), patterns);
        QCOMPARE(command.walkOptions.countsLinksOnce(), once);
        QCOMPARE(command.walkOptions.allocationFigure == AllocationFigure::Blocks, blocks);
    }

    // --exclude-from: a pattern a line, blanks at the end dropped, empty lines
    // skipped, added to those of --exclude; a line with "/" refused by number.
    void excludeFromReadsAPatternALine_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("patterns");  // expected, one a line; or the error
        QTest::addColumn<bool>("refused");
        QTest::newRow("lines") << QByteArray("*.o\n.git\n") << QByteArray("*.o\n.git") << false;
        QTest::newRow("empty lines skipped") << QByteArray("\n*.o\n\n  \t\n.git") << QByteArray("*.o\n.git") << false;
        QTest::newRow("CRLF and trailing blanks")
            << QByteArray("*.o\r\n.git \t\r\n") << QByteArray("*.o\n.git") << false;
        QTest::newRow("leading blanks kept") << QByteArray("  x\n") << QByteArray("  x") << false;
        QTest::newRow("invalid UTF-8 kept") << QByteArray("bad\xff*\n") << QByteArray("bad\xff*") << false;
        QTest::newRow("an empty file") << QByteArray() << QByteArray() << false;
        QTest::newRow("a / on line 3") << QByteArray("a\n\nx/y\n") << QByteArray(", line 3: --exclude matches one name")
                                       << true;
        // The length is given because the literal holds a NUL, at which a constructor without it
        // would stop.
        QTest::newRow("a NUL") << QByteArray("a\0b\n", 4) << QByteArray("line 1: --exclude PATTERN holds a NUL")
                               << true;
        const QByteArray longest(static_cast<qsizetype>(kMaxPatternBytes), 'x');
        QTest::newRow("a pattern at the length bound") << "a\n" + longest + "\n"
                                                       << "a\n" + longest << false;
        // This line is one pattern byte too long and also holds a slash; the length is the error
        // expected, so it has to be reported ahead of the slash.
        QTest::newRow("a pattern past the length bound")
            << "a\n" + longest + "x/\n"
            << QByteArray("line 2: --exclude PATTERN is longer than 4096 bytes") << true;
    }
    void excludeFromReadsAPatternALine() {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, patterns);
        QFETCH(bool, refused);
        FixtureTree tree;
        const std::string file = tree.path("patterns");
        writeFile(file, contents.toStdString());
        const CommandLine command = parse({"--exclude", "first", "--exclude-from", q(file), "--report", "/"});
        if (refused) {
            QCOMPARE(command.mode, CommandMode::UsageError);
            QVERIFY2(command.error.contains(QString::fromLatin1(patterns)), qPrintable(command.error));
            QVERIFY(command.error.startsWith(q(file)));
            return;
        }
        QCOMPARE(command.mode, CommandMode::Report);
        // Order matters in this comparison: the pattern given by --exclude comes first, as on the
        // command line, then the file's lines from top to bottom.
        std::vector<std::string> expected{"first"};
        for (const std::string& line : lines(patterns))
            expected.push_back(line);
        QCOMPARE(command.walkOptions.excludedNames, expected);
    }

    // A FILE past the size bound is a usage error, read no further than the
    // bound: /dev/zero would fill all memory.
    void excludeFromTooLargeIsRefused_data() {
        QTest::addColumn<QString>("file");  // empty: a file of patterns one byte past the bound
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("one byte past the bound") << "";
    }
    void excludeFromTooLargeIsRefused() {
        QFETCH(QString, file);
        FixtureTree tree;
        if (file.isEmpty()) {
            file = q(tree.path("patterns"));
            std::string patterns;
            // Many short lines, so the bound on a single pattern is never the reason for a
            // refusal. The loop runs up to or past the limit and the resize cuts the text to
            // exactly that size; a last line cut short is still a valid pattern.
            while (patterns.size() < kMaxExcludeFileBytes)
                patterns += "*.o" + std::to_string(patterns.size()) + "\n";
            patterns.resize(kMaxExcludeFileBytes);
            writeFile(file.toStdString(), patterns);
            // Exactly at the bound the file is accepted, which shows that the one byte added next
            // is what gets it refused.
            QCOMPARE(parse({"--report", "--exclude-from", file, "/"}).mode, CommandMode::Report);
            writeFile(file.toStdString(), patterns + "x");
        }
        const CommandLine command = parse({"--report", "--exclude-from", file, "/"});
        QCOMPARE(command.mode, CommandMode::UsageError);
        QCOMPARE(command.error, QStringLiteral("--exclude-from %1 is larger than 1048576 bytes").arg(file));
    }

    // A FILE that cannot be read is a usage error with the system's reason.
    void excludeFromUnreadableIsRefused_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("reason");
        // The system's reasons, in the user's language as the program tells them.
        QTest::newRow("missing") << "missing" << QString::fromLocal8Bit(std::strerror(ENOENT));
        // On Linux a folder can be opened for reading and fails only at the read itself, so this
        // row needs errors of the read to be reported and not just those of the open.
        QTest::newRow("a folder") << "folder" << QString::fromLocal8Bit(std::strerror(EISDIR));
    }
    void excludeFromUnreadableIsRefused() {
        QFETCH(QString, relative);
        QFETCH(QString, reason);
        FixtureTree tree;
        tree.folder("folder");
        const std::string file = tree.path(relative.toStdString());
        const CommandLine command = parse({"--report", "--exclude-from", q(file), "/"});
        QCOMPARE(command.mode, CommandMode::UsageError);
        QCOMPARE(command.error, QStringLiteral("--exclude-from cannot read %1: %2").arg(q(file), reason));
    }

    // The program itself: excludes and rules reach the report; a bad value is
    // refused with status 2 before anything is walked.
    void programHonoursTheRules() {
        FixtureTree tree;
        buildExcludeTree(tree);
        writeFile(tree.path("patterns"), "cache\n\n*.txt\n");
        // The start folder is itself named top and stays, while sub/top goes: the rule the walk
        // tests check, here through the whole program.
        const Outcome outcome = runProgram({"--report", "--format", "tsv", "--exclude", "top", "--exclude-from",
                                            q(tree.path("patterns")), q(tree.path("top"))});
        QCOMPARE(outcome.status, 0);
        // Gone are cache with 300 bytes, a.txt with 10 and the inner top with 40, which leaves 63.
        QCOMPARE(rootFigures(outcome.out).first, std::uint64_t(413 - 300 - 10 - 40));
        QVERIFY(!outcome.out.contains("cache"));
        QVERIFY(!outcome.out.contains("sub/top"));
        QCOMPARE(int(outcome.out.count('\n')), 4);  // top, keep, bad\xff name, sub

        const Outcome refused = runProgram({"--report", "--disk-usage", "apparent", q(tree.path("top"))});
        QCOMPARE(refused.status, 2);
        QVERIFY(refused.err.startsWith("pelnaro: --disk-usage is rounded or blocks, not \"apparent\"\n"));
        QVERIFY(refused.out.isEmpty());
        // Without --report this asks for the window. The bad pattern still has to end in status 2
        // although runProgram provides no display.
        const Outcome slash = runProgram({"--exclude", "top/cache", q(tree.path("top"))});
        QCOMPARE(slash.status, 2);
        QVERIFY(slash.err.contains("holds no \"/\""));
        const Outcome endless = runProgram({"--report", "--exclude-from", "/dev/zero", q(tree.path("top"))});
        QCOMPARE(endless.status, 2);
        QVERIFY(endless.err.startsWith("pelnaro: --exclude-from /dev/zero is larger than 1048576 bytes\n"));
        QVERIFY(endless.out.isEmpty());
    }

    // ---- the window -----------------------------------------------------------

    // The window started with rules keeps them for 再実行 and a double-click.
    void windowRowsHonourExcludes() {
        FixtureTree tree;
        buildExcludeTree(tree);
        // Declared before the form, which is given a pointer to it: locals are destroyed in
        // reverse order, so the prompts outlive the form.
        FakePrompts fake;
        TquorlForm form;
        form.setPrompts(&fake);
        WalkOptions rules;
        rules.excludedNames = {"cache", "top"};
        form.setWalkOptions(rules);
        // Rows as paths below the fixture's root, sorted, so neither the temporary folder's name
        // nor the order of the table affects the comparison.
        const auto rowsNow = [&] {
            std::vector<std::string> rows;
            for (std::size_t i = 0; i < form.resultTable().size(); ++i)
                rows.push_back(form.resultTable().caption(i).substr(tree.root().size()));
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        const std::vector<std::string> expected{"/top", "/top/bad\xff name", "/top/keep", "/top/sub"};
        form.executeFolder(tree.path("top"));
        QCOMPARE(rowsNow(), expected);
        // Of the 9 files, x and y go with cache and f goes with the inner top.
        QCOMPARE(form.run().figures().FileCount, 6);
        form.btnReRunClick();
        QCOMPARE(rowsNow(), expected);
        const auto sub = std::find(expected.begin(), expected.end(), "/top/sub") - expected.begin();
        // The row's position in the table is not known beforehand, so it is searched for by its
        // full path and selected before the double-click that acts on it.
        for (std::size_t i = 0; i < form.resultTable().size(); ++i)
            if (form.resultTable().caption(i) == tree.root() + expected[std::size_t(sub)])
                selectRow(form, int(i));
        form.ListView1DblClick();
        // sub is now the start folder. Its only subfolder is top, which is excluded, so one row
        // and the file g remain; had the rules been lost, there would be a second row and a second
        // file.
        QCOMPARE(rowsNow(), std::vector<std::string>{"/top/sub"});
        QCOMPARE(form.run().figures().FileCount, 1);
    }

private:
    // Latin-1 gives one character per byte and loses nothing, so parse() can turn the text back
    // into the same bytes. Decoding as UTF-8 would replace bytes such as \xff.
    static QString q(const std::string& path) { return QString::fromLatin1(path.data(), qsizetype(path.size())); }
};

// The variant with a GUI application object, because windowRowsHonourExcludes creates a form.
QTEST_MAIN(TestCountingRules)
#include "TestCountingRules.moc"
