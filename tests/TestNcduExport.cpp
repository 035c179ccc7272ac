// The ncdu export: its exact text as a listener is told of a tree, names
// written as ncdu writes them, and the export of real trees read back by
// ncdu and gdu themselves (skipped where they are not installed), with the
// same entries and totals. The suite runs a second time without root rights,
// where a folder without rights cannot be read.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ByteText.h"
#include "FixtureTree.h"
#include "MountedFileSystem.h"
#include "cli/ReportHost.h"
#include "report/NcduExport.h"
#include "run/ScanRun.h"

namespace fs = std::filesystem;

namespace {

// One entry of an export, its path made from its folders' names.
struct NcduEntry {
    // A child's path is its parent's path, a slash and its own name. The root's path is its name
    // as written, which in these exports is the whole path of the walked folder.
    std::string path;
    std::string rawName;  // the name's literal as written, quotes left out
    bool folder = false;
    // Both sizes stay 0 when the export leaves the field out, as it does for a folder's asize.
    std::uint64_t asize = 0;
    std::uint64_t dsize = 0;
    std::string state;  // "read_error", "excluded:<why>" or empty

    // Order and equality leave rawName out, so entries from two writers match when they mean the
    // same thing, however the names were escaped. The tuple holds references into this entry and
    // must not outlive it.
    auto key() const { return std::tie(path, folder, asize, dsize, state); }
    bool operator<(const NcduEntry& other) const { return key() < other.key(); }
    bool operator==(const NcduEntry& other) const { return key() == other.key(); }
};

// A strict reader of the export's shape: the top array, the metadata block,
// folders as arrays that begin with their info block, files as objects.
// Strings come back as bytes, escapes undone.
class NcduReader {
public:
    explicit NcduReader(std::string_view text) : text_(text) {}

    // Reads the whole text in one pass, each helper moving at_ past what it accepts. Entries are
    // appended as they are met, so after a failure the vector holds those read before it.
    bool read(std::vector<NcduEntry>& entries, std::string& progname) {
        std::uint64_t major = 0;
        std::uint64_t minor = 0;
        std::vector<Field> metadata;
        // The chain stops at the first part that fails, leaving at_ near the trouble for error()
        // to report. The comma after the metadata is required, since the root folder must follow.
        if (!(take('[') && number(major) && take(',') && number(minor) && take(',') && object(metadata) && take(',')))
            return false;
        progname = valueOf(metadata, "progname");
        // The '[' is taken here because directory() expects its opening bracket to be gone
        // already. The empty parent marks the root, whose name then becomes its path unchanged.
        if (major != 1 || minor != 2 || !take('[') || !directory(entries, ""))
            return false;
        if (!take(']'))
            return false;
        // One tree per export: after the top array closes, nothing but blanks may follow.
        blank();
        return at_ == text_.size() || fail("text after the end");
    }
    // Never an empty string, because the byte position is always put in, even after a good read.
    // entriesOf() therefore asks for it only when read() has returned false.
    QString error() const { return QStringLiteral("%1 at byte %2").arg(error_).arg(at_); }

private:
    struct Field {
        std::string key;
        std::string value;  // a string's bytes, or a number's or literal's text
        std::string raw;    // a string's literal
    };

    // A missing key and an empty value both come back as an empty string. Where the difference
    // matters, find() is used instead. With duplicate keys the first one wins in both.
    static std::string valueOf(const std::vector<Field>& fields, std::string_view key) {
        for (const Field& field : fields)
            if (field.key == key)
                return field.value;
        return {};
    }
    static const Field* find(const std::vector<Field>& fields, std::string_view key) {
        for (const Field& field : fields)
            if (field.key == key)
                return &field;
        return nullptr;
    }

    // Returns false so that a caller can write "condition || fail(...)" and hand the result
    // straight on. The reason is set without moving at_.
    bool fail(const char* why) {
        error_ = QString::fromLatin1(why);
        return false;
    }
    // Tabs are not among the blanks, so a tab between two tokens is refused as an unexpected
    // character.
    void blank() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Skips blanks even when the answer is no, but sets no error. That makes it fit for choosing
    // between two shapes, where take() would record a failure.
    bool peek(char wanted) {
        blank();
        return at_ < text_.size() && text_[at_] == wanted;
    }
    bool take(char wanted) {
        if (!peek(wanted))
            return fail("unexpected character");
        ++at_;
        return true;
    }
    // Plain digits without sign, point or exponent. At least one digit is needed: at_ still equal
    // to start means that none was there.
    bool number(std::uint64_t& value) {
        blank();
        const std::size_t start = at_;
        value = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            value = value * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
        return at_ > start || fail("not a number");
    }
    // Gives the string twice from one pass: value with its escapes undone, raw as the exact text
    // between the quotes.
    bool string(std::string& value, std::string& raw) {
        if (!take('"'))
            return false;
        const std::size_t start = at_;
        value.clear();
        while (at_ < text_.size() && text_[at_] != '"') {
            const char c = text_[at_++];
            // The cast matters: where char is signed, a byte such as 0xff would be negative, count
            // as below 0x20 and be refused, although raw bytes that are not UTF-8 are allowed in
            // names.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a raw control character in a string");
            if (c != '\\') {
                value += c;
                continue;
            }
            if (at_ >= text_.size())
                return fail("an escape cut short");
            const char escaped = text_[at_++];
            // Two lists in step: the place of the letter in the first is the place of its byte in
            // the second. For \n, 'n' is found at 5 and meanings[5] is the line feed. A change to
            // one list needs the same change in the other.
            const std::string_view shortOnes = "\"\\/bfnrt";
            const std::string_view meanings = "\"\\/\b\f\n\r\t";
            if (const std::size_t which = shortOnes.find(escaped); which != std::string_view::npos) {
                value += meanings[which];
            } else if (escaped == 'u' && at_ + 4 <= text_.size()) {
                const unsigned code = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
                at_ += 4;
                if (code >= 0x80)
                    return fail("a \\u escape beyond ASCII");  // neither writer makes one
                value += static_cast<char>(code);
            } else {
                return fail("an unknown escape");
            }
        }
        // Taken while at_ still stands on the closing quote, so neither quote is in raw. If the
        // text ran out before a quote came, the take() that follows reports it.
        raw.assign(text_.substr(start, at_ - start));
        return take('"');
    }
    // Takes the text up to the next delimiter without judging it, so 4096 and true are read alike.
    // Turning it into a number or comparing it with a word is left to entry().
    bool scalar(std::string& value) {
        blank();
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view(",}] \n").find(text_[at_]) == std::string_view::npos)
            ++at_;
        value.assign(text_.substr(start, at_ - start));
        return at_ > start || fail("a value missing");
    }
    bool object(std::vector<Field>& fields) {
        // directory() hands in the same vector for each file of a folder. Without the clearing, a
        // file's fields would pile up behind the previous file's, and the first match would return
        // the old name.
        fields.clear();
        if (!take('{'))
            return false;
        // An empty object is settled here because the loop below demands a key at once. For the
        // same reason a comma just before the closing brace is refused.
        if (peek('}'))
            return take('}');
        do {
            Field field;
            std::string rawKey;
            if (!string(field.key, rawKey) || !take(':'))
                return false;
            // A value that begins with a quote is a string and fills raw too. Any other value goes
            // to scalar() and leaves raw empty.
            if (!(peek('"') ? string(field.value, field.raw) : scalar(field.value)))
                return false;
            fields.push_back(field);
        } while (peek(',') && take(','));
        return take('}');
    }
    // Turns the fields of one object into an entry. The name is the one field that must be there;
    // absent sizes become 0 and an absent mark leaves the state empty.
    bool entry(const std::vector<Field>& fields, bool folder, const std::string& parent, NcduEntry& made) {
        const Field* name = find(fields, "name");
        if (!name)
            return fail("an entry without a name");
        made.path = parent.empty() ? name->value : parent + "/" + name->value;
        made.rawName = name->raw;
        made.folder = folder;
        const std::string asize = valueOf(fields, "asize");
        const std::string dsize = valueOf(fields, "dsize");
        // The emptiness check comes first because std::stoull throws on an empty string. It covers
        // the full 64 bits, so 18446744073709551615 is still read exactly.
        made.asize = asize.empty() ? 0 : std::stoull(asize);
        made.dsize = dsize.empty() ? 0 : std::stoull(dsize);
        if (valueOf(fields, "read_error") == "true")
            made.state = "read_error";
        // Looked up with find(), so that an excluded field counts even if its value is empty. It
        // comes second and replaces "read_error" should an entry carry both.
        if (const Field* excluded = find(fields, "excluded"))
            made.state = "excluded:" + excluded->value;
        return true;
    }
    // A folder, its '[' taken.
    bool directory(std::vector<NcduEntry>& entries, const std::string& parent) {
        std::vector<Field> fields;
        NcduEntry self;
        if (!object(fields) || !entry(fields, true, parent, self))
            return false;
        // Taken from the local entry and not from the vector: the calls below append to entries,
        // which may move its elements and leave a reference into it dangling.
        const std::string path = self.path;
        // The folder goes in before its contents, so entries stand in the order of the text,
        // parents ahead of children.
        entries.push_back(self);
        while (peek(',')) {
            take(',');
            if (peek('[')) {
                // The bracket is taken before the recursion, as directory() requires. Nested
                // folders recurse once per level, each call with its own fields and path.
                take('[');
                if (!directory(entries, path))
                    return false;
                continue;
            }
            NcduEntry file;
            if (!object(fields) || !entry(fields, false, path, file))
                return false;
            entries.push_back(file);
        }
        return take(']');
    }

    // A view only: the text must outlive the reader. entriesOf() keeps to this by using the reader
    // within the one call that holds the text.
    std::string_view text_;
    std::size_t at_ = 0;
    QString error_;
};

// What one run of exportTree() leaves behind: the text itself, how it was cut into pieces, and the
// walk's own figures to check the text against.
struct Export {
    std::string text;
    std::vector<std::size_t> pieces;  // the sizes handed to the sink
    RunFigures figures;
    // True only if both the run finished and the exporter saw the end of its tree.
    bool complete = false;
};

// The tree at `folder` walked and exported in this process, as the command
// line does it.
Export exportTree(const std::string& folder, bool oneFileSystem = false) {
    // Declared before the exporter, because the sink keeps a reference to it and fills it piece by
    // piece while the walk runs.
    Export made;
    NcduExport exporter(
        [&](std::string_view piece) {
            made.text.append(piece);
            made.pieces.push_back(piece.size());
            return true;
        },
        NcduHeader{"pelnaro", "test", 1797382890});
    // The order matters: start() names the folder, walk() feeds the exporter as its listener,
    // finish() says whether the run came to its end, and the figures are taken after that.
    ScanRun run;
    ReportHost host(run, false, [] { return false; });
    run.start(folder);
    WalkRequest request;
    request.options.oneFileSystem = oneFileSystem;
    run.walk(host, request, &exporter);
    made.complete = run.finish() && exporter.complete();
    made.figures = run.figures();
    return made;
}

// On success error is left as it was, so an error set earlier by a tool run stays visible to the
// caller's check. On failure the entries read so far are still returned.
std::vector<NcduEntry> entriesOf(const std::string& text, std::string& progname, QString& error) {
    std::vector<NcduEntry> entries;
    NcduReader reader(text);
    if (!reader.read(entries, progname))
        error = reader.error();
    return entries;
}

// Works on its own copy, so the caller's order is kept. Two writers may list a folder in different
// orders; sorting removes that difference but keeps duplicates, so an entry written twice still
// shows.
std::vector<NcduEntry> sorted(std::vector<NcduEntry> entries) {
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string readWhole(const std::string& path) {
    // A file that cannot be opened gives an empty string. NcduReader then refuses it at byte 0, so
    // a tool that wrote nothing does not pass for an empty tree.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeWhole(const std::string& path, const std::string& text) {
    // The stream is a temporary that is flushed and closed at the end of this statement, so a tool
    // started next finds the whole text.
    std::ofstream(path, std::ios::binary) << text;
}

struct Ran {
    bool started = false;
    // Stays -1 when the tool did not start, ran out of time or crashed, so comparing with 0 covers
    // these cases too.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Ran runTool(const QString& program, const QStringList& arguments) {
    Ran ran;
    QProcess process;
    // With the null device as input, a tool that waits for a key gets the end of input instead of
    // holding up the suite.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    ran.started = process.waitForStarted(30000);
    // Thirty seconds to start and two minutes to end. After a timeout the output is not collected,
    // and QProcess kills the program when it is destroyed on return.
    if (!ran.started || !process.waitForFinished(120000))
        return ran;
    ran.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = process.readAllStandardOutput();
    ran.err = process.readAllStandardError();
    return ran;
}

QString q(const std::string& path) {
    // Used for the paths of tree roots and export files, not for the awkward names: their bytes
    // that are not UTF-8 would not survive the way through a QString.
    return QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
}

// ncdu's own reading of our export, written out again by ncdu.
std::string ncduReExport(const std::string& exportFile, QString& error) {
    // Written beside the export, so it goes away with the temporary folder the tests put the
    // export in.
    const std::string out = exportFile + ".ncdu";
    const Ran ran =
        runTool(QStringLiteral("ncdu"), {QStringLiteral("-f"), q(exportFile), QStringLiteral("-o"), q(out)});
    if (ran.status != 0)
        error = QStringLiteral("ncdu -f refused the export (%1): %2").arg(ran.status).arg(QString::fromUtf8(ran.err));
    return readWhole(out);
}

// gdu's total of the export: apparent bytes or disk usage, as a number.
std::uint64_t gduTotal(const std::string& exportFile, bool apparent, QString& error) {
    // Asks for one plain summary line: no interactive screen, no progress display, and raw numbers
    // without unit prefixes, so that the total can be read as an integer.
    QStringList arguments{QStringLiteral("-f"),          q(exportFile),
                          QStringLiteral("-n"),          QStringLiteral("-p"),
                          QStringLiteral("--no-prefix"), QStringLiteral("-s")};
    if (apparent)
        arguments << QStringLiteral("-a");
    const Ran ran = runTool(QStringLiteral("gdu"), arguments);
    if (ran.status != 0) {
        error = QStringLiteral("gdu -f refused the export (%1): %2").arg(ran.status).arg(QString::fromUtf8(ran.err));
        return 0;
    }
    // The line is the number, a blank and the path, so the first field is the total. Trimming
    // comes first because a leading blank would make that field empty, which reads as 0.
    return ran.out.trimmed().split(' ').front().toULongLong();
}

bool installed(const char* tool) {
    // Searches the PATH, as QProcess does for a bare program name.
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

// gdu gives every folder 4096 bytes of its own, in both figures, whatever the
// export says (the export gives folders no size).
constexpr std::uint64_t kGduFolderBytes = 4096;

// The awkward names of the fixture, each a file of its own (and one a folder).
const std::vector<std::string> kAwkwardNames{"q\"uo\\te",
                                             "tab\there",
                                             "line\nfeed",
                                             "ctl\x01\x1b\x7f",
                                             "bad\xff\xfe\x80",
                                             "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",  // 日本語
                                             "nel\xc2\x85",
                                             " blank ends ",
                                             "back\\",
                                             "\x08\x0c\x0d"};

// The figure is a pointer to member, so one loop adds up either size: &NcduEntry::asize for
// apparent bytes, &NcduEntry::dsize for disk usage.
std::uint64_t sumOf(const std::vector<NcduEntry>& entries, std::uint64_t NcduEntry::*figure) {
    std::uint64_t sum = 0;
    for (const NcduEntry& entry : entries)
        sum += entry.*figure;
    return sum;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data fills a table. A failed QVERIFY or QCOMPARE, and a QSKIP too, returns from the slot at
// once, so cleaning up has to come before the checks.
class TestNcduExport : public QObject {
    Q_OBJECT
private slots:
    // Told of a tree entry by entry, as a replay of an imported tree tells
    // it: the exact text, header first, one entry a line, the top array closed
    // with the first folder.
    void textOfAToldTree() {
        std::string text;
        int pieces = 0;
        NcduExport exporter(
            [&](std::string_view piece) {
                text.append(piece);
                ++pieces;
                return true;
            },
            NcduHeader{"pel\"naro", "1.2", 42});
        WalkListener& listener = exporter;
        listener.folderBegins("/r", FolderReading::Read, 0, {});
        listener.file("f", 5, 4096, {});
        listener.folderBegins("sub", FolderReading::Read, 4096, {});  // a folder's own space, as blocks count it
        listener.folderEnds();
        listener.folderBegins("locked", FolderReading::Unreadable, 8192, {});
        listener.folderEnds();
        listener.folderBegins("mnt", FolderReading::OtherFileSystem, 0, {});
        listener.folderEnds();
        listener.folderBegins("proc", FolderReading::KernelFileSystem, 0, {});
        listener.folderEnds();
        // The largest 64-bit value, 2^64 - 1. A writer that went through a double or a signed
        // number would change its digits.
        listener.file("big", 18446744073709551615u, 0, {});
        // Four folders have ended by now, but /r is still open. Completeness hangs on the end of
        // the first folder, not on just any folderEnds().
        QVERIFY(!exporter.complete());
        QCOMPARE(pieces, 0);  // small: held until the tree ends
        listener.folderEnds();
        QVERIFY(exporter.complete());
        QVERIFY(!exporter.failed());
        QCOMPARE(pieces, 1);
        // Zero sizes are treated by kind: /r and mnt, folders with 0 bytes, get no dsize at all,
        // while the file "big" keeps its "dsize":0. Folders never get an asize here. The last two
        // brackets close /r and the top array.
        QCOMPARE(bytes(text), QByteArray("[1,2,{\"progname\":\"pel\\\"naro\",\"progver\":\"1.2\",\"timestamp\":42},\n"
                                         "[{\"name\":\"/r\"},\n"
                                         "{\"name\":\"f\",\"asize\":5,\"dsize\":4096},\n"
                                         "[{\"name\":\"sub\",\"dsize\":4096}],\n"
                                         "[{\"name\":\"locked\",\"dsize\":8192,\"read_error\":true}],\n"
                                         "[{\"name\":\"mnt\",\"excluded\":\"otherfs\"}],\n"
                                         "[{\"name\":\"proc\",\"excluded\":\"kernfs\"}],\n"
                                         "{\"name\":\"big\",\"asize\":18446744073709551615,\"dsize\":0}]]\n"));
        // One tree per export: what comes after its end is not written.
        listener.folderBegins("again", FolderReading::Read, 0, {});
        listener.file("late", 1, 1, {});
        listener.folderEnds();
        QCOMPARE(pieces, 1);
    }

    // A name is written as ncdu writes it: its bytes as they are, bytes that
    // are not UTF-8 and C1 controls too, with the quote, the backslash and
    // the bytes 0x00 to 0x1F and 0x7F escaped.
    void namesAsNcduWritesThem_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QByteArray("abc.txt") << QByteArray("\"abc.txt\"");
        QTest::newRow("quote and backslash") << QByteArray("q\"uo\\te") << QByteArray("\"q\\\"uo\\\\te\"");
        QTest::newRow("short escapes") << QByteArray("\b\f\n\r\t") << QByteArray("\"\\b\\f\\n\\r\\t\"");
        QTest::newRow("other controls, lower-case hex")
            << QByteArray("\x01\x1b\x1f\x7f") << QByteArray("\"\\u0001\\u001b\\u001f\\u007f\"");
        // The length is given because the constructor would otherwise stop at the NUL and hold
        // just "a".
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray("\"a\\u0000b\"");
        QTest::newRow("not UTF-8, raw") << QByteArray("bad\xff\xfe\x80") << QByteArray("\"bad\xff\xfe\x80\"");
        QTest::newRow("C1 control, raw") << QByteArray("nel\xc2\x85") << QByteArray("\"nel\xc2\x85\"");
        QTest::newRow("Japanese, raw") << QByteArray("日本語") << QByteArray("\"日本語\"");
        QTest::newRow("slash in a root path, kept") << QByteArray("/a/b") << QByteArray("\"/a/b\"");
        QTest::newRow("empty") << QByteArray() << QByteArray("\"\"");
    }
    void namesAsNcduWritesThem() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, written);
        std::string out;
        // The expected texts include the surrounding quotes, so the function has to write these
        // itself, even for an empty name.
        appendNcduName(out, bytes(name));
        QCOMPARE(bytes(out), written);
    }

    // The same names in a real tree: each name's literal is the very text
    // ncdu's own export of that tree writes for it.
    void sameNameTextAsNcduOwnExport() {
        if (!installed("ncdu"))
            QSKIP("ncdu is not installed (scripts/install-deps installs it)");
        FixtureTree tree;
        for (const std::string& name : kAwkwardNames)
            tree.file(name, 3);
        // A folder's name goes through the same escaping as a file's, so one awkward folder is put
        // among the files.
        tree.folder("dir \"\\\x01\xff");
        const Export ours = exportTree(tree.root());
        QVERIFY(ours.complete);
        // Beside the tree and not in it, so that ncdu does not find its own output file while
        // scanning.
        const std::string theirsFile = tree.root() + ".own.json";
        const Ran ran = runTool(QStringLiteral("ncdu"), {QStringLiteral("-o"), q(theirsFile), q(tree.root())});
        const std::string theirs = readWhole(theirsFile);
        // Removed before the first check on the run, since a failing check would return and leave
        // the file behind.
        fs::remove(fs::path(theirsFile));
        QCOMPARE(ran.status, 0);
        QString error;
        std::string progname;
        const std::vector<NcduEntry> ourEntries = entriesOf(ours.text, progname, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const std::vector<NcduEntry> theirEntries = entriesOf(theirs, progname, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(progname, std::string("ncdu"));
        std::vector<QByteArray> ourNames;
        std::vector<QByteArray> theirNames;
        for (const NcduEntry& entry : ourEntries)
            ourNames.push_back(bytes(entry.rawName));
        for (const NcduEntry& entry : theirEntries)
            theirNames.push_back(bytes(entry.rawName));
        // The two programs need not list the folder in the same order.
        std::sort(ourNames.begin(), ourNames.end());
        std::sort(theirNames.begin(), theirNames.end());
        // Ten awkward files, the awkward folder and the root make 12 entries.
        QCOMPARE(ourNames.size(), kAwkwardNames.size() + 2);
        QCOMPARE(ourNames, theirNames);
    }

    // Trees exported and read back: our own reading of the text (its shape,
    // one entry per folder and file the walk counted, the walk's totals, the
    // names' bytes), then ncdu's (it takes the export and writes the same
    // entries out again) and gdu's (the same totals, with its own 4096 bytes
    // per folder). The text goes to the sink in pieces of a megabyte.
    void readBack_data() {
        QTest::addColumn<int>("shape");
        QTest::newRow("nested folders, awkward names, sizes") << 0;
        QTest::newRow("one empty folder") << 1;
        QTest::newRow("several pieces: 40000 files") << 2;
    }
    void readBack() {
        QFETCH(int, shape);
        FixtureTree tree;
        // The root is an entry of its own, so for the empty folder this single path is the whole
        // list.
        std::vector<std::string> expected{tree.root()};
        // Creates the file and notes its path in one step. The folders on the way to it are not
        // noted, which is why each shape lists its folders by hand afterwards.
        const auto addFile = [&](const std::string& relative, std::uint64_t size) {
            tree.file(relative, size);
            expected.push_back(tree.path(relative));
        };
        if (shape == 0) {
            for (const std::string& name : kAwkwardNames)
                addFile("names/" + name, name.size());
            addFile("a/b/c/deep", 5000);
            addFile("a/b/five", 5);
            addFile("a/empty file", 0);
            addFile("a/\xe6\x97\xa5\xe6\x9c\xac/sparse", 3u << 20);  // 日本/
            addFile("top", 1);
            tree.folder("a/b/nothing");
            for (const char* folder : {"names", "a", "a/b", "a/b/c", "a/b/nothing", "a/\xe6\x97\xa5\xe6\x9c\xac"})
                expected.push_back(tree.path(folder));
        } else if (shape == 2) {
            // Enough text to pass the one-megabyte mark: 40000 files, three folders and the root
            // give 40004 entries. One half is empty files, the other half files of one byte, so
            // the byte total is 20000.
            tree.files("many", 20000, 0);
            tree.files("more files/inner", 20000, 1);
            for (int i = 0; i < 20000; ++i) {
                expected.push_back(tree.path("many/f" + std::to_string(i)));
                expected.push_back(tree.path("more files/inner/f" + std::to_string(i)));
            }
            for (const char* folder : {"many", "more files", "more files/inner"})
                expected.push_back(tree.path(folder));
        }
        const Export ours = exportTree(tree.root());
        QVERIFY(ours.complete);
        // A piece is handed over once it has reached 1048576 bytes, and the entry that takes it
        // there may overshoot by less than 4096. The last piece is left out, as it holds whatever
        // remained. Writing i + 1 < size also keeps an empty list from wrapping below zero.
        for (std::size_t i = 0; i + 1 < ours.pieces.size(); ++i)
            QVERIFY(ours.pieces[i] >= (1u << 20) && ours.pieces[i] < (1u << 20) + 4096);
        if (shape == 2)
            QVERIFY(ours.pieces.size() >= 2);

        QString error;
        std::string progname;
        const std::vector<NcduEntry> entries = entriesOf(ours.text, progname, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(progname, std::string("pelnaro"));
        // The count alone would miss one entry lost and another written twice; the comparison of
        // sorted paths below catches that, and wrongly escaped names as well.
        QCOMPARE(entries.size(), std::size_t(ours.figures.FolderCount + ours.figures.FileCount));
        std::vector<std::string> paths;
        for (const NcduEntry& entry : entries)
            paths.push_back(entry.path);
        std::sort(paths.begin(), paths.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(paths, expected);
        // The sums come from the numbers in the text, the figures from the walk itself. The cast
        // loses nothing, as these totals are far below 2^53.
        QCOMPARE(double(sumOf(entries, &NcduEntry::asize)), ours.figures.TotalBytes);
        QCOMPARE(double(sumOf(entries, &NcduEntry::dsize)), ours.figures.TotalAlloc);
        const std::uint64_t folders = std::uint64_t(ours.figures.FolderCount);

        QTemporaryDir work;
        const std::string exportFile = work.path().toStdString() + "/export.json";
        writeWhole(exportFile, ours.text);
        if (installed("ncdu")) {
            const std::string again = ncduReExport(exportFile, error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const std::vector<NcduEntry> read = entriesOf(again, progname, error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(progname, std::string("ncdu"));
            // Compares path, kind, both sizes and state. The spelling of the names is not part of
            // it; sameNameTextAsNcduOwnExport() looks at that.
            QVERIFY(sorted(read) == sorted(entries));
        }
        if (installed("gdu")) {
            // The folder bytes are added on our side to match gdu: for the single empty folder the
            // export sums to 0 and gdu is expected to say 4096.
            QCOMPARE(gduTotal(exportFile, true, error), sumOf(entries, &NcduEntry::asize) + folders * kGduFolderBytes);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(gduTotal(exportFile, false, error), sumOf(entries, &NcduEntry::dsize) + folders * kGduFolderBytes);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // Placed last so that our own reading, and the tool that is there, have done their checks
        // before the row is marked as skipped.
        if (!installed("ncdu") || !installed("gdu"))
            QSKIP("ncdu or gdu is not installed: our own reading only (scripts/install-deps installs them)");
    }

    // Folders that are not read: marked so, with nothing in them, and ncdu
    // and gdu take the marks. ncdu 1.18 reads "otherfs" (the format's word)
    // and writes it back as "othfs"; a word it did not know would come back
    // as "pattern".
    void foldersNotRead_data() {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("ncduState");
        QTest::newRow("no rights") << "unreadable"
                                   << "read_error"
                                   << "read_error";
        QTest::newRow("another file system, -x") << "tmpfs"
                                                 << "excluded:otherfs"
                                                 << "excluded:othfs";
        QTest::newRow("kernel file system") << "proc"
                                            << "excluded:kernfs"
                                            << "excluded:kernfs";
    }
    void foldersNotRead() {
        QFETCH(QString, why);
        QFETCH(QString, state);
        QFETCH(QString, ncduState);
        FixtureTree tree;
        tree.file("own", 1000);
        // These 700 bytes are the bait: if the walk or a tool counted them, the entry count or
        // gdu's total below would be off.
        tree.file("special/hidden", 700);
        // Declared after the tree and so destroyed before it, whichever way the slot is left.
        std::unique_ptr<MountedFileSystem> mount;
        if (why == QLatin1String("unreadable")) {
            fs::permissions(fs::path(tree.path("special")), fs::perms::none);
            std::error_code failed;
            // Tries what the walk will have to do. The overload with an error code reports the
            // refusal without throwing; no error means that the rights do not bind this user and
            // the case cannot be tested.
            fs::directory_iterator probe(fs::path(tree.path("special")), failed);
            if (!failed) {
                // Rights are given back before the skip, which leaves the slot at once.
                fs::permissions(fs::path(tree.path("special")), fs::perms::owner_all);
                QSKIP(
                    "a folder without rights can still be listed with root rights; the suite's unprivileged run "
                    "checks it");
            }
        } else {
            // The file system is mounted over the folder and covers the file in it. Its type is
            // the row's own word, tmpfs or proc.
            mount = std::make_unique<MountedFileSystem>(why, tree.path("special"));
            if (!mount->mounted)
                QSKIP(qPrintable(mount->reason));
        }
        // Staying on one file system is asked for in the tmpfs row alone. The proc row runs
        // without it, so there the mark has to come from the kind of file system.
        const Export ours = exportTree(tree.root(), why == QLatin1String("tmpfs"));
        // Rights and mount are both undone before the first check, so a failure does not leave a
        // locked or covered folder for the tree's removal. In the unreadable row the pointer is
        // null and reset() does nothing.
        if (why == QLatin1String("unreadable"))
            fs::permissions(fs::path(tree.path("special")), fs::perms::owner_all);
        mount.reset();
        QVERIFY(ours.complete);

        QString error;
        std::string progname;
        const std::vector<NcduEntry> entries = entriesOf(ours.text, progname, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(entries.size(), std::size_t(3));  // the root, own, special: nothing below special
        const auto special = std::find_if(entries.begin(), entries.end(),
                                          [&](const NcduEntry& entry) { return entry.path == tree.path("special"); });
        QVERIFY(special != entries.end());
        QCOMPARE(QString::fromStdString(special->state), state);

        QTemporaryDir work;
        const std::string exportFile = work.path().toStdString() + "/export.json";
        writeWhole(exportFile, ours.text);
        if (installed("ncdu")) {
            const std::vector<NcduEntry> read = entriesOf(ncduReExport(exportFile, error), progname, error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(read.size(), entries.size());
            // Found by path and not by position, since ncdu may write the entries in another
            // order.
            const auto again = std::find_if(read.begin(), read.end(),
                                            [&](const NcduEntry& entry) { return entry.path == special->path; });
            QVERIFY(again != read.end());
            QCOMPARE(QString::fromStdString(again->state), ncduState);
        }
        if (installed("gdu")) {
            // The file "own" has 1000 bytes, and the root and "special" count 4096 each, which
            // makes 9192. Disk usage is not compared here.
            QCOMPARE(gduTotal(exportFile, true, error), 1000 + 2 * kGduFolderBytes);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }

    // A sink that refuses a piece gets no more: the export has failed and is
    // not complete, whatever the walk tells it afterwards.
    void refusedPieceEndsTheWrites() {
        // Counts how often the sink is called; its answer is a refusal from the first time on.
        int calls = 0;
        NcduExport exporter(
            [&](std::string_view) {
                ++calls;
                return false;
            },
            NcduHeader{"pelnaro", "test", 0});
        exporter.folderBegins("/r", FolderReading::Read, 0, {});
        // Each entry takes a little over 4000 bytes, so the first piece is due after about 260 of
        // the 1000 files. The remaining files and the folder's end would bring further calls if
        // the refusal were forgotten.
        const std::string longName(4000, 'n');
        for (int i = 0; i < 1000; ++i)  // four megabytes: several pieces
            exporter.file(longName, 1, 1, {});
        exporter.folderEnds();
        QCOMPARE(calls, 1);
        QVERIFY(exporter.failed());
        QVERIFY(!exporter.complete());
    }
};

// Starts the tests with a QCoreApplication and no GUI, so no display is needed. The moc output is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestNcduExport)
#include "TestNcduExport.moc"
