// ncdu's JSON export read back: damaged and hostile exports refused with
// what and where, good ones (ncdu 1.x and 2.x, gdu) walked from memory into
// the same rows and figures a scan of the same tree gives, the tree replayed
// to a listener, and both front ends: --report --import and the window.

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeFileManager.h"
#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "SteppingClock.h"
#include "WindowChecks.h"
#include "app/ShownSummary.h"
#include "app/TquorlForm.h"
#include "cli/ReportHost.h"
#include "run/NcduImport.h"
#include "run/ScanRun.h"
#include "run/SummaryText.h"
#include "scan/ImportTree.h"
#include "scan/NcduParser.h"
#include "scan/NumberText.h"
#include "scan/WalkListener.h"

namespace {

// The exports below are written with ' for " (moc's reader cannot take raw
// strings with an odd number of quotes, and escaped quotes hide the text).
std::string json(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\'', '"');
    return out;
}

struct Parsed {
    std::shared_ptr<ImportTree> tree;
    std::string error;
};

// Parses `text`, handed over `piece` bytes at a time.
Parsed parse(const std::string& text, std::size_t piece = 7) {
    Parsed parsed;
    parsed.tree = std::make_shared<ImportTree>();
    std::size_t at = 0;
    NcduParser parser(
        [&](char* into, std::size_t room) {
            const std::size_t count = std::min({room, piece, text.size() - at});
            std::copy_n(text.data() + at, count, into);
            at += count;
            return count;
        },
        *parsed.tree);
    if (!parser.parse()) {
        parsed.error = parser.error();
        parsed.tree.reset();
    }
    return parsed;
}

std::string exportOf(const std::string& tree) {
    return json("[1,2,{'progname':'test','progver':'1'},") + tree + "]";
}

// One run over `folder` of an export, or over a folder on disk, as the command line makes it.
std::unique_ptr<ScanRun> walkImport(std::shared_ptr<const ImportTree> tree, ImportTree::Folder folder = 0,
                                    std::int32_t level = 0, bool depthLimit = false) {
    auto run = std::make_unique<ScanRun>();
    ReportHost host(*run, false, [] { return false; });
    run->startImport(std::move(tree), folder, "test.json");
    run->walk(host, WalkRequest{.level = level, .depthLimitOn = [depthLimit] { return depthLimit; }});
    run->finish();
    run->end();
    return run;
}

std::unique_ptr<ScanRun> walkDisk(const std::string& folder, const WalkOptions& counting = {}) {
    auto run = std::make_unique<ScanRun>();
    ReportHost host(*run, false, [] { return false; });
    run->start(folder);
    WalkRequest request;
    request.options = counting;
    run->walk(host, request);
    run->finish();
    run->end();
    return run;
}

// The space on disk of every folder's own at `root` and below, as find
// tells it.
std::uint64_t foldersOwnBlocks(const std::string& root) {
    QProcess find;
    find.start(QStringLiteral("bash"),
               {QStringLiteral("-c"), QStringLiteral("echo $(( $(find \"$1\" -type d -printf '%b*512+') 0 ))"),
                QStringLiteral("sh"), QString::fromStdString(root)});
    if (!find.waitForFinished(60000) || find.exitCode() != 0)
        return 0;
    return find.readAllStandardOutput().trimmed().toULongLong();
}

// "depth path bytes alloc" per row, in the table's order.
QStringList rowsOf(const ScanRun& run, bool withAlloc = true) {
    QStringList rows;
    for (std::size_t i = 0; i < run.rows().size(); ++i) {
        const ResultRow& row = run.rows().row(i);
        std::string bytes;
        appendDecimal(bytes, row.bytes);
        std::string line = std::to_string(row.depth) + " " + run.rows().caption(i) + " " + bytes;
        if (withAlloc) {
            line += " ";
            appendDecimal(line, row.allocBytes);
        }
        rows << QString::fromStdString(line);
    }
    return rows;
}

class RecordingListener : public WalkListener {
public:
    QStringList events;
    void folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                      const EntryIdentity&) override {
        static const char* const readings[] = {"", " (unreadable)", " (other file system)", " (kernel)"};
        events << QStringLiteral("[") + QString::fromStdString(std::string(name)) +
                      QString::fromLatin1(readings[static_cast<int>(reading)]) +
                      (ownAlloc > 0 ? QStringLiteral(" own %1").arg(ownAlloc) : QString());
    }
    void file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity&) override {
        events << QString::fromStdString(std::string(name)) + QStringLiteral(" %1 %2").arg(bytes).arg(alloc);
    }
    void folderEnds() override { events << QStringLiteral("]"); }
};

std::string writeExport(const QTemporaryDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    writeFile(path, text);
    return path;
}

// An export of `folders` empty folders side by side: a million of them take
// about 180 MB to show, as rows in a table.
std::string wideExport(int folders) {
    std::string text = json("[1,2,{},[{'name':'/wide'}");
    for (int i = 0; i < folders; ++i)
        text += json(",[{'name':'folder") + std::to_string(i) + json("'}]");
    return text + "]]";
}

const std::string kSmall =
    exportOf(json("[{'name':'/nowhere/r'},{'name':'f','asize':100,'dsize':4096},\n"
                  "[{'name':'z'},{'name':'g','asize':2000}],\n"
                  "[{'name':'a'},[{'name':'m'},{'name':'h','asize':3,'dsize':512}]]]"));

// A chain of `depth` folders, each with a file of one byte.
std::string chainExport(int depth) {
    std::string text = json("[1,2,{},[{'name':'/r'}");
    for (int i = 0; i < depth; ++i)
        text += json(",[{'name':'d'},{'name':'f','asize':1}");
    return text + std::string(depth, ']') + "]]";
}

void addDamagedExports() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    const auto row = [](const char* name, const std::string& text, const char* error) {
        QTest::newRow(name) << QByteArray::fromStdString(text) << QString::fromUtf8(error);
    };
    row("empty file", "", "line 1, column 1 (byte 0): not an ncdu export");
    row("not JSON", "hello", "line 1, column 1 (byte 0): not an ncdu export");
    row("ncdu's binary export",
        "\xbf"
        "ncduEX1",
        "ncdu's binary export (ncdu -O) is not read");
    row("gzip", "\x1f\x8b\x08", "a compressed file");
    row("major version 2", json("[2,0,{},[{'name':'/r'}]]"),
        "line 1, column 2 (byte 1): the format's major version is 2");
    row("cut in the header", json("[1,2,{'progname':'nc"), "ends early (cut off?) inside a string");
    row("cut in the tree", exportOf(json("[{'name':'/r'},{'name':'a'}")).substr(0, 40), "ends early (cut off?)");
    row("tree not closed", json("[1,2,{},[{'name':'/r'}"), "line 1, column 23 (byte 22): the export ends early");
    row("export not closed", json("[1,2,{},[{'name':'/r'}]"), "line 1, column 24 (byte 23): the export ends early");
    row("more after the end", exportOf(json("[{'name':'/r'}]")) + "\n x",
        "line 2, column 2 (byte 57): more after the export's end");
    row("two trees", exportOf(json("[{'name':'/r'}],[{'name':'/s'}]")), "expected \"]\" closing the export, not \",\"");
    row("metadata not an object", json("[1,2,[],[{'name':'/r'}]]"),
        "line 1, column 6 (byte 5): expected the metadata, an object");
    row("name a number", exportOf(json("[{'name':'/r'},{'name':5}]")), "\"name\" is not a string");
    row("asize a string", exportOf(json("[{'name':'/r'},{'name':'a','asize':'12'}]")), "\"asize\" is not a number");
    row("asize negative", exportOf(json("[{'name':'/r'},{'name':'a','asize':-1}]")), "\"asize\" is negative");
    row("asize a fraction", exportOf(json("[{'name':'/r'},{'name':'a','asize':1.5}]")),
        "\"asize\" is not a whole number");
    row("dsize an exponent", exportOf(json("[{'name':'/r'},{'name':'a','dsize':1e3}]")),
        "\"dsize\" is not a whole number");
    row("leading zero", exportOf(json("[{'name':'/r'},{'name':'a','asize':012}]")), "a leading zero");
    row("2^64", exportOf(json("[{'name':'/r'},{'name':'a','asize':18446744073709551616}]")),
        "\"asize\" is beyond 64 bits");
    row("asize null", exportOf(json("[{'name':'/r'},{'name':'a','asize':null}]")), "\"asize\" is not a number");
    row("slash in a name", exportOf("[{\"name\":\"/r\"},\n  {\"name\":\"a/b\"}]"),
        "line 2, column 11 (byte 65): a name with \"/\" in it: \"a/b\"");
    row("dot", exportOf(json("[{'name':'/r'},[{'name':'.'}]]")), "the name \".\"");
    row("dot dot", exportOf(json("[{'name':'/r'},{'name':'..'}]")), "the name \"..\"");
    row("empty name", exportOf(json("[{'name':'/r'},{'name':''}]")), "an empty name");
    row("NUL in a name", exportOf(json("[{'name':'/r'},{'name':'a\\u0000b'}]")), "a name with a NUL byte");
    row("empty root", exportOf(json("[{'name':''}]")), "the root folder's name is empty");
    // The root names where a report into its folder would go: only as a
    // clean absolute path, never one taken from the current folder.
    for (const char* root : {"../victimdir", "r", ".", "/r/../x", "/r/./x", "/a//b", "/r/", "//"})
        row(root, exportOf(json("[{'name':'") + root + json("'}]")),
            (std::string("line 1, column 49 (byte 48): the root folder's name is not a clean absolute path (no "
                         "\".\", \"..\" or doubled \"/\"): \"") +
             root + "\"")
                .c_str());
    row("entry without a name", exportOf(json("[{'name':'/r'},{'asize':1}]")),
        "line 1, column 55 (byte 54): an entry without a \"name\"");
    row("folder without its entry", exportOf(json("[{'name':'/r'},[[{'name':'a'}]]]")),
        "expected the folder's entry, an object");
    row("root a file", exportOf(json("{'name':'/r'}")), "expected the root folder, an array");
    row("number in a folder", exportOf(json("[{'name':'/r'},5]")),
        "expected a folder (an array) or a file (an object)");
    row("missing comma", exportOf(json("[{'name':'/r'} {'name':'a'}]")), "expected \",\" or \"]\"");
    row("raw control byte", exportOf("[{\"name\":\"/r\"},{\"name\":\"a\tb\"}]"),
        "a control character in a string: byte \\x09");
    row("bad escape", exportOf(json("[{'name':'/r'},{'name':'a\\xb'}]")), "a bad escape \"\\x\"");
    row("short \\u", exportOf(json("[{'name':'/r'},{'name':'a\\u12'}]")), "without four hex digits");
    row("lone surrogate", exportOf(json("[{'name':'/r'},{'name':'a\\ud800b'}]")), "without its low one");
    row("unknown key, bad value", exportOf(json("[{'name':'/r','x':{1:2}}]")), "expected a key in quotes");
    row("unknown key, bad word", exportOf(json("[{'name':'/r','x':nul}]")), "an unknown word");
    row("unknown key, cut", exportOf(json("[{'name':'/r','x':[1,[2,{'y':")).substr(0, 62), "ends early");
    row("bad number in a key", exportOf(json("[{'name':'/r','x':-}]")), "a bad number");
    // Hostile nesting: a million open folders, and a million open arrays
    // in a key no one reads; both cut off. Neither may exhaust a stack.
    std::string deep = json("[1,2,{},[{'name':'/r'}");
    for (int i = 0; i < 1000000; ++i)
        deep += json(",[{'name':'d'}");
    row("a million folders, cut", deep, "the export ends early");
    row("a million arrays in a key, cut", json("[1,2,{'x':") + std::string(1000000, '['), "the export ends early");
}

void addGoodExports() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("files");
    QTest::newRow("root alone") << QByteArray::fromStdString(json("[1,0,{},[{'name':'/r'}]]"))
                                << QStringList{"0 /r 0 0"} << 0;
    // A "dsize" left out is 0: the tools leave it out when it is 0 (a sparse file).
    QTest::newRow("export's order, dsize missing") << QByteArray::fromStdString(kSmall)
                                                   << QStringList{"0 /nowhere/r 2103 4608", "1 /nowhere/r/z 2000 0",
                                                                  "1 /nowhere/r/a 3 512", "2 /nowhere/r/a/m 3 512"}
                                                   << 3;
    // A folder's "dsize" is its own space on disk, in its sums and its
    // parents', also where it could not be read; its "asize" counts nothing,
    // as a scan never sums a folder's bytes.
    QTest::newRow("folders' own dsize")
        << QByteArray::fromStdString(
               json("[1,2,{},[{'name':'/r','dsize':4096},\n"
                    " [{'name':'a','asize':4096,'dsize':1024},{'name':'f','asize':1,'dsize':512}],\n"
                    " [{'name':'u','dsize':8,'read_error':true}]]]"))
        << QStringList{"0 /r 1 5640", "1 /r/a 1 1536", "1 /r/u 0 8"} << 1;
    // ncdu 2 adds keys; any key of any type is passed over, in the
    // metadata and the entries alike. Hard links count every time.
    QTest::newRow("ncdu 2, unknown keys")
        << QByteArray::fromStdString(json(
               "[1,2,{'progname':'ncdu','progver':'2.3','timestamp':1700000000,'x':[{'y':[null]}]},\n"
               "[{'name':'/','asize':4096,'dsize':4096,'dev':2049,'mode':16877,'uid':0,'mtime':1,'read_error':false},\n"
               " {'name':'h1','asize':10,'dsize':4096,'ino':7,'nlink':2,'hlnkc':true},\n"
               " {'name':'h2','asize':10,'dsize':4096,'ino':7,'nlink':2,'hlnkc':true,'n':-1.5e-3,'s':'\\']}[','t':true,"
               "'o':{}},\n"
               " [{'name':'boot','dev':40,'excluded':'othfs'}],\n"
               " {'name':'sl','asize':2,'notreg':true}]]"))
        << QStringList{"0 / 22 12288", "1 /boot 0 0"} << 3;  // the root's own "dsize" counts
    // What the tool left out by a pattern (or a firm link, or a reason not
    // known) is not counted, nor anything below it, as a scan with the same
    // pattern leaves it out; a folder on another or a kernel file system is
    // a folder with nothing in it, also as an entry alone (ncdu 2 writes it so).
    QTest::newRow("excluded entries")
        << QByteArray::fromStdString(
               json("[1,2,{},[{'name':'/r'},{'name':'a','asize':3,'dsize':4096},\n"
                    " {'name':'p.log','excluded':'pattern'},{'name':'fl','excluded':'frmlnk'},\n"
                    " {'name':'odd','asize':7,'excluded':'whatever'},\n"
                    " [{'name':'left.log','excluded':'pattern'},{'name':'in','asize':5},[{'name':'deeper'}]],\n"
                    " {'name':'mnt','dev':9,'excluded':'otherfs'},{'name':'proc','excluded':'kernfs'},\n"
                    " [{'name':'old','excluded':'othfs'}],{'name':'n','excluded':5,'asize':1}]]"))
        << QStringList{"0 /r 4 4096", "1 /r/mnt 0 0", "1 /r/proc 0 0", "1 /r/old 0 0"} << 2;
    // Sums past 2^64 stay exact, as a scan's do.
    QTest::newRow("past 64 bits") << QByteArray::fromStdString(json(
                                         "[1,2,{},[{'name':'/r'},"
                                         "{'name':'a','asize':18446744073709551615,'dsize':18446744073709551615},\n"
                                         "                {'name':'b','asize':18446744073709551615,'dsize':1}]]"))
                                  << QStringList{"0 /r 36893488147419103230 18446744073709551616"} << 2;
    // Names keep their bytes: escapes decoded, raw bytes (not UTF-8) kept.
    QTest::newRow("names' bytes")
        << QByteArray::fromStdString(
               "[1,2,{},[{\"name\":\"/r\"},[{\"name\":\"q\\\"b\\\\c\\u00e9\\ud83d\\ude00\\t\"}],"
               "[{\"name\":\"\xff\xfe \"}]]]")
        << QStringList{"0 /r 0 0", "1 /r/q\"b\\c\xc3\xa9\xf0\x9f\x98\x80\t 0 0", "1 /r/\xff\xfe  0 0"} << 0;
}

}  // namespace

class TestNcduImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }

    void damagedExports_data() { addDamagedExports(); }

    // Every damaged export is refused with what and where, read in one piece
    // or in small ones; nothing of it is kept.
    void damagedExports() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{3}}) {
            const Parsed parsed = parse(text.toStdString(), piece);
            QVERIFY(!parsed.tree);
            QVERIFY2(QString::fromStdString(parsed.error).contains(error), parsed.error.c_str());
        }
    }

    void goodExports_data() { addGoodExports(); }

    // Rows, counts and sums as a scan makes them, in the export's order.
    void goodExports() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, rows);
        QFETCH(int, files);
        const Parsed parsed = parse(text.toStdString());
        QVERIFY2(parsed.tree, parsed.error.c_str());
        const auto run = walkImport(parsed.tree);
        QCOMPARE(rowsOf(*run), rows);
        QCOMPARE(run->figures().FolderCount, static_cast<std::int32_t>(parsed.tree->folderCount()));
        QCOMPARE(run->figures().FileCount, files);
        QCOMPARE(run->figures().TotalBytes, run->rows().row(0).bytes.toDouble());
        QCOMPARE(run->figures().TotalAlloc, run->rows().row(0).allocBytes.toDouble());
    }

    // The level limits the rows as for a scan; a subfolder walked alone
    // starts under its whole path; the figures still cover everything.
    void levelAndSubfolder() {
        const Parsed parsed = parse(kSmall);
        QVERIFY(parsed.tree);
        const auto limited = walkImport(parsed.tree, ImportTree::kRoot, 1, true);
        QCOMPARE(rowsOf(*limited),
                 (QStringList{"0 /nowhere/r 2103 4608", "1 /nowhere/r/z 2000 0", "1 /nowhere/r/a 3 512"}));
        QCOMPARE(limited->figures().FolderCount, 4);
        const ImportTree::Folder a = parsed.tree->child(ImportTree::kRoot, "a");
        QVERIFY(a != ImportTree::kNoFolder);
        const auto narrowed = walkImport(parsed.tree, a);
        QCOMPARE(narrowed->folder(), std::string("/nowhere/r/a"));
        QCOMPARE(rowsOf(*narrowed), (QStringList{"0 /nowhere/r/a 3 512", "1 /nowhere/r/a/m 3 512"}));
        QCOMPARE(narrowed->importFolderOfRow(1), parsed.tree->child(a, "m"));
        QCOMPARE(narrowed->figures().FileCount, 1);
    }

    // Each row names its own folder of the export, for the way into it:
    // after folders the depth limit hid, from a subfolder walked alone, and
    // with two folders of one name (the second row names the second).
    void rowsNameTheirFolders_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("from");  // the subfolder walked, below the root; empty: the root
        QTest::newRow("whole") << 0 << "";
        QTest::newRow("depth limit 1") << 1 << "";
        QTest::newRow("depth limit 2") << 2 << "";
        QTest::newRow("a subfolder") << 0 << "b";
        QTest::newRow("a subfolder, depth limit 1") << 1 << "b";
    }
    void rowsNameTheirFolders() {
        QFETCH(int, level);
        QFETCH(QString, from);
        const Parsed parsed =
            parse(exportOf(json("[{'name':'/r'},[{'name':'a'},[{'name':'x'},[{'name':'y'}]]],\n"
                                "[{'name':'b'},[{'name':'d'},[{'name':'e'}]],[{'name':'d'}]],\n"
                                "[{'name':'c'}]]")));
        QVERIFY(parsed.tree);
        const ImportTree::Folder first =
            from.isEmpty() ? ImportTree::kRoot : parsed.tree->child(ImportTree::kRoot, from.toStdString());
        const auto run = walkImport(parsed.tree, first, level, level > 0);
        QVERIFY(run->rows().size() > 1);
        std::vector<ImportTree::Folder> named;
        for (std::size_t row = 0; row < run->rows().size(); ++row) {
            const ImportTree::Folder folder = run->importFolderOfRow(row);
            QVERIFY(folder != ImportTree::kNoFolder);
            QCOMPARE(parsed.tree->path(folder), run->rows().caption(row));
            named.push_back(folder);
        }
        std::sort(named.begin(), named.end());
        QVERIFY(std::adjacent_find(named.begin(), named.end()) == named.end());
    }

    // The tree replays every entry to a listener, as a walk tells it.
    void replay() {
        const Parsed parsed = parse(kSmall);
        QVERIFY(parsed.tree);
        RecordingListener listener;
        parsed.tree->replay(ImportTree::kRoot, listener);
        QCOMPARE(listener.events, (QStringList{"[/nowhere/r", "f 100 4096", "[z", "g 2000 0", "]", "[a", "[m",
                                               "h 3 512", "]", "]", "]"}));
        // Folders the tool did not read are told so; an entry it left out
        // by a pattern is not told at all; a reason of another kind is
        // passed over.
        const Parsed marked = parse(
            exportOf(json("[{'name':'/'},[{'name':'proc','excluded':'kernfs'}],[{'name':'mnt','excluded':'othfs'}],"
                          "[{'name':'root','read_error':true}],[{'name':'tmp','read_error':false,'excluded':5}],"
                          "{'name':'f','excluded':'pattern'}]")));
        QVERIFY2(marked.tree, marked.error.c_str());
        RecordingListener readings;
        marked.tree->replay(ImportTree::kRoot, readings);
        QCOMPARE(readings.events, (QStringList{"[/", "[proc (kernel)", "]", "[mnt (other file system)", "]",
                                               "[root (unreadable)", "]", "[tmp", "]", "]"}));
        RecordingListener below;
        parsed.tree->replay(parsed.tree->child(ImportTree::kRoot, "a"), below);
        QCOMPARE(below.events, (QStringList{"[/nowhere/r/a", "[m", "h 3 512", "]", "]"}));
    }

    // A chain deeper than any call stack could take, read and walked whole.
    void deepChain() {
        constexpr int kDepth = 200000;
        const Parsed parsed = parse(chainExport(kDepth), 1 << 20);
        QVERIFY2(parsed.tree, parsed.error.c_str());
        const auto run = walkImport(parsed.tree, ImportTree::kRoot, 1, true);
        QCOMPARE(run->figures().FolderCount, kDepth + 1);
        QCOMPARE(run->figures().FileCount, kDepth);
        QCOMPARE(run->rows().size(), std::size_t{2});
        QCOMPARE(run->figures().TotalBytes, double(kDepth));
    }

    void matchesScan_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("withLink");
        QTest::addColumn<bool>("withSparse");
        QTest::addColumn<QString>("exclude");  // a pattern given to the tool and to the scan alike
        for (const char* tool : {"ncdu", "gdu"}) {
            QTest::addRow("%s", tool) << tool << false << false << "";
            QTest::addRow("%s, a symbolic link", tool) << tool << true << false << "";
            QTest::addRow("%s, a sparse file", tool) << tool << false << true << "";
        }
        QTest::newRow("ncdu, --exclude *.log") << "ncdu" << false << false << "*.log";
        QTest::newRow("ncdu, all of it") << "ncdu" << true << true << "*.log";
    }

    // An export of a tree made by ncdu or gdu gives the rows, counts and sums
    // of a scan of that tree that counts the blocks in use (as the tools'
    // "dsize" does): a sparse file counts what it takes, with the "dsize" the
    // tools leave out when it is 0; a symbolic link, to which they give none,
    // counts its blocks, none; what the tool excluded by a pattern counts as
    // nothing, as in a scan with that pattern. ncdu gives each folder its own
    // blocks too, as the scan counts them; gdu gives folders nothing, so its
    // space on disk is the scan's less the folders' own.
    void matchesScan() {
        QFETCH(QString, tool);
        QFETCH(bool, withLink);
        QFETCH(bool, withSparse);
        QFETCH(QString, exclude);
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            QSKIP(qPrintable(tool + QStringLiteral(" is not installed")));
        FixtureTree tree;
        tree.file("empty", 0);
        tree.file("one", 1);
        tree.files("a/b", 3, 5000);
        tree.file("a/big", 100000);
        tree.folder("c");
        tree.file("sp ace/日本語", 4097);
        tree.file("a/x.log", 700);
        tree.file("old.log/inner/y", 900);
        std::filesystem::create_hard_link(tree.path("one"), tree.path("a/hard"));
        if (withLink)
            tree.symlink("a/link", "../one");
        if (withSparse)
            tree.file("a/sparse", std::uint64_t{1} << 30);
        QStringList arguments{QStringLiteral("-o"), QStringLiteral("-")};
        WalkOptions counting;
        counting.allocationFigure = AllocationFigure::Blocks;
        if (!exclude.isEmpty()) {
            arguments << QStringLiteral("--exclude") << exclude;
            counting.excludedNames.push_back(exclude.toStdString());
        }
        QProcess process;
        process.start(program, arguments << QString::fromStdString(tree.root()));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const Parsed parsed = parse(process.readAllStandardOutput().toStdString(), 1 << 20);
        QVERIFY2(parsed.tree, parsed.error.c_str());

        const bool foldersHaveTheirOwn = tool == QLatin1String("ncdu");
        const auto imported = walkImport(parsed.tree);
        const auto scanned = walkDisk(tree.root(), counting);
        QStringList importedRows = rowsOf(*imported, foldersHaveTheirOwn);
        QStringList scannedRows = rowsOf(*scanned, foldersHaveTheirOwn);
        QCOMPARE(importedRows.size(), scannedRows.size());
        QCOMPARE(importedRows.first(), scannedRows.first());  // the root first, under its path
        importedRows.sort();
        scannedRows.sort();
        QCOMPARE(importedRows, scannedRows);
        QCOMPARE(imported->figures().FolderCount, scanned->figures().FolderCount);
        QCOMPARE(imported->figures().FileCount, scanned->figures().FileCount);
        QCOMPARE(imported->figures().TotalBytes, scanned->figures().TotalBytes);
        QCOMPARE(imported->figures().TotalAlloc,
                 scanned->figures().TotalAlloc - (foldersHaveTheirOwn ? 0.0 : double(foldersOwnBlocks(tree.root()))));
        if (withSparse)
            QVERIFY(imported->figures().TotalAlloc < double(std::uint64_t{1} << 30));
    }

    // The window shows an export as a finished run: its root on the folder
    // line, the file in the status bar, the rows in the export's order; a
    // double-click narrows within the export, and 再実行 shows it again.
    void window() {
        QTemporaryDir dir;
        const std::string file = writeExport(dir, "usage.json", kSmall);
        TquorlForm form;
        FormDriver ui(form);
        FakePrompts prompts;
        form.setPrompts(&prompts);
        form.openImport(file);
        QVERIFY(form.run().showsImport());
        QCOMPARE(ui.folderLine(), QStringLiteral("/nowhere/r"));
        QCOMPARE(form.statusPanelText(0), QStringLiteral("取込元　usage.json"));
        QCOMPARE(ui.infoLine(), informationLine(4, 3, 2103));
        QCOMPARE(ui.diskLine(), diskSizeLine(4608));
        QCOMPARE(form.resultTable().caption(1), std::string("/nowhere/r/z"));
        QCOMPARE(form.resultTable().subItem(0, 2), QStringLiteral("100.00%"));
        verifyIdle(form, StartedFrom::ToolBar);
        if (QTest::currentTestFailed())
            return;

        // After a sort the row still names its folder of the export.
        form.ListView1ColumnClick(0);
        form.ListView1ColumnClick(0);  // A to Z: /nowhere/r/z, row 1 before, is last
        QCOMPARE(form.resultTable().caption(3), std::string("/nowhere/r/z"));
        int rowOfA = -1;
        for (std::size_t i = 0; i < form.resultTable().size(); ++i)
            if (form.resultTable().caption(i) == "/nowhere/r/a")
                rowOfA = static_cast<int>(i);
        QCOMPARE(rowOfA, 1);
        selectRow(form, rowOfA);
        form.ListView1DblClick();
        QCOMPARE(ui.folderLine(), QStringLiteral("/nowhere/r/a"));
        QCOMPARE(form.resultTable().size(), std::size_t{2});
        QCOMPARE(form.resultTable().caption(1), std::string("/nowhere/r/a/m"));
        QCOMPARE(ui.infoLine(), informationLine(2, 1, 3));
        form.btnReRunClick();
        QCOMPARE(ui.folderLine(), QStringLiteral("/nowhere/r/a"));
        QCOMPARE(form.resultTable().size(), std::size_t{2});

        // quorl_result.txt into a folder this machine does not have: the box
        // for a file that cannot be created, and nothing written.
        chooseOutput(form, 1);
        form.btnReRunClick();
        QCOMPARE(prompts.errors, QStringList{cannotCreateText("/nowhere/r/a/quorl_result.txt")});

        // A damaged export: an error box, and the rows shown stay.
        const std::string bad = writeExport(dir, "bad.json", kSmall.substr(0, 30));
        prompts.errors.clear();
        form.openImport(bad);
        QCOMPARE(prompts.errors.size(), 1);
        QVERIFY2(prompts.errors.front().contains(QStringLiteral("bad.json を読み込めません\nline 1")),
                 qPrintable(prompts.errors.front()));
        QCOMPARE(ui.folderLine(), QStringLiteral("/nowhere/r/a"));
        QCOMPARE(form.resultTable().size(), std::size_t{2});

        // Up within the export: its folder above, from memory; at its root, nothing.
        ui.setOutput(false);
        form.chkLogClick();
        prompts.errors.clear();
        form.goUp();
        QCOMPARE(ui.folderLine(), QStringLiteral("/nowhere/r"));
        QCOMPARE(ui.infoLine(), informationLine(4, 3, 2103));
        form.goUp();
        QCOMPARE(ui.folderLine(), QStringLiteral("/nowhere/r"));
        QVERIFY(form.run().showsImport());
        QVERIFY(form.history().folders().empty());
        QVERIFY(prompts.errors.isEmpty());
    }

    // Memory that runs out (`ulimit -v`) ends the command line with a
    // message and status 1, not std::bad_alloc's core dump, and leaves no
    // new file behind, also a named one. The sanitizers' shadow memory does
    // not fit under such a limit.
    void memoryRunningOutOnTheCommandLine() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer does not run under a memory limit");
#endif
        QTemporaryDir dir;
        const QString small = QString::fromStdString(writeExport(dir, "small.json", kSmall));
        const QString wide = QString::fromStdString(writeExport(dir, "wide.json", wideExport(1'000'000)));
        const QString out = dir.filePath(QStringLiteral("out"));
        const auto runLimited = [](const QStringList& arguments) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PELNARO_NAMED_NEW_FILE"), QStringLiteral("1"));
            process.setProcessEnvironment(environment);
            process.start(
                QStringLiteral("bash"),
                QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -c 0; ulimit -v 200000; exec \"$0\" \"$@\""),
                            QStringLiteral(PELNARO_BINARY)} +
                    arguments);
            process.waitForFinished(120000);
            return std::make_pair(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                                  process.readAllStandardError());
        };
        // The limit leaves room enough for a small export.
        auto [status, err] = runLimited({"--report", "--import", small});
        QCOMPARE(status, 0);
        QCOMPARE(err, QByteArray());
        for (const QStringList& arguments :
             {QStringList{"--report", "--import", wide}, QStringList{"--report", "--import", wide, "-o", out}}) {
            std::tie(status, err) = runLimited(arguments);
            QCOMPARE(status, 1);
            QCOMPARE(err, QByteArray("pelnaro: out of memory\n"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     (QStringList{"small.json", "wide.json"}));
        }
    }

    // In the window memory that runs out is an error box, and the window
    // goes on: the run it happens in ends as an aborted one, and the next
    // run has all it needs. The allocation fails where the walk lets the
    // events run, on the disk and in an export alike.
    void memoryRunningOutInTheWindow_data() {
        QTest::addColumn<bool>("fromExport");
        QTest::newRow("a folder on disk") << false;
        QTest::newRow("an export") << true;
    }
    void memoryRunningOutInTheWindow() {
        QFETCH(bool, fromExport);
        QTemporaryDir dir;
        const std::string exported = writeExport(dir, "wide.json", wideExport(300));
        FixtureTree tree;
        for (int i = 0; i < 300; ++i)
            tree.file("d" + std::to_string(i) + "/f", 1000);
        TquorlForm form;
        FormDriver ui(form);
        FakePrompts prompts;
        form.setPrompts(&prompts);
        SteppingClock clock;  // events at every refresh point
        form.scanHost().setClock(clock);
        const auto runOnce = [&] { fromExport ? form.openImport(exported) : form.RunScan(tree.root()); };
        int pumps = 0;
        form.setEventPumpHook([&] {
            if (form.run().running() && ++pumps == 3)
                throw std::bad_alloc();
        });
        runOnce();
        form.setEventPumpHook({});
        QCOMPARE(prompts.errors, QStringList{QStringLiteral("ﾒﾓﾘが足りません.")});
        QVERIFY2(ui.infoLine().endsWith(QStringLiteral("処理中断！！")), qPrintable(ui.infoLine()));
        QCOMPARE(form.statusPanelText(1), QStringLiteral("処理が中断されました"));
        verifyIdle(form);

        prompts.errors.clear();
        runOnce();
        QCOMPARE(prompts.errors, QStringList());
        QCOMPARE(form.run().figures().FolderCount, 301);
        QCOMPARE(form.statusPanelText(1), QString());
    }

    // Stop while an export is walked in the window, on the way down a chain
    // where no folder finishes and no refresh point comes: its events run as
    // they fall overdue, as on the disk, and the abort button, Esc and the
    // exit button each stop it there. No folder begins afterwards, the open
    // ones finish their listing, and the run ends as aborted.
    void stopDuringTheWalk_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("abort button") << "abort button";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("exit button") << "exit button";
    }
    void stopDuringTheWalk() {
        QFETCH(QString, action);
        constexpr int kDepth = 2000;
        QTemporaryDir dir;
        const std::string file = writeExport(dir, "chain.json", chainExport(kDepth));
        TquorlForm form;
        FormDriver ui(form);
        FakePrompts prompts;
        form.setPrompts(&prompts);
        SteppingClock clock;  // each look at the clock costs a pump interval: events fall overdue
        form.scanHost().setClock(clock);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        std::int32_t foldersAtTheStop = -1;
        form.setEventPumpHook([&] {
            if (!form.run().running() || foldersAtTheStop >= 0 || form.run().figures().FolderCount < 100)
                return;
            foldersAtTheStop = form.run().figures().FolderCount;
            if (action == QLatin1String("abort button"))
                ui.clickAbort();
            else if (action == QLatin1String("Esc"))
                ui.pressKeyInList(Qt::Key_Escape);
            else
                ui.clickExit();
        });
        form.openImport(file);
        form.setEventPumpHook({});

        QVERIFY2(foldersAtTheStop > 0 && foldersAtTheStop < kDepth, QByteArray::number(foldersAtTheStop));
        QCOMPARE(form.run().figures().FolderCount, foldersAtTheStop);
        // Every folder below the root holds its file before its subfolder.
        QCOMPARE(ui.infoLine(), shownAbortedLine(foldersAtTheStop, foldersAtTheStop - 1));
        QCOMPARE(form.statusPanelText(1), QStringLiteral("処理が中断されました"));
        QCOMPARE(form.resultTable().size(), static_cast<std::size_t>(foldersAtTheStop));
        for (std::size_t i = 0; i < form.resultTable().size(); ++i)
            QCOMPARE(form.resultTable().subItem(i, 1), QStringLiteral("quorl... OK"));
        QCOMPARE(form.isVisible(), action != QLatin1String("exit button"));
        verifyIdle(form, StartedFrom::ToolBar);
    }

    // An export may name folders that exist here: they were not walked, so
    // quorl_result.txt is never written into one (the box for a file that
    // cannot be created), and このフォルダを開く hands the file manager only
    // what is a folder on this machine, never a file or nothing.
    void exportsFoldersOnThisMachine() {
        FixtureTree tree;
        tree.folder("real/sub");
        tree.file("real/afile", 3);
        const std::string root = tree.path("real");
        QTemporaryDir dir;
        const std::string file = writeExport(
            dir, "here.json",
            exportOf("[{\"name\":\"" + root +
                     json("\"},[{'name':'afile'}],[{'name':'gone'}],[{'name':'sub'},{'name':'f','asize':5}]]")));
        const FakeFileManager fileManager;
        TquorlForm form;
        FakePrompts prompts;
        form.setPrompts(&prompts);
        chooseOutput(form, 1);
        form.openImport(file);
        QVERIFY(form.run().showsImport());
        QCOMPARE(prompts.errors, QStringList{cannotCreateText(root + "/quorl_result.txt")});
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!std::filesystem::exists(root + "/quorl_result.txt"));

        const std::vector<std::string> order = {root, root + "/afile", root + "/gone", root + "/sub"};
        for (std::size_t i = 0; i < order.size(); ++i)
            QCOMPARE(form.resultTable().caption(i), order[i]);
        for (const int row : {1, 2, 3, 0}) {  // a file, nothing, then the two folders
            selectRow(form, row);
            form.popM3Click();
        }
        QTRY_COMPARE(fileManager.opened().size(), 2);
        QStringList opened = fileManager.opened();
        opened.sort();
        QCOMPARE(opened, (QStringList{QString::fromStdString(root), QString::fromStdString(root + "/sub")}));
    }

    // --report --import writes the export's report; a bad export or a file
    // that cannot be read is told on standard error, status 1, and nothing
    // is written; --import takes no FOLDER.
    void commandLine() {
        QTemporaryDir dir;
        const QString good = QString::fromStdString(writeExport(dir, "good.json", kSmall));
        const QString bad = QString::fromStdString(writeExport(dir, "bad.json", kSmall + "x"));
        const QString out = dir.filePath(QStringLiteral("out.tsv"));
        const auto run = [](const QStringList& arguments) {
            QProcess process;
            process.start(QStringLiteral(PELNARO_BINARY), arguments);
            process.waitForFinished(60000);
            return std::make_pair(process.exitCode(),
                                  QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput()));
        };
        auto [status, text] = run({"--report", "--import", good, "--format", "tsv", "--level", "1"});
        QCOMPARE(status, 0);
        // The report's own path order, as for a scan.
        QCOMPARE(text, QStringLiteral("2103\t4608\t100.00\t0\t/nowhere/r\n3\t512\t0.00\t1\t/nowhere/r/a\n"
                                      "2000\t0\t97.38\t1\t/nowhere/r/z\n"));
        std::tie(status, text) = run({"--report", "--import", good});
        QCOMPARE(status, 0);
        QVERIFY(text.contains(QStringLiteral("取込元　good.json\r\n")));
        std::tie(status, text) = run({"--report", "--import", bad, "-o", out});
        QCOMPARE(status, 1);
        QVERIFY2(
            text.startsWith(QStringLiteral("pelnaro: ") + bad + QStringLiteral(": not a valid ncdu export: line 3,")),
            qPrintable(text));
        QVERIFY(!QFile::exists(out));
        std::tie(status, text) = run({"--report", "--import", dir.filePath("missing.json"), "-o", out});
        QCOMPARE(status, 1);
        QVERIFY(text.contains(QStringLiteral("cannot read ")) &&
                text.contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
        QVERIFY(!QFile::exists(out));
        std::tie(status, text) = run({"--import", bad});  // the window: refused before it opens
        QCOMPARE(status, 1);
        QVERIFY(text.contains(QStringLiteral("not a valid ncdu export")));
        // A root taken from wherever the program runs is refused alike.
        const QString relative =
            QString::fromStdString(writeExport(dir, "relative.json", exportOf(json("[{'name':'../victimdir'}]"))));
        for (const QStringList& arguments :
             {QStringList{"--report", "--import", relative, "-o", out}, QStringList{"--import", relative}}) {
            std::tie(status, text) = run(arguments);
            QCOMPARE(status, 1);
            QVERIFY2(text.startsWith(QStringLiteral("pelnaro: ") + relative +
                                     QStringLiteral(": not a valid ncdu export: line 1, column 49 (byte 48): the "
                                                    "root folder's name is not a clean absolute path")),
                     qPrintable(text));
            QVERIFY(!QFile::exists(out));
        }
        std::tie(status, text) = run({"--report", "--import", good, dir.path()});
        QCOMPARE(status, 2);
        // What a scan leaves out or counts otherwise is refused with an export.
        for (const QStringList& scanOnly :
             {QStringList{"-x"}, QStringList{"--exclude", "a"}, QStringList{"--count-links", "once"},
              QStringList{"--disk-usage", "blocks"}}) {
            std::tie(status, text) = run(QStringList{"--report", "--import", good} + scanOnly);
            QCOMPARE(status, 2);
            QVERIFY2(text.contains(QStringLiteral("goes with a FOLDER, not with --import")), qPrintable(text));
        }

        // Written back out as an export, and read again: the same report.
        const QString again = dir.filePath(QStringLiteral("again.json"));
        std::tie(status, text) = run({"--report", "--import", good, "--format", "ncdu", "-o", again});
        QCOMPARE(status, 0);
        std::tie(status, text) = run({"--report", "--import", again, "--format", "tsv", "--level", "1"});
        QCOMPARE(status, 0);
        QCOMPARE(text, QStringLiteral("2103\t4608\t100.00\t0\t/nowhere/r\n3\t512\t0.00\t1\t/nowhere/r/a\n"
                                      "2000\t0\t97.38\t1\t/nowhere/r/z\n"));
    }
};

QTEST_MAIN(TestNcduImport)
#include "TestNcduImport.moc"
