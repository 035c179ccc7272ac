// A tree built to break the walk, scanned through the real window (offscreen)
// and checked against figures from a walk of the test's own: folder names with
// blanks at both ends, control characters, a backslash, a leading "-", 255
// bytes, Japanese and bytes that are not UTF-8; links to the folder they live
// in, to its parent, to a file and to nowhere; a FIFO and a socket; a chain of
// folders longer than the path limit and deeper than the open-file limit the
// suite starts with; a folder of 100,000 files; sparse files far above 4 GiB.
// Then folders that vanish or change kind while the scan lets events run.
//
// The suite runs with an open-file limit of 256 (soft and hard), so the walker
// runs out of descriptors in the chain and has to give them back.

#include <QByteArrayView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocalServer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CurrentFolderGuard.h"
#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "SteppingClock.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
constexpr std::uint64_t TiB = std::uint64_t{1} << 40;
constexpr int kChainDepth = 600;
const std::string kChainName = "abcdefghijkl";  // 12 bytes: 600 levels make 7,800 bytes of path
constexpr int kManyFiles = 100000;
const QString kEntered = QStringLiteral("quorl... ");
const QString kDone = QStringLiteral("quorl... OK");
const std::string kLineEnd = "\r\n";

// The root of every fixture made here; none may remain once the suite ends.
std::vector<std::string> fixtureRoots;

const std::string& remembered(const FixtureTree& tree) {
    fixtureRoots.push_back(tree.root());
    return tree.root();
}

QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// ---- What the tree holds, found without the program ----

struct ExpectedRow {
    std::string path;
    int depth = 0;
    std::uint64_t bytes = 0;  // everything below the folder
    std::size_t parent = 0;   // index of the parent folder's row (the root's is its own)
};

struct Expected {
    std::uint64_t unit = 1;         // allocation unit of the volume
    std::vector<ExpectedRow> rows;  // pre-order; siblings in the order the folder lists them
    int folders = 0;
    int files = 0;
    std::uint64_t bytes = 0;
    std::uint64_t alloc = 0;

    void countFile(std::uint64_t size) {
        ++files;
        alloc += (size + unit - 1) / unit * unit;
    }
};

// The allocation unit of the volume holding `path`, as the system reports it.
std::uint64_t allocationUnitOf(const std::string& path) {
    QProcess stat;
    stat.start(QStringLiteral("stat"), {QStringLiteral("-f"), QStringLiteral("--format=%S"), QStringLiteral("--"),
                                        QString::fromStdString(path)});
    if (!stat.waitForFinished() || stat.exitCode() != 0)
        return 0;
    return stat.readAllStandardOutput().trimmed().toULongLong();
}

// Walks the current folder, whose path is `path`, and everything below it.
// Only a real directory is a folder; anything else is a file with its own
// size: a link the length of its target, a FIFO or a socket none. Each folder
// is listed in full before the walk goes down (no listing stays open), and the
// walk moves one name at a time, so no path longer than a name is ever used.
std::uint64_t walkHere(const std::string& path, int depth, std::size_t parent, Expected& expected) {
    const std::size_t row = expected.rows.size();
    expected.rows.push_back({path, depth, 0, parent});
    ++expected.folders;
    struct Entry {
        std::string name;
        bool folder = false;
        std::uint64_t size = 0;
    };
    std::vector<Entry> entries;
    for (const fs::directory_entry& item : fs::directory_iterator(".")) {
        const fs::file_status status = item.symlink_status();
        Entry entry{item.path().filename().string(), fs::is_directory(status), 0};
        if (fs::is_symlink(status))
            entry.size = fs::read_symlink(item.path()).string().size();
        else if (fs::is_regular_file(status))
            entry.size = fs::file_size(item.path());
        entries.push_back(std::move(entry));
    }
    std::uint64_t bytes = 0;
    for (const Entry& entry : entries) {
        if (!entry.folder) {
            expected.countFile(entry.size);
            bytes += entry.size;
            continue;
        }
        fs::current_path(entry.name);
        bytes += walkHere(path + "/" + entry.name, depth + 1, row, expected);
        fs::current_path("..");
    }
    expected.rows[row].bytes = bytes;
    return bytes;
}

Expected expectedOf(const std::string& root) {
    Expected expected;
    expected.unit = allocationUnitOf(root);
    const CurrentFolderGuard back;
    fs::current_path(root);
    expected.bytes = walkHere(root, 0, 0, expected);
    return expected;
}

// ---- The texts those figures must give ----

// Digits grouped by three with ",".
QString grouped(std::uint64_t value) {
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

// bytes / 2^shift with `decimals` (0 to 2) decimals, halves away from zero.
QString scaledText(std::uint64_t bytes, int shift, int decimals) {
    const std::uint64_t ten = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
    const std::uint64_t half = shift > 0 ? std::uint64_t{1} << (shift - 1) : 0;
    const std::uint64_t units = (bytes * ten + half) >> shift;
    QString text = grouped(units / ten);
    if (decimals > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(units % ten, decimals, 10, QLatin1Char('0'));
    return text;
}

QString byteBreakdown(std::uint64_t bytes) {
    return scaledText(bytes, 0, 0) + QStringLiteral(" バイト ( ") + scaledText(bytes, 10, 0) +
           QStringLiteral(" KB / ") + scaledText(bytes, 20, 2) + QStringLiteral(" MB / ") + scaledText(bytes, 30, 1) +
           QStringLiteral(" GB ) ");
}

QString informationLine(const Expected& expected) {
    return QStringLiteral("　") + grouped(static_cast<std::uint64_t>(expected.folders)) +
           QStringLiteral(" フォルダ   ") + grouped(static_cast<std::uint64_t>(expected.files)) +
           QStringLiteral(" ファイル   ") + byteBreakdown(expected.bytes);
}

QString diskSizeLine(const Expected& expected) {
    return QStringLiteral("　ディスク上のサイズ　") + byteBreakdown(expected.alloc);
}

QString allocationLine(const Expected& expected) {
    return QStringLiteral("アロケーションサイズ　") + QString::number(expected.unit) + QStringLiteral(" バイト");
}

// bytes / 1024 to the nearest whole number, halves to the even neighbour.
std::uint64_t wholeKilobytes(std::uint64_t bytes) {
    const std::uint64_t whole = bytes >> 10;
    const std::uint64_t rest = bytes & 1023;
    return rest > 512 || (rest == 512 && whole % 2 == 1) ? whole + 1 : whole;
}

// Two decimals, halves away from zero. The value times 100 is exact in a long
// double (64-bit mantissa), and so is its fraction.
QString twoDecimals(double value) {
    const long double scaled = static_cast<long double>(value) * 100.0L;
    const long double whole = std::floor(scaled);
    const auto hundredths = static_cast<std::uint64_t>(whole) + (scaled - whole >= 0.5L ? 1 : 0);
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// Sub-items 0 to 2 of a finished row: size, bar, share.
QStringList finishedTexts(const ExpectedRow& row, std::uint64_t totalBytes) {
    const std::uint64_t kilobytes = wholeKilobytes(row.bytes);
    const double share =
        totalBytes != 0 ? static_cast<double>(kilobytes) / (static_cast<double>(totalBytes) / 1024) * 100 : 0.0;
    const auto bar = static_cast<qsizetype>(std::nearbyint(share)) / 2;
    return {grouped(kilobytes) + QStringLiteral(" KB"), QString(bar, QLatin1Char('|')),
            row.depth == 0 ? QStringLiteral("100.00%") : twoDecimals(share) + QLatin1Char('%')};
}

QStringList subItems(const ResultTable& table, std::size_t row) {
    return {table.subItem(row, 0), table.subItem(row, 1), table.subItem(row, 2)};
}

// The length of the valid UTF-8 character at `at`, or 1 for an ASCII byte
// or a byte that starts none.
std::size_t utf8Length(const std::string& path, std::size_t at) {
    const auto lead = static_cast<unsigned char>(path[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > path.size())
        return 1;
    return QByteArrayView(path.data() + at, qsizetype(length)).isValidUtf8() ? length : 1;
}

// Whether a character of several bytes is a C1 control or a line or
// paragraph separator.
bool isLineBreakingCharacter(const std::string& character) {
    const uint code = QString::fromUtf8(character.data(), qsizetype(character.size())).toUcs4().value(0);
    return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

// A row line of the report: a blank, the size text right-justified in 16
// columns (cut at 16), the share right-justified in 8 and a blank, then the
// whole raw path without blanks at either end, its control characters (C0,
// DEL, C1 as characters or stray bytes, U+2028, U+2029) written as visible
// escapes. The size and share texts are ASCII, so their columns are
// bytes.
std::string reportLine(const QStringList& texts, std::string path) {
    std::string size = texts[0].toStdString();
    size.insert(0, size.size() < 16 ? 16 - size.size() : 0, ' ');
    size.resize(16);
    std::string share = texts[2].toStdString();
    share.insert(0, share.size() < 8 ? 8 - share.size() : 0, ' ');
    share += ' ';
    share.resize(9);
    while (!path.empty() && path.back() == ' ')
        path.pop_back();
    while (!path.empty() && path.front() == ' ')
        path.erase(0, 1);
    std::string shown;
    for (std::size_t at = 0; at < path.size();) {
        const auto byte = static_cast<unsigned char>(path[at]);
        const std::size_t length = utf8Length(path, at);
        const bool escaped = length > 1 ? isLineBreakingCharacter(path.substr(at, length))
                                        : byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
        for (std::size_t i = at; i < at + length; ++i) {
            const char c = path[i];
            if (!escaped)
                shown += c;
            else if (c == '\n')
                shown += "\\n";
            else if (c == '\r')
                shown += "\\r";
            else if (c == '\t')
                shown += "\\t";
            else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
                shown += escape;
            }
        }
        at += length;
    }
    return " " + size + share + shown;
}

// A summary line as the report holds it: right-justified in 100 columns, or
// cut to its first 100. The lines hold ASCII and Japanese characters only, the
// latter two columns wide; a wide character across the cut leaves a blank.
std::string inHundredColumns(const QString& line) {
    auto columns = [](QChar c) { return c.unicode() < 0x1100 ? 1 : 2; };
    int width = 0;
    for (QChar c : line)
        width += columns(c);
    if (width <= 100)
        return (QString(100 - width, QLatin1Char(' ')) + line).toStdString();
    QString cut;
    width = 0;
    for (QChar c : line) {
        if (width + columns(c) > 100)
            break;
        cut += c;
        width += columns(c);
    }
    return (cut + QString(100 - width, QLatin1Char(' '))).toStdString();
}

// Every row of the table against the expected rows, in order.
void compareRows(TquorlForm& form, const Expected& expected) {
    const ResultTable& table = form.resultTable();
    QCOMPARE(table.size(), expected.rows.size());
    QCOMPARE(form.tableModel().rowCount(), static_cast<int>(expected.rows.size()));  // all of them reached the list
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        QCOMPARE(bytesOf(table.caption(i)), bytesOf(expected.rows[i].path));
        QCOMPARE(subItems(table, i), finishedTexts(expected.rows[i], expected.bytes));
    }
}

// The texts a complete run leaves around the list.
void compareSummary(TquorlForm& form, const Expected& expected) {
    FormDriver ui(form);
    QCOMPARE(ui.infoLine(), informationLine(expected));
    QCOMPARE(ui.diskLine(), diskSizeLine(expected));
    QCOMPARE(form.statusPanelText(0), allocationLine(expected));
    QCOMPARE(form.statusPanelText(1), QString());
}

// ---- Building the tree ----

// Descriptors of this process open on folders (the listing of
// /proc/self/fd itself among them).
// Open folder descriptors of this process inside `tree`, and of the root
// (where the walker's reserve points). Qt's own threads open and close other
// folders at any time, so counting every folder would race with them.
int openFolderDescriptors(const std::string& tree) {
    int count = 0;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        if (!fs::is_directory(fs::status(fd.path(), gone)))
            continue;
        const std::string target = fs::read_symlink(fd.path(), gone).string();
        count += target == "/" || target.rfind(tree, 0) == 0 ? 1 : 0;
    }
    return count;
}

// The soft limit of open files of this process.
long long openFileLimit() {
    std::ifstream limits("/proc/self/limits");
    std::string line;
    while (std::getline(limits, line))
        if (line.rfind("Max open files", 0) == 0)
            return std::stoll(line.substr(std::string("Max open files").size()));
    return -1;
}

bool makeFifo(const std::string& path) {
    return QProcess::execute(QStringLiteral("mkfifo"), {QStringLiteral("--"), QString::fromStdString(path)}) == 0;
}

void writeBytes(const std::string& path, std::uint64_t size) {
    std::ofstream(fs::path(path), std::ios::binary) << std::string(size, 'x');
}

// A chain of `depth` folders named `name` below `start`, with a file of the
// given size at some of its levels (level 1 is the topmost). Made one name at
// a time, never through a long path.
void chainWithFiles(const std::string& start, int depth, const std::string& name,
                    const std::map<int, std::uint64_t>& filesAtLevel) {
    const CurrentFolderGuard back;
    fs::current_path(start);
    for (int level = 1; level <= depth; ++level) {
        fs::create_directory(name);
        fs::current_path(name);
        if (const auto file = filesAtLevel.find(level); file != filesAtLevel.end())
            writeBytes("f" + std::to_string(level), file->second);
    }
}

// `count` empty files in `folder`.
void emptyFiles(const std::string& folder, int count) {
    const CurrentFolderGuard back;
    fs::current_path(folder);
    for (int i = 0; i < count; ++i)
        std::ofstream(std::to_string(i), std::ios::binary);
}

// Folder names the walk and the report must carry byte for byte.
std::vector<std::string> oddNames() {
    std::string japanese255;
    for (int i = 0; i < 85; ++i)
        japanese255 += "語";  // 3 bytes each
    return {
        " both ends ",  // blanks at both ends: the report trims the trailing one
        "new\nline",    // control characters inside a name stay
        "tab\tname",
        "back\\slash",          // a backslash is an ordinary byte here
        "-leading",             // would pass for an option
        std::string(255, 'L'),  // the longest name a folder can have
        japanese255,            // 255 bytes of wide characters
        "写真と文書",
        "bad\xff\xfe\x80",  // not UTF-8
        "sjis\x83\x5c",     // Shift-JIS, ending in the byte 0x5C
    };
}

// Folders that change while the scan lets events run; see foldersChangedWhileEventsRun.
enum Change { Removed, ReplacedByFile, ReplacedByLink, ReplacedByFifo, InnerRemoved, InnerReplacedByFile };
constexpr int kVictims = 8;
constexpr std::uint64_t kReplacementSize = 7777;
constexpr std::uint64_t kInnerFileSize = 3000;

std::uint64_t victimFileSize(int victim) {
    return 1000 + static_cast<std::uint64_t>(victim);
}

// True while the scanned folder is the only visit still open: its row waits
// for its figures and every other row has them.
bool onlyTheRootIsOpen(const ResultTable& table) {
    if (table.size() == 0 || table.subItem(0, 1) != kEntered)
        return false;
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table.subItem(i, 1) != kDone)
            return false;
    return true;
}

bool hasRow(const ResultTable& table, const std::string& path) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table.caption(i) == path)
            return true;
    return false;
}

}  // namespace

class TestTorture : public QObject {
    Q_OBJECT

    // The torture tree and its one run, made by initTestCase.
    std::unique_ptr<FixtureTree> tree_;
    std::unique_ptr<QLocalServer> socket_;
    Expected expected_;
    FakePrompts prompts_;
    std::unique_ptr<TquorlForm> form_;
    int folderCount_ = -1;
    int fileCount_ = -1;
    int descriptorsBefore_ = -1;
    int descriptorsAfter_ = -1;

private slots:
    void initTestCase() {
        setNumberSeparators({U',', U'.'});
        // The chain must outgrow the open-file limit, as it does under the
        // limit the suite is run with; lower it when started by hand.
        if (openFileLimit() >= kChainDepth / 2)
            QProcess::execute(QStringLiteral("prlimit"),
                              {QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
                               QStringLiteral("--nofile=256:256")});
        QVERIFY2(openFileLimit() > 0 && openFileLimit() < kChainDepth / 2,
                 "the open-file limit is not below the depth of the chain");

        tree_ = std::make_unique<FixtureTree>();
        FixtureTree& tree = *tree_;
        const std::string& root = remembered(tree);

        const std::vector<std::string> names = oddNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            tree.file(names[i] + "/f", 100 + 7 * i);
        tree.file("back\\slash/sub/f", 70);
        tree.file("sjis\x83\x5c/sub/f", 90);

        tree.folder("links");
        tree.symlink("links/self", ".");               // the folder it lives in
        tree.symlink("links/up", "..");                // that folder's parent
        tree.symlink("links/root", root);              // the scanned folder, by its whole path
        tree.symlink("links/file", "../sparse/five");  // a file
        tree.symlink("links/dangling", "no/such/thing");

        // Opened, the FIFO would block the walk for good (nothing writes to
        // it): a run that ends shows it was never opened.
        tree.folder("special");
        QVERIFY(makeFifo(tree.path("special/fifo")));
        socket_ = std::make_unique<QLocalServer>();
        QVERIFY2(socket_->listen(QString::fromStdString(tree.path("special/socket"))),
                 qPrintable(socket_->errorString()));
        QVERIFY(fs::is_fifo(fs::symlink_status(tree.path("special/fifo"))));
        QVERIFY(fs::is_socket(fs::symlink_status(tree.path("special/socket"))));

        // The chain lies among the 100,000 files, so the listing of their
        // folder, too long for one read, is given back and taken up again
        // when descriptors run out below it.
        tree.folder("many/deep");
        emptyFiles(tree.path("many"), kManyFiles);
        chainWithFiles(tree.path("many/deep"), kChainDepth, kChainName,
                       {{1, 1}, {150, 1500}, {299, 2990}, {450, 4500}, {kChainDepth, 6000}});

        tree.file("sparse/four", 4 * GiB + 1);
        tree.file("sparse/five", 5 * GiB);
        tree.file("sparse/vast", 10 * TiB + 3);  // its kilobytes need 17 characters: cut at 16 in the report

        expected_ = expectedOf(root);
        QVERIFY(expected_.unit > 0);
        // The fixture is what it claims to be.
        QCOMPARE(expected_.folders, 1 + 10 + 2 + 2 + 1 + kChainDepth + 1 + 1);
        QCOMPARE(expected_.files, 10 + 2 + 5 + 2 + 5 + kManyFiles + 3);
        const auto longest =
            std::max_element(expected_.rows.begin(), expected_.rows.end(),
                             [](const ExpectedRow& a, const ExpectedRow& b) { return a.path.size() < b.path.size(); });
        QVERIFY(longest->path.size() > 4096 + kChainName.size());

        form_ = std::make_unique<TquorlForm>();
        form_->setPrompts(&prompts_);
        FormDriver ui(*form_);
        ui.setOutput(true);
        ui.chooseOutputMethod(1);  // quorl_result.txt in the scanned folder

        descriptorsBefore_ = openFolderDescriptors(root);
        form_->RunScan(root);
        descriptorsAfter_ = openFolderDescriptors(root);
        folderCount_ = form_->run().figures().FolderCount;
        fileCount_ = form_->run().figures().FileCount;
        QVERIFY(!form_->run().running());
    }

    // One row per folder, in pre-order, each caption the folder's whole raw
    // path however long or odd, with the size, bar and share of everything
    // below it.
    void rowsFollowTheTree() { compareRows(*form_, expected_); }

    // Links, the FIFO and the socket count as files of their own size; every
    // folder of the chain and every one of the 100,000 files counts.
    void summaryLinesAndCounts() {
        QCOMPARE(folderCount_, expected_.folders);
        QCOMPARE(fileCount_, expected_.files);
        QCOMPARE(FormDriver(*form_).folderLine(), QString::fromStdString(tree_->root()));
        compareSummary(*form_, expected_);
        QCOMPARE(prompts_.errors, QStringList{});
        // Nothing connected to the socket.
        QCoreApplication::processEvents();
        QVERIFY(!socket_->hasPendingConnections());
    }

    // The chain needs more descriptors than the limit allows: the walker gave
    // the outer ones back (the counts above show it lost nothing) and holds
    // none once the run is over.
    void descriptorsAreGivenBack() { QCOMPARE(descriptorsAfter_, descriptorsBefore_); }

    // The report in the scanned folder: every row once with its whole raw
    // path, a folder before the folders below it, then the trailer.
    void reportKeepsWholeRawPaths() {
        const std::string target = tree_->path("quorl_result.txt");
        QCOMPARE(prompts_.messages,
                 QStringList{QStringLiteral("結果を保存しました！\n\r") + QString::fromStdString(target)});
        std::ifstream in(fs::path(target), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        QVERIFY(text.size() > kLineEnd.size());
        QCOMPARE(bytesOf(text.substr(text.size() - 2)), bytesOf(kLineEnd));

        std::vector<std::string> lines;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find(kLineEnd, at);
            QVERIFY(end != std::string::npos);
            lines.push_back(text.substr(at, end - at));
            at = end + kLineEnd.size();
        }
        const std::size_t rows = expected_.rows.size();
        QCOMPARE(lines.size(), rows + 6);

        QCOMPARE(bytesOf(lines[rows]), QByteArray(80, '-'));
        QCOMPARE(bytesOf(lines[rows + 1]), bytesOf(tree_->root()));
        QCOMPARE(bytesOf(lines[rows + 2]), bytesOf(inHundredColumns(informationLine(expected_))));
        QCOMPARE(bytesOf(lines[rows + 3]), bytesOf(inHundredColumns(diskSizeLine(expected_))));
        QCOMPARE(bytesOf(lines[rows + 4]), allocationLine(expected_).toUtf8());
        QCOMPARE(bytesOf(lines[rows + 5]), QByteArray("tevlani v1.2"));

        std::vector<std::string> wanted;
        for (const ExpectedRow& row : expected_.rows)
            wanted.push_back(reportLine(finishedTexts(row, expected_.bytes), row.path));
        std::vector<std::string> got(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(rows));
        QCOMPARE(bytesOf(got[0]), bytesOf(wanted[0]));  // the scanned folder first

        std::map<std::string, std::size_t> position;
        for (std::size_t i = 0; i < rows; ++i)
            position[got[i]] = i;
        for (std::size_t i = 0; i < rows; ++i) {
            const auto found = position.find(wanted[i]);
            QVERIFY2(found != position.end(), wanted[i].substr(0, 300).c_str());
            QVERIFY2(found->second >= position[wanted[expected_.rows[i].parent]], wanted[i].substr(0, 300).c_str());
        }
        QCOMPARE(position.size(), rows);  // no line twice, so no line but these
    }

    // Eight folders below the scanned one change while the scan lets events
    // run, once some of them have been walked. A folder entered before the
    // change counts in full. One listed by the scanned folder but gone, or no longer
    // a folder, when the walker comes to it counts as one visited folder with
    // nothing in it: what replaced it (a file, a link, a FIFO) is not counted,
    // nor what it held. One whose subfolder changed counts what it holds when
    // the walker lists it: a removed subfolder not at all, a file in its place
    // as a file. The run completes without a message.
    void foldersChangedWhileEventsRun_data() {
        QTest::addColumn<int>("change");
        // What a victim changed before it was entered holds when the walker
        // lists it: its own file, and the file that replaced its subfolder.
        QTest::addColumn<bool>("keepsFile");
        QTest::addColumn<bool>("holdsReplacement");
        QTest::newRow("removed") << int(Removed) << false << false;
        QTest::newRow("replaced by a file") << int(ReplacedByFile) << false << false;
        QTest::newRow("replaced by a link to the scanned folder") << int(ReplacedByLink) << false << false;
        QTest::newRow("replaced by a FIFO") << int(ReplacedByFifo) << false << false;
        QTest::newRow("its subfolder removed") << int(InnerRemoved) << true << false;
        QTest::newRow("its subfolder replaced by a file") << int(InnerReplacedByFile) << true << true;
    }
    void foldersChangedWhileEventsRun() {
        QFETCH(int, change);
        QFETCH(bool, keepsFile);
        QFETCH(bool, holdsReplacement);

        FixtureTree tree;
        const std::string& root = remembered(tree);
        tree.files("", 1000, 1);  // the whole listing fits one read of the folder
        auto victim = [&](int i) { return "victim" + std::to_string(i); };
        for (int i = 0; i < kVictims; ++i) {
            tree.file(victim(i) + "/f", victimFileSize(i));
            tree.file(victim(i) + "/inner/g", kInnerFileSize);
        }
        std::vector<int> listed;  // victims in the order the scanned folder lists them
        for (const fs::directory_entry& item : fs::directory_iterator(root)) {
            const std::string name = item.path().filename().string();
            if (name.rfind("victim", 0) == 0)
                listed.push_back(std::stoi(name.substr(6)));
        }
        QCOMPARE(static_cast<int>(listed.size()), kVictims);

        // Changes victim i; false if the change could not be made.
        auto apply = [&](int i) {
            const std::string path = tree.path(victim(i));
            const std::string inner = path + "/inner";
            switch (change) {
                case Removed:
                    return fs::remove_all(path) > 0;
                case ReplacedByFile:
                    fs::remove_all(path);
                    writeBytes(path, kReplacementSize);
                    return fs::file_size(path) == kReplacementSize;
                case ReplacedByLink:
                    fs::remove_all(path);
                    fs::create_directory_symlink(root, path);
                    return fs::is_symlink(fs::symlink_status(path));
                case ReplacedByFifo:
                    fs::remove_all(path);
                    return makeFifo(path);
                case InnerRemoved:
                    return fs::remove_all(inner) > 0;
                case InnerReplacedByFile:
                    fs::remove_all(inner);
                    writeBytes(inner, kReplacementSize);
                    return fs::file_size(inner) == kReplacementSize;
            }
            return false;
        };

        FakePrompts prompts;
        TquorlForm form;
        SteppingClock clock;  // events at every refresh point
        form.scanHost().setClock(clock);
        form.setPrompts(&prompts);
        // The change comes at a point of the walk alone: with threads reading
        // ahead, what they read before it is what the walk tells.
        WalkOptions alone;
        alone.threads = 1;
        form.setWalkOptions(alone);
        std::vector<bool> enteredBefore(kVictims, false);
        bool allChanged = true;
        bool changed = false;
        // The change comes at the first event pump with only the scanned
        // folder open and at least one victim done. Every victim finishes two
        // visits; counted from 0, the tenth visit to finish is the fifth
        // victim, so the change comes before the sixth is entered.
        form.setEventPumpHook([&] {
            const ResultTable& table = form.resultTable();
            if (changed || !onlyTheRootIsOpen(table) || table.size() < 2)
                return;
            changed = true;
            for (int i = 0; i < kVictims; ++i) {
                enteredBefore[static_cast<std::size_t>(i)] = hasRow(table, tree.path(victim(i)));
                allChanged = apply(i) && allChanged;
            }
        });
        form.RunScan(root);
        QVERIFY(changed);
        QVERIFY(allChanged);
        QVERIFY(!form.run().running());
        const auto entered = std::count(enteredBefore.begin(), enteredBefore.end(), true);
        QVERIFY(entered >= 1);
        QVERIFY(entered <= 5);

        Expected expected;
        expected.unit = allocationUnitOf(root);
        QVERIFY(expected.unit > 0);
        expected.rows.push_back({root, 0, 0, 0});
        expected.folders = 1;
        for (int i = 0; i < 1000; ++i)
            expected.countFile(1);
        std::uint64_t total = 1000;
        for (int i : listed) {
            const std::size_t row = expected.rows.size();
            expected.rows.push_back({tree.path(victim(i)), 1, 0, 0});
            std::uint64_t bytes = 0;
            if (enteredBefore[static_cast<std::size_t>(i)]) {
                expected.rows.push_back({tree.path(victim(i) + "/inner"), 2, kInnerFileSize, row});
                expected.folders += 2;
                expected.countFile(victimFileSize(i));
                expected.countFile(kInnerFileSize);
                bytes = victimFileSize(i) + kInnerFileSize;
            } else {
                expected.folders += 1;
                if (keepsFile) {
                    expected.countFile(victimFileSize(i));
                    bytes += victimFileSize(i);
                }
                if (holdsReplacement) {
                    expected.countFile(kReplacementSize);
                    bytes += kReplacementSize;
                }
            }
            expected.rows[row].bytes = bytes;
            total += bytes;
        }
        expected.rows[0].bytes = total;
        expected.bytes = total;

        QCOMPARE(form.run().figures().FolderCount, expected.folders);
        QCOMPARE(form.run().figures().FileCount, expected.files);
        compareRows(form, expected);
        if (QTest::currentTestFailed())
            return;
        compareSummary(form, expected);
        QCOMPARE(prompts.messages, QStringList{});
        QCOMPARE(prompts.errors, QStringList{});
        QCOMPARE(prompts.questions, QStringList{});
    }

    // Every tree is gone: names that are not UTF-8, the chain deeper than the
    // path limit, the FIFO and the socket included.
    void cleanupTestCase() {
        form_.reset();
        socket_.reset();
        tree_.reset();
        for (const std::string& root : fixtureRoots) {
            std::error_code error;
            QVERIFY2(!fs::exists(fs::symlink_status(root, error)), root.c_str());
        }
    }
};

QTEST_MAIN(TestTorture)
#include "TestTorture.moc"
