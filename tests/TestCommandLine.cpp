// The program's command line, run as users run it: the built program as a
// process, with and without a display. Also `pelnaro FOLDER` inside the
// window (the folder is scanned as if 実行 had chosen it).

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "ByteText.h"
#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "MountedFileSystem.h"
#include "WindowChecks.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "app/UnreachableDisplayGuard.h"
#include "cli/CommandLine.h"
#include "cli/ReportCommand.h"
#include "platform/FolderBrowse.h"
#include "platform/LocaleSeparators.h"
#include "platform/PathClean.h"
#include "platform/SafeFileWrite.h"
#include "platform/testkit/ChildProcess.h"
#include "run/ColumnOrder.h"
#include "run/ScanRun.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t KiB = 1024;

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The environment of a user with no display at all.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

Outcome finish(QProcess& process) {
    if (!process.waitForFinished(300'000))
        qFatal("the program did not end");
    Outcome outcome;
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -process.exitCode() - 1000;
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

Outcome runProgram(const QStringList& arguments, const QString& workingFolder = QString()) {
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(PELNARO_BINARY), arguments);
    return finish(process);
}

// A shell line, with the program as $0 and `arguments` as $1...
Outcome runShell(const QString& line, const QStringList& arguments, const QString& workingFolder = QString()) {
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral("bash"),
                  QStringList{QStringLiteral("-c"), line, QStringLiteral(PELNARO_BINARY)} + arguments);
    return finish(process);
}

QString q(const std::string& path) {
    return QString::fromStdString(path);
}

// A tree with sizes large enough for thousands separators, a Japanese name,
// a blank, and a name that is not UTF-8.
void buildTree(FixtureTree& tree, const std::string& top) {
    tree.file(top + "/own", 3 * KiB + 1);
    tree.file(top + "/sub/big", 5'000 * KiB);
    tree.file(top + "/sub/deep/deeper/x", 70 * KiB);
    tree.file(top + "/日本語 フォルダ/y", 130 * KiB + 7);
    tree.file(top + "/Tmp/z", 1);
    tree.folder(top + "/sub/empty");
    tree.file(top + "/bad\xff\xfe name/w", 12 * KiB);
}

// What the window writes for `folder` with output 0, to `target`.
std::string windowReport(const std::string& folder, const std::string& target, std::optional<int> level) {
    FakePrompts fake;
    fake.saveFileName = q(target);
    TquorlForm form;
    FormDriver ui(form);
    form.setPrompts(&fake);
    chooseOutput(form, 0);
    if (level) {
        ui.setDepthLimit(true);
        form.chkLimitClick();
        ui.setLevel(*level);
    }
    const fs::path saved = fs::current_path();  // the save dialog moves the current folder
    form.RunScan(folder);
    fs::current_path(saved);
    if (fake.errors.size() != 0 || fake.messages.size() != 1)
        qFatal("the window did not write its report");
    return readFile(target);
}

bool interruptHandlerInstalled(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) & 0x2) != 0;  // bit of signal 2, SIGINT
    return false;
}

// The state letter of process `pid`'s main thread ('S': asleep, waiting for something).
char processState(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');  // the name in parentheses may hold anything
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() ? line[nameEnd + 2] : '?';
}

// `text` cut at every `end`; the text after the last one, if any, as a line too.
std::vector<std::string> splitLines(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = text.find(end, at);
        if (next == std::string::npos)
            next = text.size();
        lines.push_back(text.substr(at, next - at));
        at = next + end.size();
    }
    return lines;
}

// A row line of the text report cut into its size text, share text and path.
// Found by the share's "% " rather than by columns: a locale's thousands
// separator may take several bytes (U+202F in French).
struct TextRow {
    std::string size, share, path;
};
TextRow textRow(const std::string& line) {
    const std::size_t percent = line.find("% ");
    const std::size_t blank = line.rfind(' ', percent);
    return {QString::fromStdString(line.substr(1, blank - 1)).trimmed().toStdString(),
            line.substr(blank + 1, percent + 1 - blank - 1), line.substr(percent + 2)};
}

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// True when process `pid` holds a descriptor of a file inside `folder`
// (canonical): the new report file, named or not.
bool writesInto(qint64 pid, const std::string& folder) {
    std::error_code failed;
    for (fs::directory_iterator it(fs::path("/proc/" + std::to_string(pid) + "/fd"), failed), end; !failed && it != end;
         it.increment(failed)) {
        const fs::path target = fs::read_symlink(it->path(), failed);
        if (!failed && target.string().starts_with(folder + "/"))
            return true;
        failed.clear();
    }
    return false;
}

// Holds the running program still (SIGSTOP) the moment `ready` says so;
// false when it ended before.
bool holdWhen(QProcess& process, const std::function<bool()>& ready) {
    const qint64 pid = process.processId();
    while (!process.waitForFinished(0)) {
        if (!platform::pauseProcess(pid))
            return false;
        if (ready())
            return true;
        platform::resumeProcess(pid);
        QThread::usleep(200);
    }
    return false;
}

// The command line the program makes of `arguments` (after its name).
CommandLine parsed(const QStringList& arguments) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toUtf8());
    std::vector<const char*> argv{"pelnaro"};
    for (const QByteArray& argument : bytes)
        argv.push_back(argument.constData());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// An output without the ncdu export's header line, which holds the time the
// export was made: two runs a second apart differ there alone.
QByteArray withoutExportHeader(const QByteArray& out) {
    return out.startsWith("[") ? out.mid(out.indexOf('\n')) : out;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators(platform::userNumberSeparators()); }
    void cleanupTestCase() { deepChain_.reset(); }

    // --report writes byte for byte what the window's output writes for the
    // same tree, with and without the depth limit, to standard output and to
    // a file; the folder is given relative, by bytes that are not UTF-8.
    void reportIsTheWindowsReport_data() {
        QTest::addColumn<int>("level");  // -2: no depth limit
        QTest::addColumn<bool>("toFile");
        QTest::newRow("whole tree, standard output") << -2 << false;
        QTest::newRow("whole tree, file") << -2 << true;
        QTest::newRow("level 1") << 1 << false;
        QTest::newRow("level 2, file") << 2 << true;
        QTest::newRow("level 32, the highest") << 32 << false;
    }
    void reportIsTheWindowsReport() {
        QFETCH(int, level);
        QFETCH(bool, toFile);
        FixtureTree tree;
        const std::string top = "r\xff\xe6\x97\xa5";
        buildTree(tree, top);
        FixtureTree elsewhere;
        const std::string root = fs::canonical(fs::path(tree.root())).string();
        const std::optional<int> limit = level == -2 ? std::nullopt : std::optional<int>(level);
        const std::string expected = windowReport(root + "/" + top, elsewhere.path("window.txt"), limit);
        QVERIFY(expected.find(top) != std::string::npos);
        QVERIFY(expected.starts_with(' '));  // the root row at least

        QStringList arguments{QStringLiteral("--report")};
        if (limit)
            arguments << QStringLiteral("--level=") + QString::number(*limit);
        const std::string target = elsewhere.path("cli.txt");
        if (toFile)
            arguments << QStringLiteral("--output") << q(target);
        // The folder's name is made by the shell: its bytes reach the program as they are.
        const Outcome outcome =
            runShell(QStringLiteral("exec \"$0\" \"$@\" \"$(printf 'r\\377\\346\\227\\245')\""), arguments, q(root));
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.err, QByteArray());  // standard error is no terminal: no progress
        if (toFile) {
            QCOMPARE(outcome.out, QByteArray());
            QCOMPARE(bytes(readFile(target)), bytes(expected));
        } else {
            QCOMPARE(outcome.out, bytes(expected));
        }
    }

    // Exit statuses and messages; none of these needs a display.
    void statusAndMessages_data() {
        QTest::addColumn<QStringList>("arguments");  // "@" stands for the tree's root
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outContains");
        QTest::addColumn<QString>("errContains");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--report"
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "pelnaro 1.2\n"
                                 << "";
        QTest::newRow("unknown option") << QStringList{"--bogus", "@"} << 2 << ""
                                        << "bogus";
        QTest::newRow("report without folder") << QStringList{"--report"} << 2 << ""
                                               << "FOLDER";
        QTest::newRow("level not a number") << QStringList{"--report", "--level", "x", "@"} << 2 << ""
                                            << "x";
        QTest::newRow("level not whole") << QStringList{"--report", "--level", "1.5", "@"} << 2 << ""
                                         << "1.5";
        QTest::newRow("level with an exponent") << QStringList{"--report", "--level", "1e3", "@"} << 2 << ""
                                                << "--level needs a whole number, not \"1e3\"";
        QTest::newRow("level without a value") << QStringList{"--report", "@", "--level"} << 2 << ""
                                               << "level";
        QTest::newRow("level without --report") << QStringList{"--level", "1", "@"} << 2 << ""
                                                << "--report";
        // Levels outside the window's 1 to 32 are refused with the range, never a report without rows.
        for (const char* level :
             {"0", "-1", "-5", "33", "99999999999", "100000000000000000000000", "-100000000000000000000000"})
            QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level)))
                << QStringList{"--report", "--level", level, "@"} << 2 << ""
                << QStringLiteral("--level must be from 1 to 32, not %1").arg(level);
        QTest::newRow("level -5 as one argument") << QStringList{"--report", "--level=-5", "@"} << 2 << ""
                                                  << "from 1 to 32";
        QTest::newRow("unknown format") << QStringList{"--report", "--format", "csv", "@"} << 2 << ""
                                        << "--format is text, tsv, ncdu or files, not \"csv\"";
        QTest::newRow("ncdu export") << QStringList{"--report", "--format", "ncdu", "@"} << 0
                                     << "{\"name\":\"own\",\"asize\":10,\"dsize\":"
                                     << "";
        QTest::newRow("ncdu with a level")
            << QStringList{"--report", "--format", "ncdu", "--level", "2", "@"} << 2 << ""
            << "--level does not go with --format ncdu";
        QTest::newRow("ncdu with an order")
            << QStringList{"--report", "--sort", "size", "--format", "ncdu", "@"} << 2 << ""
            << "--sort does not go with --format ncdu";
        QTest::newRow("unknown sort") << QStringList{"--report", "--sort", "date", "@"} << 2 << ""
                                      << "--sort is path, size or name, not \"date\"";
        // --threads: 1 to 1024, or left out for one per processor; 0 says nothing that leaving it out does not.
        QTest::newRow("threads not a number") << QStringList{"--report", "--threads", "x", "@"} << 2 << ""
                                              << "--threads needs a whole number, not \"x\"";
        QTest::newRow("threads not whole") << QStringList{"--report", "--threads", "1.5", "@"} << 2 << ""
                                           << "--threads needs a whole number, not \"1.5\"";
        QTest::newRow("threads 0") << QStringList{"--report", "--threads", "0", "@"} << 2 << ""
                                   << "--threads must be from 1 to 1024, not 0 (leave --threads out for one per "
                                      "processor)";
        for (const char* threads : {"-1", "1025", "100000000000000000000000"})
            QTest::newRow(qPrintable(QStringLiteral("threads %1").arg(threads)))
                << QStringList{"--report", "--threads", threads, "@"} << 2 << ""
                << QStringLiteral("--threads must be from 1 to 1024, not %1\n").arg(threads);
        QTest::newRow("threads 1") << QStringList{"--report", "--threads", "1", "@"} << 0 << " 100.00% "
                                   << "";
        QTest::newRow("threads in the window, no display") << QStringList{"--threads", "4", "@"} << 1 << ""
                                                           << "no display";
        QTest::newRow("unknown rows figure") << QStringList{"--report", "--rows", "size", "@"} << 2 << ""
                                             << "--rows is bytes or disk, not \"size\"";
        QTest::newRow("rows of disk space") << QStringList{"--report", "--rows", "disk", "@"} << 0 << " 100.00% "
                                            << "";
        QTest::newRow("ncdu with a rows figure")
            << QStringList{"--report", "--format", "ncdu", "--rows", "disk", "@"} << 2 << ""
            << "--rows does not go with --format ncdu";
        QTest::newRow("format without --report") << QStringList{"--format", "tsv", "@"} << 2 << ""
                                                 << "--format goes with --report";
        QTest::newRow("sort without --report") << QStringList{"--sort", "size", "@"} << 2 << ""
                                               << "--sort goes with --report";
        QTest::newRow("help names the new options") << QStringList{"--help"} << 0 << "--one-file-system"
                                                    << "";
        QTest::newRow("unknown language") << QStringList{"--language", "fr", "@"} << 2 << ""
                                          << "--language is ja or en, not \"fr\"";
        QTest::newRow("language without a value") << QStringList{"@", "--language"} << 2 << ""
                                                  << "language";
        QTest::newRow("language in upper case") << QStringList{"--report", "--language", "EN", "@"} << 2 << ""
                                                << "--language is ja or en, not \"EN\"";
        QTest::newRow("help names the language") << QStringList{"--help"} << 0 << "--language <LANG>"
                                                 << "";
        QTest::newRow("two folders") << QStringList{"--report", "@", "@"} << 2 << ""
                                     << "FOLDER";
        QTest::newRow("missing folder") << QStringList{"--report", "@/missing"} << 1 << ""
                                        << "not a folder";
        QTest::newRow("a file, not a folder") << QStringList{"--report", "@/own"} << 1 << ""
                                              << "not a folder";
        // Names and values reach standard error escaped, as in the report.
        QTest::newRow("a terminal sequence in FOLDER") << QStringList{"--report", "@/no\x1b[2J\u0085there"} << 1 << ""
                                                       << "/no\\x1B[2J\\xC2\\x85there: not a folder";
        QTest::newRow("a line feed in FOLDER") << QStringList{"--report", "@/two\nlines"} << 1 << ""
                                               << "/two\\nlines: not a folder";
        QTest::newRow("a terminal sequence in a level") << QStringList{"--report", "--level", "\x1b[2J", "@"} << 2 << ""
                                                        << "\\x1B[2J";
        // --top: the largest files' alone, 1 to 100000.
        QTest::newRow("largest files") << QStringList{"--report", "--format", "files", "--top", "1", "@"} << 0
                                       << "10\t4096\t"
                                       << "";
        QTest::newRow("top without files") << QStringList{"--report", "--top", "5", "@"} << 2 << ""
                                           << "--top goes with --format files";
        QTest::newRow("top with tsv") << QStringList{"--report", "--format", "tsv", "--top", "5", "@"} << 2 << ""
                                      << "--top goes with --format files";
        QTest::newRow("top without --report") << QStringList{"--top", "5", "@"} << 2 << ""
                                              << "--top goes with --report";
        for (const char* top : {"0", "-1", "100001", "99999999999"})
            QTest::addRow("top %s", top) << QStringList{"--report", "--format", "files", "--top", top, "@"} << 2 << ""
                                         << QStringLiteral("--top must be from 1 to 100000, not %1").arg(top);
        QTest::newRow("top not a number")
            << QStringList{"--report", "--format", "files", "--top", "ten", "@"} << 2 << ""
            << "--top needs a whole number, not \"ten\"";
        QTest::newRow("files with a level")
            << QStringList{"--report", "--format", "files", "--level", "2", "@"} << 2 << ""
            << "--level does not go with --format files";
        QTest::newRow("files with an order")
            << QStringList{"--report", "--format", "files", "--sort", "size", "@"} << 2 << ""
            << "--sort does not go with --format files";
        QTest::newRow("window without a display") << QStringList{} << 1 << ""
                                                  << "--report";
        QTest::newRow("window with a folder, no display") << QStringList{"@"} << 1 << ""
                                                          << "--report";
        QTest::newRow("window with a file, no display") << QStringList{"@/own"} << 1 << ""
                                                        << "own: not a folder";
    }
    void statusAndMessages() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, outContains);
        QFETCH(QString, errContains);
        FixtureTree tree;
        tree.file("own", 10);
        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), q(tree.root()));
        const Outcome outcome = runProgram(arguments);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.out.contains(outContains.toUtf8()), outcome.out.constData());
        QVERIFY2(outcome.err.contains(errContains.toUtf8()), outcome.err.constData());
        QVERIFY(!outcome.err.contains('\x1b'));
        if (status == 0)
            QCOMPARE(outcome.err, QByteArray());
        else
            QCOMPARE(outcome.out, QByteArray());
        if (status == 1)
            QCOMPARE(outcome.err.count('\n'), 1);  // one line, with the reason
        if (status == 2)
            QVERIFY(outcome.err.contains("Usage: pelnaro"));
    }

    // Below the open-file limit the window needs, it does not start (the
    // toolkit would end it, or show a window that never paints), and says
    // why; the report without a window still works there.
    void windowRefusedBelowItsDescriptors() {
        FixtureTree tree;
        tree.file("f", 10);
        const QString lowered = QStringLiteral("ulimit -n 20 && QT_QPA_PLATFORM=offscreen exec \"$0\" \"$@\"");
        const Outcome window = runShell(lowered, {q(tree.root())});
        QCOMPARE(window.status, 1);
        QVERIFY2(window.err.contains("too few open files allowed to open the window (ulimit -n 20"),
                 window.err.constData());
        const Outcome report = runShell(lowered, {QStringLiteral("--report"), q(tree.root())});
        QCOMPARE(report.status, 0);
        QVERIFY(report.out.contains("100.00%"));
    }

    // A report that cannot be written ends with status 1 and the reason; a
    // failed file leaves nothing behind.
    void writeFailures_data() {
        QTest::addColumn<QString>("output");  // relative to the tree unless absolute
        QTest::addColumn<QString>("format");
        for (const char* format : {"text", "ncdu"}) {
            QTest::newRow(qPrintable(QStringLiteral("disk full, %1").arg(format))) << "/dev/full" << format;
            QTest::newRow(qPrintable(QStringLiteral("missing folder, %1").arg(format))) << "missing/out.txt" << format;
            QTest::newRow(qPrintable(QStringLiteral("output is a folder, %1").arg(format))) << "t" << format;
        }
    }
    void writeFailures() {
        QFETCH(QString, output);
        QFETCH(QString, format);
        FixtureTree tree;
        for (int i = 0; i < 300; ++i)
            tree.folder("t/" + std::to_string(i) + std::string(200, 'n'));
        const QString target = output.startsWith('/') ? output : q(tree.path(output.toStdString()));
        const Outcome outcome = runProgram({QStringLiteral("--report"), QStringLiteral("--format"), format,
                                            QStringLiteral("--output"), target, q(tree.path("t"))});
        if (output == "missing/out.txt")
            QVERIFY(!fs::exists(fs::path(tree.path("missing"))));
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.out, QByteArray());
        QVERIFY2(outcome.err.count('\n') == 1, outcome.err.constData());
    }

    // Standard output to a pipe its reader closes early (`| head`): the
    // reader's choice, not a failure. The program dies of SIGPIPE as du
    // does, status 141 to the shell, and says nothing.
    void closedPipeEndsQuietly_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("reader");
        for (const char* format : {"text", "tsv", "ncdu"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 | head -2").arg(format))) << format << "head -2 >/dev/null";
            QTest::newRow(qPrintable(QStringLiteral("%1 | true").arg(format))) << format << "true";
        }
    }
    void closedPipeEndsQuietly() {
        QFETCH(QString, format);
        QFETCH(QString, reader);
        FixtureTree tree;
        // Far more than a pipe and a reader's first read hold, so that the
        // reader is gone before the program's last write, whatever the timing.
        for (int i = 0; i < 1000; ++i)
            tree.folder("t/" + std::to_string(i) + std::string(200, 'n'));
        const Outcome outcome = runShell(
            QStringLiteral("\"$0\" --report --format \"$2\" \"$1\" | %1; exit \"${PIPESTATUS[0]}\"").arg(reader),
            {q(tree.path("t")), format});
        QCOMPARE(outcome.status, 128 + 13);
        QCOMPARE(outcome.err, QByteArray());
    }

    // Ctrl+C during the walk: nothing written, status 130. The program is
    // held still the moment its handler shows, and interrupted there. The
    // ncdu export, written while the walk goes, leaves no file either.
    void interruptWritesNothing_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("text") << "text";
        QTest::newRow("ncdu") << "ncdu";
    }
    void interruptWritesNothing() {
        QFETCH(QString, format);
        FixtureTree tree;
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 50; ++j)
                tree.folder("t/" + std::to_string(i) + "/" + std::to_string(j));
        const std::string target = tree.path("report.txt");
        QProcess process;
        process.setProcessEnvironment(withoutDisplay());
        process.start(QStringLiteral(PELNARO_BINARY), {QStringLiteral("--report"), QStringLiteral("--format"), format,
                                                       QStringLiteral("--output"), q(target), q(tree.path("t"))});
        QVERIFY(process.waitForStarted());
        const qint64 pid = process.processId();
        for (;;) {
            QVERIFY(platform::pauseProcess(pid));
            if (interruptHandlerInstalled(pid))
                break;
            QVERIFY(platform::resumeProcess(pid));
            // A short sleep, not a yield: stopped again at once, the program
            // took half a minute to start under the sanitizers.
            QThread::usleep(200);
        }
        QVERIFY(platform::interruptProcess(pid));
        QVERIFY(platform::resumeProcess(pid));
        const Outcome outcome = finish(process);
        QCOMPARE(outcome.status, 130);
        QCOMPARE(outcome.out, QByteArray());
        QCOMPARE(outcome.err, QByteArray());
        QVERIFY(!fs::exists(fs::path(target)));
    }

    // A report written into the tree it reports on tells of the tree as it was
    // without it: the same text as a run to standard output. The ncdu export
    // is written while the walk goes, so a named new file (a file system
    // without unnamed ones) is in the tree then and must not be listed; the
    // user's own file of such a name is. The other formats walk first.
    void outputInsideTheTreeIsLeftOut_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("named");
        for (const char* format : {"text", "tsv", "ncdu"})
            for (const bool named : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 new file").arg(format, named ? "named" : "unnamed")))
                    << format << named;
    }
    void outputInsideTheTreeIsLeftOut() {
        QFETCH(QString, format);
        QFETCH(bool, named);
        FixtureTree tree;
        tree.file("t/a", 5000);
        tree.file("t/sub/b", 3000);
        tree.file("t/.pelnaro-0123456789", 700);
        const std::string target = tree.path("t/sub/report.out");
        const QStringList arguments{QStringLiteral("--report"), QStringLiteral("--format"), format, q(tree.path("t"))};
        const Outcome without = runProgram(arguments);
        QCOMPARE(without.status, 0);

        QProcess process;
        QProcessEnvironment environment = withoutDisplay();
        if (named)
            environment.insert(QStringLiteral("PELNARO_NAMED_NEW_FILE"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PELNARO_BINARY), QStringList{QStringLiteral("--output"), q(target)} + arguments);
        const Outcome outcome = finish(process);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.err, QByteArray());
        std::ifstream written(target, std::ios::binary);
        QByteArray text = QByteArray::fromStdString(
            std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()));
        QByteArray expected = without.out;
        if (format == QStringLiteral("ncdu")) {  // the header's time may differ
            text = text.mid(text.indexOf('\n'));
            expected = expected.mid(expected.indexOf('\n'));
            QVERIFY(text.contains("\"name\":\".pelnaro-0123456789\",\"asize\":700,"));
        }
        QCOMPARE(text, expected);
        QCOMPARE(namesIn(tree.path("t/sub")), (std::vector<std::string>{"b", "report.out"}));
    }

    // A stop signal while an export is awaited on a pipe that is never
    // written nor closed (standard input, or a FIFO named on the command
    // line that no one opens for writing): the program ends quietly with
    // 128 + the signal and leaves no file, also for the ncdu export to FILE.
    void signalWhileAnExportIsAwaited_data() {
        QTest::addColumn<QString>("signal");  // as `kill -s` takes it
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fromFifo");    // else standard input
        QTest::addColumn<bool>("ncduToFile");  // else the text report to standard output
        for (const bool fromFifo : {false, true})
            for (const bool ncduToFile : {false, true})
                for (const auto& [signal, status] : {std::pair{"INT", 130}, std::pair{"TERM", 143}})
                    QTest::newRow(qPrintable(
                        QStringLiteral("SIG%1, %2, %3")
                            .arg(signal, fromFifo ? "FIFO" : "standard input", ncduToFile ? "ncdu to FILE" : "text")))
                        << signal << status << fromFifo << ncduToFile;
    }
    void signalWhileAnExportIsAwaited() {
        QFETCH(QString, signal);
        QFETCH(int, status);
        QFETCH(bool, fromFifo);
        QFETCH(bool, ncduToFile);
        FixtureTree tree;
        const std::string fifo = tree.path("fifo");
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {q(fifo)}), 0);
        QStringList arguments{QStringLiteral("--report"), QStringLiteral("--import"),
                              fromFifo ? q(fifo) : QStringLiteral("-")};
        if (ncduToFile)
            arguments << QStringLiteral("--format") << QStringLiteral("ncdu") << QStringLiteral("-o")
                      << q(tree.path("out.json"));
        QProcess process;  // its standard input: a pipe of ours, never written nor closed
        process.setProcessEnvironment(withoutDisplay());
        process.start(QStringLiteral(PELNARO_BINARY), arguments);
        QVERIFY(process.waitForStarted());
        const qint64 pid = process.processId();
        // Asleep with the handler in place: waiting for the export.
        while (!(interruptHandlerInstalled(pid) && processState(pid) == 'S') && !process.waitForFinished(0))
            QThread::usleep(200);
        QCOMPARE(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-s"), signal, QString::number(pid)}), 0);
        const Outcome outcome = finish(process);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.out, QByteArray());
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(namesIn(tree.root()), std::vector<std::string>{"fifo"});
    }

    // A stop signal while the report is being written (a chain deep enough
    // for a write of hundreds of megabytes): the new file is gone, the old
    // report stays whole, nothing else is left in its folder, and the status
    // is 128 + the signal. With an unnamed new file not even SIGKILL leaves a
    // file behind. To standard output the stop comes between pieces too.
    void signalDuringTheWrite_data() {
        QTest::addColumn<QString>("signal");  // as `kill -s` takes it
        QTest::addColumn<int>("status");      // -1: killed
        QTest::addColumn<bool>("named");      // the named new file, as where unnamed ones are refused
        QTest::addColumn<bool>("toFile");
        const std::pair<const char*, int> stopSignals[] = {{"INT", 130}, {"HUP", 129}, {"TERM", 143}, {"QUIT", 131}};
        for (const bool named : {false, true})
            for (const auto& [signal, status] : stopSignals)
                QTest::newRow(qPrintable(QStringLiteral("SIG%1, %2 new file").arg(signal, named ? "named" : "unnamed")))
                    << signal << status << named << true;
        QTest::newRow("SIGKILL, unnamed new file") << "KILL" << -1 << false << true;
        QTest::newRow("SIGTERM, standard output") << "TERM" << 143 << false << false;
        QTest::newRow("SIGHUP, standard output") << "HUP" << 129 << false << false;
    }
    void signalDuringTheWrite() {
        QFETCH(QString, signal);
        QFETCH(int, status);
        QFETCH(bool, named);
        QFETCH(bool, toFile);
        // One chain for all rows: removing a chain this deep takes seconds.
        if (!deepChain_) {
            deepChain_ = std::make_unique<FixtureTree>();
            deepChain_->chain("t", 1200, std::string(250, 'd'));  // a report of about 180 MB
        }
        const FixtureTree& tree = *deepChain_;
        FixtureTree elsewhere;
        const std::string folder = fs::canonical(fs::path(elsewhere.root())).string();
        const std::string target = folder + "/report.txt";
        const std::string old = "the report the user keeps\r\n";
        { std::ofstream(target, std::ios::binary) << old; }
        const std::vector<std::string> before = namesIn(folder);

        QProcess process;
        QProcessEnvironment environment = withoutDisplay();
        if (named)
            environment.insert(QStringLiteral("PELNARO_NAMED_NEW_FILE"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        if (toFile) {
            process.start(QStringLiteral(PELNARO_BINARY),
                          {QStringLiteral("--report"), QStringLiteral("--output"), q(target), q(tree.path("t"))});
        } else {
            process.setStandardOutputFile(q(folder + "/out.txt"));
            process.start(QStringLiteral(PELNARO_BINARY), {QStringLiteral("--report"), q(tree.path("t"))});
        }
        QVERIFY(process.waitForStarted());
        const qint64 pid = process.processId();
        const bool held = holdWhen(process, [&] {
            std::error_code failed;
            return toFile ? writesInto(pid, folder) : fs::file_size(fs::path(folder + "/out.txt"), failed) > 0;
        });
        QVERIFY2(held, "the program ended before it was caught writing");
        QCOMPARE(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-s"), signal, QString::number(pid)}), 0);
        QVERIFY(platform::resumeProcess(pid) || status == -1);
        const Outcome outcome = finish(process);
        if (status == -1)
            QVERIFY(outcome.status < 0);
        else
            QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.err, QByteArray());
        std::ifstream kept(target, std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), old);
        std::vector<std::string> expected = before;
        if (!toFile) {
            expected.push_back("out.txt");
            std::sort(expected.begin(), expected.end());
            QVERIFY(fs::file_size(fs::path(folder + "/out.txt")) < 180'000'000);  // stopped part way
        }
        QCOMPARE(namesIn(folder), expected);
    }

    // Beyond the file size limit (`ulimit -f`) the write fails with its
    // reason and status 1, never killed by the limit's signal; a report file
    // leaves the old one whole and nothing beside it.
    void fileSizeLimit_data() {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("standard output") << false;
        QTest::newRow("--output") << true;
    }
    void fileSizeLimit() {
        QFETCH(bool, toFile);
        FixtureTree tree;
        for (int i = 0; i < 100; ++i)  // a report of about 25 KB
            tree.folder("t/" + std::to_string(i) + std::string(200, 'n'));
        FixtureTree elsewhere;
        const std::string target = elsewhere.path("report.txt");
        const std::string old = "an earlier report\r\n";
        { std::ofstream(target, std::ios::binary) << old; }
        const std::vector<std::string> before = namesIn(elsewhere.root());
        const Outcome outcome =
            toFile ? runShell(QStringLiteral("ulimit -f 8; exec \"$0\" --report --output \"$2\" \"$1\""),
                              {q(tree.path("t")), q(target)})
                   : runShell(QStringLiteral("ulimit -f 8; exec \"$0\" --report \"$1\" > \"$2\""),
                              {q(tree.path("t")), q(elsewhere.path("out.txt"))});
        QCOMPARE(outcome.status, 1);
        const QByteArray reason = QByteArray::fromStdString(std::make_error_code(std::errc::file_too_large).message());
        QVERIFY2(outcome.err.count('\n') == 1 && outcome.err.endsWith(": " + reason + "\n"), outcome.err.constData());
        if (toFile) {
            QVERIFY2(outcome.err.startsWith("pelnaro: cannot write " + bytes(target)), outcome.err.constData());
            std::ifstream kept(target, std::ios::binary);
            QCOMPARE(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), old);
            QCOMPARE(namesIn(elsewhere.root()), before);
        } else {
            QVERIFY2(outcome.err.startsWith("pelnaro: cannot write the report to standard output"),
                     outcome.err.constData());
            QCOMPARE(fs::file_size(fs::path(elsewhere.path("out.txt"))), std::uintmax_t{8 * KiB});
        }
    }

    // A target that cannot be created: the message names the real reason,
    // never a leftover one, and nothing is made.
    void refusalsNameTheReason_data() {
        QTest::addColumn<QString>("output");  // relative to the tree unless absolute
        QTest::addColumn<QByteArray>("reason");
        const auto system = [](std::errc error) {
            return QByteArray::fromStdString(std::make_error_code(error).message());
        };
        QTest::newRow("FIFO") << "fifo" << QByteArray("not a regular file");
        QTest::newRow("folder") << "folder" << system(std::errc::is_a_directory);
        QTest::newRow("/dev/null") << "/dev/null" << QByteArray("not a regular file");
        QTest::newRow("link to /dev/null") << "null-link" << QByteArray("not a regular file");
        QTest::newRow("link loop") << "loop1" << system(std::errc::too_many_symbolic_link_levels);
        QTest::newRow("missing folder") << "missing/out.txt" << system(std::errc::no_such_file_or_directory);
        QTest::newRow("path through a file") << "file/out.txt" << system(std::errc::not_a_directory);
        // procfs answers a new name with ENOENT, as if the folder were missing.
        QTest::newRow("a folder of /proc")
            << "/proc/pelnaro-report.txt"
            << QByteArray(platform::kNoNewFiles) + " (" + system(std::errc::operation_not_supported) + ")";
    }
    void refusalsNameTheReason() {
        QFETCH(QString, output);
        QFETCH(QByteArray, reason);
        if (output.startsWith(QLatin1String("/proc/")) && !fs::exists("/proc/self/status"))
            QSKIP("no proc file system at /proc");
        FixtureTree tree;
        tree.folder("t");
        tree.folder("folder");
        tree.file("file", 1);
        tree.symlink("null-link", "/dev/null");
        tree.symlink("loop1", "loop2");
        tree.symlink("loop2", "loop1");
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {q(tree.path("fifo"))}), 0);
        const std::vector<std::string> before = namesIn(tree.root());
        const QString target = output.startsWith('/') ? output : q(tree.path(output.toStdString()));
        const Outcome outcome =
            runProgram({QStringLiteral("--report"), QStringLiteral("--output"), target, q(tree.path("t"))});
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.out, QByteArray());
        QCOMPARE(outcome.err, "pelnaro: cannot create " + target.toUtf8() + ": " + reason + "\n");
        QCOMPARE(namesIn(tree.root()), before);
    }

    // The window given a FOLDER that is none is refused at once, display or
    // not: the message, status 1, and no window (the program ends by itself).
    void windowRefusesWhatIsNoFolder_data() {
        QTest::addColumn<QString>("given");  // relative to the tree
        QTest::addColumn<bool>("display");
        QTest::newRow("a file") << "own" << true;
        QTest::newRow("a missing folder") << "missing" << true;
        QTest::newRow("a link to a file") << "link" << true;
        QTest::newRow("a file, no display") << "own" << false;
    }
    void windowRefusesWhatIsNoFolder() {
        QFETCH(QString, given);
        QFETCH(bool, display);
        FixtureTree tree;
        tree.file("own", 10);
        tree.symlink("link", "own");
        QProcess process;
        QProcessEnvironment environment = withoutDisplay();
        if (display)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PELNARO_BINARY), {q(tree.path(given.toStdString()))});
        const Outcome outcome = finish(process);
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.out, QByteArray());
        QCOMPARE(outcome.err, "pelnaro: " + q(tree.path(given.toStdString())).toUtf8() + ": not a folder\n");
    }

    // A display named but out of reach (a stale DISPLAY over SSH or in tmux,
    // a platform that does not load): the no-display message with Qt's reason
    // and status 1, never an abort with a core dump.
    void unreachableDisplayEndsWithTheMessage_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("DISPLAY=:999, a folder") << "DISPLAY"
                                                << ":999" << true << "could not connect to display :999";
        QTest::newRow("DISPLAY=:999, no folder") << "DISPLAY"
                                                 << ":999" << false << "could not connect to display :999";
        QTest::newRow("a platform that is none") << "QT_QPA_PLATFORM"
                                                 << "nowhere" << true << "\"nowhere\"";
    }
    void unreachableDisplayEndsWithTheMessage() {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, withFolder);
        QFETCH(QString, reason);
        FixtureTree tree;
        tree.folder("t");
        const std::vector<std::string> before = namesIn(tree.root());
        QProcessEnvironment environment = withoutDisplay();
        environment.insert(variable, value);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(q(tree.root()));  // where a core dump would land
        process.start(QStringLiteral(PELNARO_BINARY), withFolder ? QStringList{q(tree.path("t"))} : QStringList{});
        const Outcome outcome = finish(process);
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.out, QByteArray());
        QVERIFY2(outcome.err.startsWith("pelnaro: no display to open the window on (") &&
                     outcome.err.endsWith("); use --report FOLDER to write the report without a window\n") &&
                     outcome.err.count('\n') == 1 && outcome.err.contains(reason.toUtf8()),
                 outcome.err.constData());
        QCOMPARE(namesIn(tree.root()), before);
    }

    // The reason picked from Qt's messages before its fatal one.
    void unreachableDisplayReasonIsQtsOwn_data() {
        QTest::addColumn<QStringList>("platformMessages");
        QTest::addColumn<QString>("fatal");
        QTest::addColumn<QString>("expected");
        const QString fatal = QStringLiteral(
            "This application failed to start because no Qt platform plugin could be initialized.\n\nAvailable ...");
        QTest::newRow("a named display")
            << QStringList{"could not connect to display :9",
                           "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."}
            << fatal << "could not connect to display :9";
        QTest::newRow("no display named: the first message")
            << QStringList{"Could not find the Qt platform plugin \"wayland\" in \"\"", "could not connect to display "}
            << fatal << "Could not find the Qt platform plugin \"wayland\" in \"\"";
        QTest::newRow("no platform message: the fatal one's first line")
            << QStringList{} << fatal
            << "This application failed to start because no Qt platform plugin could be initialized";
    }
    void unreachableDisplayReasonIsQtsOwn() {
        QFETCH(QStringList, platformMessages);
        QFETCH(QString, fatal);
        QFETCH(QString, expected);
        QCOMPARE(unreachableDisplayReason(platformMessages, fatal), expected);
    }

    // A stream the program was started without: standard output closed makes
    // a report or the usage to it fail with the reason before anything is
    // written (no file opened meanwhile takes its number); standard input and
    // error closed change nothing.
    void closedStandardStreams_data() {
        QTest::addColumn<QString>("line");  // $1: the tree's folder t
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("err");
        const QByteArray badDescriptor =
            QByteArray::fromStdString(std::make_error_code(std::errc::bad_file_descriptor).message());
        QTest::newRow("report, output closed")
            << "\"$0\" --report \"$1\" >&-" << 1
            << "pelnaro: cannot write the report to standard output: " + badDescriptor + "\n";
        QTest::newRow("tsv report, output closed")
            << "\"$0\" --report --format tsv \"$1\" >&-" << 1
            << "pelnaro: cannot write the report to standard output: " + badDescriptor + "\n";
        QTest::newRow("help, output closed")
            << "\"$0\" --help >&-" << 1 << "pelnaro: cannot write to standard output: " + badDescriptor + "\n";
        QTest::newRow("report to a file, output closed")
            << "\"$0\" --report --output \"$1/../out.txt\" \"$1\" >&- && cat \"$1/../out.txt\"" << 0 << QByteArray();
        QTest::newRow("input and error closed") << "\"$0\" --report \"$1\" <&- 2>&-" << 0 << QByteArray();
    }
    void closedStandardStreams() {
        QFETCH(QString, line);
        QFETCH(int, status);
        QFETCH(QByteArray, err);
        FixtureTree tree;
        buildTree(tree, "t");
        const Outcome expected = runProgram({QStringLiteral("--report"), q(tree.path("t"))});
        QCOMPARE(expected.status, 0);
        const bool toFile = line.contains(QLatin1String("out.txt"));
        const std::vector<std::string> before = namesIn(tree.path("t"));
        const Outcome outcome = runShell(line, {q(tree.path("t"))}, q(tree.path("t")));
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.out, status == 0 ? expected.out : QByteArray());
        QCOMPARE(namesIn(tree.path("t")), before);
        QCOMPARE(fs::exists(fs::path(tree.path("out.txt"))), toFile);
    }

    // ---- the report for scripts and its orders ----------------------------------

    // --format tsv: the text report's rows and figures, exact: bytes and
    // allocation bytes as whole numbers (the text report's kilobytes are
    // these rounded), the share with a point, the depth, the path escaped as
    // in the text report; line feeds only, no summary. Names with a tab and a
    // line feed stay one field and one line.
    // The report is a file format: the same bytes whatever the window's
    // language, asked for or kept, in every format; and the report keeps no
    // language of its own for the window.
    void reportIsTheSameInEveryLanguage() {
        FixtureTree tree;
        buildTree(tree, "t");
        QTemporaryDir settings;
        QVERIFY(settings.isValid());
        for (const char* format : {"text", "tsv", "ncdu"}) {
            const QStringList report{QStringLiteral("--report"), QStringLiteral("--format"), QLatin1String(format),
                                     q(tree.path("t"))};
            const Outcome plain = runProgram(report);
            QCOMPARE(plain.status, 0);
            for (const char* language : {"en", "ja"}) {
                QProcess process;
                QProcessEnvironment environment = withoutDisplay();
                environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
                process.setProcessEnvironment(environment);
                process.start(QStringLiteral(PELNARO_BINARY),
                              QStringList{QStringLiteral("--language"), QLatin1String(language)} + report);
                const Outcome outcome = finish(process);
                QCOMPARE(outcome.status, 0);
                QVERIFY2(withoutExportHeader(outcome.out) == withoutExportHeader(plain.out),
                         qPrintable(QStringLiteral("%1 in %2").arg(format, language)));
            }
        }
        QVERIFY(QDir(settings.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    void tsvHasTheTextReportsFigures() {
        FixtureTree tree;
        const std::uint64_t sizes[] = {3 * KiB + 1, 5'000 * KiB + 5, 70 * KiB + 3, 130 * KiB + 7, 12 * KiB, 1};
        tree.file("t/own", sizes[0]);
        tree.file("t/sub/big", sizes[1]);
        tree.file("t/a\tb/f", sizes[2]);
        tree.file("t/new\nline/deep/g", sizes[3]);
        tree.file("t/日本語/y", sizes[4]);
        tree.file("t/sub/deeper/x", sizes[5]);
        tree.folder("t/sub/empty");
        const QString folder = q(tree.path("t"));
        const Outcome text = runProgram({QStringLiteral("--report"), folder});
        const Outcome tsv =
            runProgram({QStringLiteral("--report"), QStringLiteral("--format"), QStringLiteral("tsv"), folder});
        QCOMPARE(text.status, 0);
        QCOMPARE(tsv.status, 0);
        QCOMPARE(tsv.err, QByteArray());

        const std::vector<std::string> textLines = splitLines(text.out.toStdString(), "\r\n");
        const std::size_t rows =
            std::size_t(std::find(textLines.begin(), textLines.end(), std::string(80, '-')) - textLines.begin());
        QCOMPARE(rows, std::size_t{8});
        QVERIFY(!tsv.out.contains('\r'));
        QVERIFY(tsv.out.endsWith('\n'));
        const std::vector<std::string> tsvLines = splitLines(tsv.out.toStdString(), "\n");
        QCOMPARE(tsvLines.size(), rows);  // no summary, no header

        const std::string allocationLine = textLines[rows + 4];
        QString unitDigits;
        DigitsOnly(QString::fromStdString(allocationLine), unitDigits);
        const std::uint64_t unit = unitDigits.toULongLong();
        QVERIFY2(unit > 0, allocationLine.c_str());
        std::uint64_t totalBytes = 0, totalAlloc = 0;
        for (std::uint64_t size : sizes) {
            totalBytes += size;
            totalAlloc += (size + unit - 1) / unit * unit;
        }

        const std::string root = tree.path("t");
        for (std::size_t i = 0; i < rows; ++i) {
            const QStringList fields = QString::fromStdString(tsvLines[i]).split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 5);
            const TextRow line = textRow(textLines[i]);
            const std::string& path = line.path;
            QCOMPARE(fields[4].toStdString(), path);
            // The text report's size is the exact bytes in whole kilobytes.
            bool whole = false;
            const double rowBytes = fields[0].toDouble(&whole);
            QVERIFY(whole);
            QCOMPARE(QString::fromStdString(line.size),
                     formatNumber(roundToWhole(rowBytes / 1024), 0) + QStringLiteral(" KB"));
            // The share is the text report's, with a point.
            QString share = QString::fromStdString(line.share);
            share.chop(1);  // "%"
            share[share.size() - 3] = QLatin1Char('.');
            QCOMPARE(fields[2], share);
            QCOMPARE(fields[3].toInt(), int(std::count(path.begin() + std::ptrdiff_t(root.size()), path.end(), '/')));
        }
        // The root row: every byte below it, and its allocation, exact.
        QCOMPARE(tsvLines[0], std::to_string(totalBytes) + "\t" + std::to_string(totalAlloc) + "\t100.00\t0\t" + root);
        // The names with a tab and a line feed, escaped.
        QVERIFY(tsv.out.contains(bytes("\t" + root + "/a\\tb\n")));
        QVERIFY(tsv.out.contains(bytes("\t" + root + "/new\\nline/deep\n")));
        QVERIFY(tsv.out.contains(bytes(std::to_string(sizes[2]) + "\t")));
    }

    // Names with C1 controls (raw, as a stray byte, and as UTF-8), a line
    // separator and ESC: escaped byte by byte in both formats, each its own
    // row; a Japanese name whose bytes include 0x81 stays as it is.
    void bothFormatsEscapeTerminalControls_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("text") << QStringLiteral("text") << QByteArray("\r\n");
        QTest::newRow("tsv") << QStringLiteral("tsv") << QByteArray("\n");
    }
    void bothFormatsEscapeTerminalControls() {
        QFETCH(QString, format);
        QFETCH(QByteArray, lineEnd);
        FixtureTree tree;
        const std::pair<std::string, std::string> names[] = {
            {"csi\x9B"
             "2J",
             "csi\\x9B2J"},
            {"nel\xC2\x85x", "nel\\xC2\\x85x"},
            {"ls\xE2\x80\xA8"
             "ps\xE2\x80\xA9",
             "ls\\xE2\\x80\\xA8ps\\xE2\\x80\\xA9"},
            {"esc\x1B[0m", "esc\\x1B[0m"},
            {"\xE3\x81\x82\xE3\x81\x81", "\xE3\x81\x82\xE3\x81\x81"},  // あぁ
        };
        for (const auto& name : names)
            tree.file("t/" + name.first + "/f", 10);
        const Outcome outcome =
            runProgram({QStringLiteral("--report"), QStringLiteral("--format"), format, q(tree.path("t"))});
        QCOMPARE(outcome.status, 0);
        for (const auto& name : names)
            QVERIFY2(outcome.out.contains(bytes(tree.path("t") + "/" + name.second) + lineEnd), name.second.c_str());
        for (const char* raw : {"\x9B"
                                "2J",
                                "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9", "\x1B"})
            QVERIFY(!outcome.out.contains(raw));
        const char rowEnd = format == QLatin1String("tsv") ? '\n' : '\r';
        QCOMPARE(outcome.out.count(rowEnd) - (format == QLatin1String("tsv") ? 0 : 6), qsizetype(std::size(names)) + 1);
    }

    // The tsv's bytes are exact past 2^53 and past 2^64, where a double would
    // round them: sparse files on a tmpfs (other file systems refuse such sizes).
    void tsvSumsAreExact() {
        FixtureTree tree;
        tree.folder("t");
        const std::string mountPoint = tree.path("t");
        const MountedFileSystem mounted(QStringLiteral("tmpfs"), mountPoint);
        if (!mounted.mounted)
            QSKIP(qPrintable(mounted.reason));
        constexpr std::uint64_t kOne = (std::uint64_t{1} << 62) + 1;  // a double holds 2^62 + 0 or + 1024
        constexpr std::uint64_t kLargest = ~std::uint64_t{0} >> 1;    // 2^63 - 1, the largest file
        try {
            tree.file("t/one/f", kOne);
            tree.file("t/two/a", kLargest);
            tree.file("t/two/b", kLargest);
        } catch (const fs::filesystem_error& refused) {
            QSKIP(qPrintable(QStringLiteral("sparse files past 2^62 refused here: ") +
                             QString::fromLocal8Bit(refused.what())));
        }
        const Outcome tsv =
            runProgram({QStringLiteral("--report"), QStringLiteral("--format"), QStringLiteral("tsv"), q(mountPoint)});
        const Outcome text = runProgram({QStringLiteral("--report"), q(mountPoint)});
        QCOMPARE(tsv.status, 0);
        QCOMPARE(text.status, 0);
        // The allocation line follows the 3 rows, the rule, the folder and the two summary lines.
        QString unitDigits;
        DigitsOnly(QString::fromStdString(splitLines(text.out.toStdString(), "\r\n")[3 + 4]), unitDigits);
        const std::uint64_t unit = unitDigits.toULongLong();
        QVERIFY(unit > 0 && kLargest % unit == unit - 1);  // a power of two
        // The sums in 128 bits, as decimal digits.
        auto digits = [](unsigned __int128 value) {
            std::string text;
            do {
                text.insert(text.begin(), char('0' + int(value % 10)));
                value /= 10;
            } while (value != 0);
            return text;
        };
        const unsigned __int128 oneAlloc = (kOne + unit - 1) / unit * unit;
        const unsigned __int128 twoBytes = (unsigned __int128)kLargest * 2;
        const unsigned __int128 twoAlloc = (unsigned __int128)(kLargest + 1) * 2;
        const std::string expected = digits(kOne + twoBytes) + "\t" + digits(oneAlloc + twoAlloc) + "\t100.00\t0\t" +
                                     mountPoint + "\n" + digits(kOne) + "\t" + digits(oneAlloc) + "\t" + "20.00\t1\t" +
                                     mountPoint + "/one\n" + digits(twoBytes) + "\t" + digits(twoAlloc) +
                                     "\t80.00\t1\t" + mountPoint + "/two\n";
        QCOMPARE(tsv.out, bytes(expected));
        QVERIFY(tsv.out.startsWith("23058430092136939519\t"));  // 2^64 + 2^62 - 1
    }

    // --sort size and --sort name give the order of the window's column
    // clicks, in both formats: size as the first click on サイズ (biggest
    // first), name as the second on 名前 (A to Z). Rows of the same size come
    // in path order: in the window, as after sorting by 名前 first (the names
    // here sort alike by bytes and by the locale).
    void sortIsTheWindowsSort_data() {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<int>>("clicks");  // columns clicked in the window, in turn
        for (const char* format : {"text", "tsv"}) {
            QTest::newRow(qPrintable(QStringLiteral("size, %1").arg(format)))
                << "size" << format << QList<int>{NameColumn, NameColumn, SizeColumn};
            QTest::newRow(qPrintable(QStringLiteral("name, %1").arg(format)))
                << "name" << format << QList<int>{NameColumn, NameColumn};
        }
    }
    void sortIsTheWindowsSort() {
        QFETCH(QString, sort);
        QFETCH(QString, format);
        QFETCH(QList<int>, clicks);
        FixtureTree tree;
        tree.file("t/m/f", 10 * KiB);
        tree.file("t/b/c/f", 10 * KiB);  // b and b/c tie with m
        tree.file("t/z", 300 * KiB);
        tree.file("t/big/f", 200 * KiB);
        tree.file("t/small/f", 1);     // 0 KB, as the empty ones
        tree.file("t/small/g", 1500);  // 1 KB
        for (const char* empty : {"t/q", "t/e", "t/x/y", "t/a", "t/x/a"})
            tree.folder(empty);
        const std::string root = tree.path("t");

        TquorlForm form;
        form.RunScan(root);
        for (int column : clicks)
            form.ListView1ColumnClick(column);
        std::vector<std::string> window;
        for (std::size_t i = 0; i < form.resultTable().size(); ++i)
            window.push_back(form.resultTable().caption(i));
        QCOMPARE(window.size(), std::size_t{12});

        const Outcome outcome = runProgram(
            {QStringLiteral("--report"), QStringLiteral("--sort"), sort, QStringLiteral("--format"), format, q(root)});
        QCOMPARE(outcome.status, 0);
        std::vector<std::string> reported;
        if (format == QLatin1String("tsv")) {
            for (const std::string& line : splitLines(outcome.out.toStdString(), "\n"))
                reported.push_back(line.substr(line.rfind('\t') + 1));
        } else {
            for (const std::string& line : splitLines(outcome.out.toStdString(), "\r\n")) {
                if (line == std::string(80, '-'))
                    break;
                reported.push_back(textRow(line).path);
            }
        }
        QCOMPARE(reported, window);
        if (sort == QLatin1String("size"))  // biggest first; the root heads the list
            QCOMPARE(reported.front(), root);
    }

    // --rows disk: the rows show, share and sort by the space on disk, in
    // both formats and in the window; the summary lines keep both figures.
    // A sparse file of 1 GiB holds many bytes and takes no blocks, written
    // files the other way round, so the size order flips with the figure.
    // --format files: the largest files, biggest first and ties by path,
    // bytes, allocation and the path escaped as the tsv report escapes it;
    // the counting options reach the walk, and an export gives the same.
    void largestFilesReport_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expected");  // per line "bytes relative path"; "links/*" for either link
        const QStringList biggest{"9216000 skip.tmp",    "5120000 a/big", "2048000 links/one", "2048000 links/two",
                                  "133119 c/tab\\there", "71680 a/tie",   "71680 b/tie",       "12288 d/line\\nfeed"};
        QStringList byDefault = biggest;
        QStringList manyInPathOrder;
        for (int i = 0; i < 120; ++i)
            manyInPathOrder << QStringLiteral("1 many/f%1").arg(i);
        manyInPathOrder.sort();  // the bytes' order: f0, f1, f10, ...
        byDefault += manyInPathOrder.mid(0, 100 - biggest.size());
        QTest::newRow("100 by default") << QStringList{} << byDefault;
        QTest::newRow("top 3, excluded") << QStringList{"--top", "3", "--exclude", "*.tmp"} << biggest.mid(1, 3);
        QTest::newRow("links once") << QStringList{"--top", "4", "--exclude", "*.tmp", "--count-links", "once"}
                                    << QStringList{"5120000 a/big", "2048000 links/*", "133119 c/tab\\there",
                                                   "71680 a/tie"};
        QTest::newRow("ties cut by path") << QStringList{"--top=6"} << biggest.mid(0, 6);
        QTest::newRow("more than there are") << QStringList{"--top", "100000", "--exclude", "f*"} << biggest;
    }
    void largestFilesReport() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        FixtureTree tree;
        tree.file("t/skip.tmp", 9000 * KiB);
        tree.file("t/a/big", 5000 * KiB);
        tree.file("t/links/one", 2000 * KiB);
        tree.folder("t/links");
        fs::create_hard_link(tree.path("t/links/one"), tree.path("t/links/two"));
        tree.file("t/c/tab\there", 130 * KiB - 1);
        tree.file("t/b/tie", 70 * KiB);
        tree.file("t/a/tie", 70 * KiB);
        tree.file("t/d/line\nfeed", 12 * KiB);
        for (int i = 0; i < 120; ++i)
            tree.file("t/many/f" + std::to_string(i), 1);
        const std::string root = tree.path("t");
        const std::uint64_t cluster = static_cast<std::uint64_t>(ScanRun::clusterSize(root));
        const Outcome outcome =
            runProgram(QStringList{"--report", "--format", "files"} + options + QStringList{q(root)});
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.err, QByteArray());
        const QList<QByteArray> lines = outcome.out.split('\n');
        QCOMPARE(lines.size(), expected.size() + 1);  // the last one ends with a line feed
        QCOMPARE(lines.back(), QByteArray());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const qsizetype blank = expected[i].indexOf(QLatin1Char(' '));
            const std::uint64_t bytes = expected[i].left(blank).toULongLong();
            const QString relative = expected[i].mid(blank + 1);
            const QByteArray start = QByteArray::number(bytes) + '\t' +
                                     QByteArray::number((bytes + cluster - 1) / cluster * cluster) + '\t' +
                                     QByteArray::fromStdString(root) + '/';
            if (relative.endsWith(QLatin1Char('*')))
                QVERIFY2(lines[i] == start + "links/one" || lines[i] == start + "links/two", lines[i].constData());
            else
                QCOMPARE(lines[i], start + relative.toUtf8());
        }

        // To a file, and from an export of the tree, the same lines.
        FixtureTree elsewhere;
        const std::string file = elsewhere.path("files.tsv");
        QCOMPARE(
            runProgram(QStringList{"--report", "--format", "files", "-o", q(file)} + options + QStringList{q(root)})
                .status,
            0);
        QCOMPARE(bytes(readFile(file)), outcome.out);
        if (options.contains("--exclude") || options.contains("--count-links"))
            return;  // the export was counted as it was made
        const std::string exported = elsewhere.path("export.json");
        QCOMPARE(runProgram({"--report", "--format", "ncdu", "-o", q(exported), q(root)}).status, 0);
        const Outcome imported =
            runProgram(QStringList{"--report", "--format", "files", "--import", q(exported)} + options);
        QCOMPARE(imported.status, 0);
        QCOMPARE(imported.out, outcome.out);
    }

    void rowsFigureChoosesTheOrder_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("order");  // below the root, which heads every order here
        QTest::addColumn<bool>("sparseLeads");   // the sparse folder's share is most of the tree
        for (const char* format : {"text", "tsv"}) {
            const auto row = [&](const char* rows, const char* sort) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(rows, sort, format)))
                       << rows << sort << format;
            };
            row("bytes", "path") << QStringList{"dense", "sparse"} << true;
            row("bytes", "size") << QStringList{"sparse", "dense"} << true;
            row("disk", "path") << QStringList{"dense", "sparse"} << false;
            row("disk", "size") << QStringList{"dense", "sparse"} << false;
        }
    }
    void rowsFigureChoosesTheOrder() {
        QFETCH(QString, rows);
        QFETCH(QString, sort);
        QFETCH(QString, format);
        QFETCH(QStringList, order);
        QFETCH(bool, sparseLeads);
        FixtureTree tree;
        tree.file("t/sparse/image", 1024 * 1024 * KiB);
        for (int i = 0; i < 8; ++i)
            tree.file("t/dense/part" + std::to_string(i), 1024 * KiB);  // written out: takes its blocks
        const std::string root = tree.path("t");
        const QStringList counted{QStringLiteral("--disk-usage"), QStringLiteral("blocks")};
        const auto report = [&](const QString& figure, const QString& layout) {
            return runProgram(QStringList{QStringLiteral("--report"), QStringLiteral("--rows"), figure,
                                          QStringLiteral("--sort"), sort, QStringLiteral("--format"), layout} +
                              counted + QStringList{q(root)});
        };
        const Outcome tsv = report(rows, QStringLiteral("tsv"));
        QCOMPARE(tsv.status, 0);
        std::map<std::string, std::vector<std::string>> fields;  // path → its tab-separated fields
        for (const std::string& line : splitLines(tsv.out.toStdString(), "\n")) {
            std::vector<std::string>& cut = fields[line.substr(line.rfind('\t') + 1)];
            for (std::size_t at = 0, tab = 0; tab != std::string::npos; at = tab + 1)
                cut.push_back(line.substr(at, (tab = line.find('\t', at)) - at));
        }
        const std::vector<std::string>& sparse = fields[tree.path("t/sparse")];
        QCOMPARE(sparse.size(), std::size_t{5});
        if (std::stoull(sparse[1]) >= 1024 * KiB)
            QSKIP("no sparse files on this file system");
        QCOMPARE(sparse[0], std::to_string(1024 * 1024 * KiB));  // both exact figures whatever the rows show
        QCOMPARE(std::stod(sparse[2]) > 50, sparseLeads);

        // The rows' paths in their order, and the lines from the dashes on.
        const auto cut = [&](const Outcome& made, std::vector<std::string>& trailer) {
            std::vector<std::string> paths;
            const bool text = format == QLatin1String("text");
            for (const std::string& line : splitLines(made.out.toStdString(), text ? "\r\n" : "\n")) {
                if (!trailer.empty() || line == std::string(80, '-'))
                    trailer.push_back(line);
                else
                    paths.push_back(text ? textRow(line).path : line.substr(line.rfind('\t') + 1));
            }
            return paths;
        };
        const Outcome outcome = format == QLatin1String("tsv") ? tsv : report(rows, format);
        QCOMPARE(outcome.status, 0);
        std::vector<std::string> trailer;
        const std::vector<std::string> reported = cut(outcome, trailer);
        std::vector<std::string> expected{root};
        for (const QString& name : order)
            expected.push_back(tree.path("t/" + name.toStdString()));
        QCOMPARE(reported, expected);
        std::vector<std::string> trailerByBytes;
        cut(report(QStringLiteral("bytes"), format), trailerByBytes);
        QCOMPARE(trailer, trailerByBytes);  // the summary lines whatever the rows show
        QCOMPARE(trailer.empty(), format == QLatin1String("tsv"));

        if (sort != QLatin1String("size"))
            return;  // the window lists in the walk's order until a click
        const CommandLine command =
            parsed(QStringList{QStringLiteral("--rows"), rows} + counted + QStringList{q(root)});
        QCOMPARE(command.error, QString());
        TquorlForm form;
        form.setWalkOptions(command.walkOptions);
        form.RunScan(root);
        form.ListView1ColumnClick(SizeColumn);
        std::vector<std::string> window;
        for (std::size_t i = 0; i < form.resultTable().size(); ++i)
            window.push_back(form.resultTable().caption(i));
        QCOMPARE(window, expected);
    }

    // -x: a folder on another file system (a tmpfs mounted inside the tree)
    // counts as an empty folder with its row; nothing below it is entered.
    // Without -x the walk goes on into it.
    void oneFileSystemStopsAtAMount_data() {
        QTest::addColumn<bool>("oneFileSystem");
        QTest::newRow("-x") << true;
        QTest::newRow("without -x") << false;
    }
    void oneFileSystemStopsAtAMount() {
        QFETCH(bool, oneFileSystem);
        FixtureTree tree;
        tree.file("t/own", 10 * KiB);
        tree.file("t/sub/f", 20 * KiB);
        tree.folder("t/mnt");
        const std::string mountPoint = tree.path("t/mnt");
        const MountedFileSystem mounted(QStringLiteral("tmpfs"), mountPoint);
        if (!mounted.mounted)
            QSKIP(qPrintable(mounted.reason));
        tree.file("t/mnt/inner/big", 100 * KiB);
        tree.file("t/mnt/top", 7);

        QStringList arguments{QStringLiteral("--report"), QStringLiteral("--format"), QStringLiteral("tsv")};
        if (oneFileSystem)
            arguments << QStringLiteral("--one-file-system");
        const Outcome outcome = runProgram(arguments << q(tree.path("t")));
        QCOMPARE(outcome.status, 0);
        std::map<std::string, std::string> bytesOf;  // path: the bytes field
        for (const std::string& line : splitLines(outcome.out.toStdString(), "\n"))
            bytesOf[line.substr(line.rfind('\t') + 1)] = line.substr(0, line.find('\t'));
        const std::uint64_t outside = 30 * KiB;
        const std::uint64_t inside = 100 * KiB + 7;
        // The root's bytes, the mount point's, and the folders listed.
        const std::size_t listed = bytesOf.size();
        const QString seen =
            QStringLiteral("%1 %2 %3")
                .arg(QString::fromStdString(bytesOf[tree.path("t")]), QString::fromStdString(bytesOf[mountPoint]))
                .arg(listed);
        const QString expected = oneFileSystem ? QStringLiteral("%1 0 3").arg(outside)
                                               : QStringLiteral("%1 %2 4").arg(outside + inside).arg(inside);
        QCOMPARE(seen, expected);
    }

    // Every format and sort is byte for byte the same whether one thread
    // walks or many: on a tree with awkward names, a listing long enough to
    // be shared among threads, files with several names, an excluded name
    // and a mounted volume, with and without the options that change what
    // counts.
    void everyOutputTheSameOnEveryThreadCount_data() {
        QTest::addColumn<QStringList>("options");
        const QStringList formats[] = {{"--format", "text"},
                                       {"--format", "tsv"},
                                       {"--format", "tsv", "--sort", "size"},
                                       {"--format", "tsv", "--sort", "name"},
                                       {"--format", "ncdu"},
                                       {"--format", "files"},
                                       {"--format", "files", "--top", "7"}};
        const QStringList counting[] = {{},
                                        {"--count-links", "once", "--disk-usage", "blocks", "--exclude", "*.tmp"},
                                        {"-x", "--count-links", "once", "--rows", "disk"}};
        for (const QStringList& format : formats)
            for (const QStringList& rules : counting)
                if (!(format.contains("ncdu") && rules.contains("--rows")))
                    QTest::addRow("%s", qPrintable((format + rules).join(' '))) << format + rules;
    }
    void everyOutputTheSameOnEveryThreadCount() {
        QFETCH(QStringList, options);
        FixtureTree tree;
        buildTree(tree, "t");
        for (int i = 0; i < 2500; ++i)
            tree.file("t/long/f" + std::to_string(i), static_cast<std::uint64_t>(i * 37 % 5000));
        for (int i = 0; i < 60; ++i)
            tree.file("t/wide/w" + std::to_string(i) + "/in/f", static_cast<std::uint64_t>(i + 1));
        tree.file("t/links/one", 9 * KiB);
        for (const char* other : {"t/links/two", "t/wide/w7/in/three", "t/long/four"})
            fs::create_hard_link(tree.path("t/links/one"), tree.path(other));
        tree.file("t/skip.tmp", 4 * KiB);
        tree.folder("t/mnt");
        const MountedFileSystem mounted(QStringLiteral("tmpfs"), tree.path("t/mnt"));
        if (mounted.mounted)
            tree.file("t/mnt/inside/m", 6 * KiB);

        const QStringList report = QStringList{"--report"} + options;
        const Outcome alone = runProgram(report + QStringList{"--threads", "1", q(tree.path("t"))});
        QCOMPARE(alone.status, 0);
        QVERIFY(alone.out.size() > 100);
        for (const char* threads : {"2", "7"}) {
            const Outcome many = runProgram(report + QStringList{"--threads", threads, q(tree.path("t"))});
            QCOMPARE(many.status, alone.status);
            QCOMPARE(withoutExportHeader(many.out), withoutExportHeader(alone.out));
            QCOMPARE(many.err, alone.err);
        }
    }

    // -x given to the window holds for its runs, as the program hands it
    // over (the walk options of the command line); without it the window
    // crosses the mount.
    void oneFileSystemKeepsTheWindowOffAMount_data() {
        QTest::addColumn<bool>("oneFileSystem");
        QTest::newRow("-x") << true;
        QTest::newRow("without -x") << false;
    }
    void oneFileSystemKeepsTheWindowOffAMount() {
        QFETCH(bool, oneFileSystem);
        FixtureTree tree;
        tree.file("t/own", 10);
        tree.folder("t/mnt");
        const std::string mountPoint = tree.path("t/mnt");
        const MountedFileSystem mounted(QStringLiteral("tmpfs"), mountPoint);
        if (!mounted.mounted)
            QSKIP(qPrintable(mounted.reason));
        tree.file("t/mnt/inner/big", 100);
        QStringList arguments;
        if (oneFileSystem)
            arguments << QStringLiteral("-x");
        const CommandLine command = parsed(arguments << q(tree.path("t")));
        QCOMPARE(command.error, QString());
        QCOMPARE(command.mode, CommandMode::Window);
        FakePrompts fake;
        TquorlForm form;
        form.setPrompts(&fake);
        form.setWalkOptions(command.walkOptions);
        for (int run = 0; run < 2; ++run) {  // 実行 and 再実行 alike
            if (run == 0)
                form.executeFolder(tree.path("t"));
            else
                form.btnReRunClick();
            QCOMPARE(form.run().figures().FileCount, oneFileSystem ? 1 : 2);
            QCOMPARE(form.resultTable().size(), std::size_t(oneFileSystem ? 2 : 3));
        }
    }

    // What the command line asks of the walk reaches the request every walk
    // of the report is given, without a mount or root rights: -x as one file
    // system (the mount tests above skip for an ordinary user), the level
    // with the depth limit, and what is counted and how.
    void optionsReachTheWalk_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("request");
        QTest::newRow("none") << QStringList{} << "level 0 limit off, all file systems, every link, rounded";
        QTest::newRow("-x") << QStringList{"-x"} << "level 0 limit off, one file system, every link, rounded";
        QTest::newRow("--one-file-system")
            << QStringList{"--one-file-system"} << "level 0 limit off, one file system, every link, rounded";
        QTest::newRow("-x among others") << QStringList{"--level", "3", "-x", "--format", "tsv"}
                                         << "level 3 limit on, one file system, every link, rounded";
        QTest::newRow("--level") << QStringList{"--level", "2"}
                                 << "level 2 limit on, all file systems, every link, rounded";
        QTest::newRow("counting") << QStringList{"--count-links", "once", "--disk-usage", "blocks"}
                                  << "level 0 limit off, all file systems, links once, blocks";
        QTest::newRow("--exclude") << QStringList{"--exclude", "*.o", "--exclude", "tmp"}
                                   << "level 0 limit off, all file systems, every link, rounded, without *.o tmp";
        QTest::newRow("--threads") << QStringList{"--threads", "8"}
                                   << "level 0 limit off, all file systems, every link, rounded, 8 threads";
        QTest::newRow("--threads twice") << QStringList{"--threads", "8", "--threads", "1"}
                                         << "level 0 limit off, all file systems, every link, rounded, 1 threads";
        QTest::newRow("--rows disk") << QStringList{"--rows", "disk", "--disk-usage", "blocks"}
                                     << "level 0 limit off, all file systems, every link, blocks, rows of disk";
        QTest::newRow("--rows bytes") << QStringList{"--rows", "bytes"}
                                      << "level 0 limit off, all file systems, every link, rounded";
    }
    void optionsReachTheWalk() {
        QFETCH(QStringList, options);
        QFETCH(QString, request);
        const CommandLine command = parsed(QStringList{"--report"} + options + QStringList{"/"});
        QCOMPARE(command.error, QString());
        QCOMPARE(command.mode, CommandMode::Report);
        const WalkRequest walk = walkRequest(command);
        QString seen = QStringLiteral("level %1 limit %2, %3, %4, %5")
                           .arg(walk.level)
                           .arg(walk.depthLimitOn && walk.depthLimitOn() ? "on" : "off")
                           .arg(walk.options.oneFileSystem ? "one file system" : "all file systems")
                           .arg(walk.options.countsLinksOnce() ? "links once" : "every link")
                           .arg(walk.options.allocationFigure == AllocationFigure::Blocks ? "blocks" : "rounded");
        if (!walk.options.excludedNames.empty()) {
            seen += QStringLiteral(", without");
            for (const std::string& pattern : walk.options.excludedNames)
                seen += QStringLiteral(" ") + QString::fromStdString(pattern);
        }
        if (walk.options.threads != 0)  // 0: one per processor
            seen += QStringLiteral(", %1 threads").arg(walk.options.threads);
        if (walk.options.rows == RowFigure::Disk)
            seen += QStringLiteral(", rows of disk");
        QCOMPARE(seen, request);
    }

    // A proc and a sysfs mounted inside the tree are listed as empty folders,
    // nothing below them; a tmpfs beside them is walked. Given as FOLDER, a
    // proc is one empty folder too.
    void kernelFileSystemsAreEmptyFolders_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("rows");  // bytes and path below the tree, in path order
        QTest::newRow("a tree with mounts")
            << "t" << QStringList{"30967 t", "20727 t/m", "20480 t/m/inner", "0 t/p", "0 t/s"};
        QTest::newRow("a proc as FOLDER") << "t/p" << QStringList{"0 t/p"};
    }
    void kernelFileSystemsAreEmptyFolders() {
        QFETCH(QString, folder);
        QFETCH(QStringList, rows);
        FixtureTree tree;
        tree.file("t/own", 10 * KiB);
        for (const char* point : {"t/p", "t/s", "t/m"})
            tree.folder(point);
        const MountedFileSystem proc(QStringLiteral("proc"), tree.path("t/p"));
        if (!proc.mounted)
            QSKIP(qPrintable(proc.reason));
        const MountedFileSystem sys(QStringLiteral("sysfs"), tree.path("t/s"));
        if (!sys.mounted)
            QSKIP(qPrintable(sys.reason));
        const MountedFileSystem mem(QStringLiteral("tmpfs"), tree.path("t/m"));
        if (!mem.mounted)
            QSKIP(qPrintable(mem.reason));
        tree.file("t/m/inner/big", 20 * KiB);
        tree.file("t/m/top", 247);

        const Outcome outcome = runProgram({QStringLiteral("--report"), QStringLiteral("--format"),
                                            QStringLiteral("tsv"), q(tree.path(folder.toStdString()))});
        QCOMPARE(outcome.status, 0);
        QStringList seen;
        const std::string prefix = tree.root() + "/";
        for (const std::string& line : splitLines(outcome.out.toStdString(), "\n")) {
            const std::string path = line.substr(line.rfind('\t') + 1);
            seen << QString::fromStdString(line.substr(0, line.find('\t')) + " " + path.substr(prefix.size()));
        }
        QCOMPARE(seen, rows);
    }

    // ---- `pelnaro FOLDER` in the window ------------------------------------------

    // As 実行 with the folder chosen: busy cursor and abort during the run,
    // the folder becomes 再実行's, the output step runs.
    void folderFromTheCommandLineRunsAsExecute() {
        FixtureTree tree;
        buildTree(tree, "t");
        const std::string folder = tree.path("t");
        FakePrompts fake;
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&fake);
        chooseOutput(form, 1);
        bool busyDuringRun = false, abortDuringRun = false;
        form.setEventPumpHook([&] {
            if (form.run().running()) {
                busyDuringRun = busyDuringRun || QApplication::overrideCursor() != nullptr;
                abortDuringRun = abortDuringRun || ui.canAbort();
            }
        });
        form.executeFolder(folder);
        QCOMPARE(fake.folderDialogs, 0);
        QVERIFY(busyDuringRun);
        QVERIFY(abortDuringRun);
        QCOMPARE(form.lastFolder(), folder);
        QVERIFY(form.resultTable().size() >= 6);
        QCOMPARE(fake.messages.size(), 1);
        QVERIFY(fs::exists(fs::path(tree.path("t/quorl_result.txt"))));
        verifyIdle(form, StartedFrom::ToolBar);

        // 再実行 runs the same folder again.
        fs::remove(fs::path(tree.path("t/quorl_result.txt")));
        form.btnReRunClick();
        QCOMPARE(fake.messages.size(), 2);
        QVERIFY(fs::exists(fs::path(tree.path("t/quorl_result.txt"))));
    }

    // A folder that is none: nothing happens, as with 実行 and such a folder.
    void missingFolderFromTheCommandLineDoesNothing() {
        FixtureTree tree;
        FakePrompts fake;
        TquorlForm form;
        form.setPrompts(&fake);
        const QStringList before = display(form);
        form.executeFolder(tree.path("missing"));
        QCOMPARE(display(form), before);
        QCOMPARE(fake.messages, QStringList());
        verifyIdle(form, StartedFrom::ToolBar);
    }

    // FOLDER is made absolute against the current folder and written one way:
    // no ".", no doubled or trailing separators, ".." taken back where the
    // name before it is a folder, through its target where it is a link, and
    // kept where it is nothing. The current folder is reached through a link.
    void folderIsMadeAbsoluteAndClean_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");  // "@": the current folder; "^": the tree's root
        QTest::newRow("absolute") << "/usr//share/"
                                  << "/usr/share";
        QTest::newRow("relative") << "sub"
                                  << "@/sub";
        QTest::newRow("dot") << "."
                             << "@";
        QTest::newRow("dots") << "../x/./y/"
                              << "^/x/y";
        QTest::newRow("doubled separators") << "d//a/"
                                            << "@/d/a";
        QTest::newRow("parent of a relative link") << "rel/../deep"
                                                   << "^/other/deep";
        QTest::newRow("parent of an absolute link") << "abs/.."
                                                    << "^/other";
        QTest::newRow("parent of nothing") << "missing/../sub"
                                           << "@/missing/../sub";
        QTest::newRow("parent of a file") << "file/.."
                                          << "@/file/..";
    }
    void folderIsMadeAbsoluteAndClean() {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        FixtureTree tree;
        tree.folder("real/sub");
        tree.folder("other/deep");
        tree.file("real/file", 1);
        tree.symlink("link", "real");
        tree.symlink("real/rel", "../other/deep");
        tree.symlink("real/abs", tree.path("other/deep"));
        const fs::path saved = fs::current_path();
        fs::current_path(fs::path(tree.path("link")));
        const std::string result = platform::cleanFolderPath(given.toStdString());
        const std::string here = platform::currentFolder().value_or(std::string());
        fs::current_path(saved);
        const QString root = q(fs::canonical(fs::path(tree.root())).string());
        QCOMPARE(q(here), root + "/real");
        QCOMPARE(q(result), expected.replace(QLatin1Char('@'), q(here)).replace(QLatin1Char('^'), root));
    }

    // The report names the folder one way, however it was given: its rows
    // are the folder and the folders below it, without "." or doubled
    // separators.
    void reportNamesTheFolderOneWay_data() {
        QTest::addColumn<QString>("given");  // from inside the tree's folder t
        QTest::newRow("dot") << ".";
        QTest::newRow("dot, trailing separator") << "./";
        QTest::newRow("through the parent") << "..//t/.";
        QTest::newRow("down and up") << "sub//deep/../..";
    }
    void reportNamesTheFolderOneWay() {
        QFETCH(QString, given);
        FixtureTree tree;
        buildTree(tree, "t");
        const std::string folder = fs::canonical(fs::path(tree.path("t"))).string();
        const Outcome outcome = runProgram(
            {QStringLiteral("--report"), QStringLiteral("--format"), QStringLiteral("tsv"), given}, q(folder));
        QCOMPARE(outcome.status, 0);
        const std::vector<std::string> rows = splitLines(outcome.out.toStdString(), "\n");
        QCOMPARE(rows.size(), std::size_t{8});  // the folders of buildTree
        for (const std::string& row : rows) {
            const std::string path = row.substr(row.rfind('\t') + 1);
            QVERIFY2(path == folder || path.starts_with(folder + "/"), row.c_str());
            QVERIFY2(path.find("/.") == std::string::npos && path.find("//") == std::string::npos, row.c_str());
        }
        QCOMPARE(rows.front().substr(rows.front().rfind('\t') + 1), folder);
    }

private:
    std::unique_ptr<FixtureTree> deepChain_;
};

QTEST_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
