// Faults on the way out: a report file that cannot be created (missing folder,
// name or path too long, a folder, FIFO, device or planted link in the way) or
// not written in full (file size limit), the scanned folder swapped during the
// scan, clipboard output on a platform plugin without a clipboard of its own,
// a hang-up, Ctrl+C, quit, termination or abort during the write, and memory
// that runs out while the report is made. Each fault
// shows its error box and loses nothing else: the finished run stays on
// display, the window is idle, an earlier report file stays whole, and the
// next run and its report work.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "ByteText.h"
#include "CurrentFolderGuard.h"
#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "WindowChecks.h"
#include "app/TquorlForm.h"
#include "platform/SafeFileWrite.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace fs = std::filesystem;

namespace {

const QString kSavedToFile = QStringLiteral("結果を保存しました！\n\r");
const QString kSavedToClipboard = QStringLiteral("結果をクリップボードに保存しました！");
const QString kStreamWriteError = QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.");
const std::string kTrailerEnd = "tevlani v1.2\r\n";

// The longest file name and path the platform takes (Linux: NAME_MAX, PATH_MAX).
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kPathMax = 4096;

// The child processes some tests start from this same program find their
// task in this variable; the test functions meant for them skip otherwise.
const char kChildTask[] = "PELNARO_OUTPUT_FAULT_CHILD";
const char kChildTree[] = "PELNARO_OUTPUT_FAULT_TREE";
const char kChildTarget[] = "PELNARO_OUTPUT_FAULT_TARGET";
const char kChildOutput[] = "PELNARO_OUTPUT_FAULT_OUTPUT";
const char kChildSaved[] = "PELNARO_OUTPUT_FAULT_SAVED";

bool isRegularFile(const std::string& path) {
    std::error_code failed;  // a path beyond the limit is no file either
    return fs::is_regular_file(fs::path(path), failed);
}

// The names in `folder`, sorted.
std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

bool makeFifo(const std::string& path) {
    return QProcess::execute(QStringLiteral("mkfifo"), {QStringLiteral("--"), QString::fromStdString(path)}) == 0;
}

bool makeLink(const std::string& path, const std::string& target) {
    std::error_code failed;
    fs::create_symlink(fs::path(target), fs::path(path), failed);
    return !failed;
}

// A small tree: a root with a file of its own, two folders, one below the other.
void buildTree(FixtureTree& tree) {
    tree.file("own", 3000);
    tree.file("sub/f", 5000);
    tree.file("sub/deep/g", 70000);
}

// A report as the program writes it: row lines, then the trailer ending with
// the program line.
void verifyWholeReport(const std::string& report, const std::string& scanned) {
    QVERIFY2(report.ends_with(kTrailerEnd), bytes(report).right(200).constData());
    QVERIFY(report.find("\r\n" + scanned + "\r\n") != std::string::npos);
    std::string rule(80, '-');
    rule += "\r\n";  // not `std::string(80, '-') + "\r\n"`: GCC 12 warns falsely at -O2
    QVERIFY(report.find(rule) != std::string::npos);
}

// Starts this test program again with one test function, in a child process
// with its task in the environment; returns its exit code, its output in
// `output`. `prefix` comes before the program on the command line.
// A child that has not ended after `waitMs` is killed and counts as failed.
int runChild(const QString& function, const QString& task, const QStringList& prefix, const QStringList& arguments,
             const QProcessEnvironment& extra, QByteArray& output, int waitMs = -1) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildTask), task);
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList command = prefix;
    command << QCoreApplication::applicationFilePath() << arguments << function;
    child.start(command.takeFirst(), command);
    if (!child.waitForStarted()) {
        output = "the child did not run: " + child.errorString().toUtf8();
        return -1;
    }
    if (!child.waitForFinished(waitMs)) {
        child.kill();
        child.waitForFinished(-1);
        output = "the child hung and was killed; its output: " + child.readAll();
        return -3;
    }
    output = child.readAll();
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

bool isChildTask(const char* task) {
    return qgetenv(kChildTask) == task;
}

}  // namespace

class TestOutputFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }
    void init() {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(QStringLiteral("before"));
    }

    // A run from the tool bar is shown, then run again with the output on: the
    // faulty target gets its error box and nothing else changes; then a report
    // to a good file works. Names at the limits are written.
    void reportTargets_data() {
        QTest::addColumn<int>("output");
        QTest::addColumn<bool>("scanDeep");      // scan the bottom of a chain longer than PATH_MAX
        QTest::addColumn<QByteArray>("chosen");  // the save dialog's answer, in the second tree unless absolute
        QTest::addColumn<int>("fault");          // 0 none, 1 cannot create, 2 not written in full
        const QByteArray longest(kNameMax, 'n');
        const QByteArray kana85 = QString(85, QChar(0x30A2)).toUtf8();  // 85 × 3 bytes = 255
        const QByteArray kana86 = QString(86, QChar(0x30A2)).toUtf8();  // 258 bytes
        QTest::newRow("chosen file in a missing folder") << 0 << false << QByteArray("missing/out.txt") << 1;
        QTest::newRow("chosen path runs through a file") << 0 << false << QByteArray("plain/out.txt") << 1;
        QTest::newRow("chosen file is /dev/full, no regular file") << 0 << false << QByteArray("/dev/full") << 1;
        QTest::newRow("chosen name of 255 bytes") << 0 << false << longest << 0;
        QTest::newRow("chosen name of 256 bytes") << 0 << false << longest + 'n' << 1;
        QTest::newRow("chosen name of 85 kana, 255 bytes") << 0 << false << kana85 << 0;
        QTest::newRow("chosen name of 86 kana, 258 bytes") << 0 << false << kana86 << 1;
        QTest::newRow("chosen file below a path longer than PATH_MAX")
            << 0 << false << QByteArray("<deep>/out.txt") << 1;
        QTest::newRow("chosen file is an existing folder") << 0 << false << QByteArray("folder") << 1;
        QTest::newRow("result file name taken by a folder") << 1 << false << QByteArray() << 1;
        QTest::newRow("result file of a folder deeper than PATH_MAX") << 1 << true << QByteArray() << 1;
    }
    void reportTargets() {
        QFETCH(int, output);
        QFETCH(bool, scanDeep);
        QFETCH(QByteArray, chosen);
        QFETCH(int, fault);
        if (chosen == "/dev/full" && !fs::exists("/dev/full"))
            QSKIP("no /dev/full here");
        FixtureTree tree;
        buildTree(tree);
        FixtureTree elsewhere;
        elsewhere.folder("folder");
        elsewhere.file("plain", 10);
        const std::string deepName(200, 'd');
        const std::string deep = elsewhere.chain("deep", 21, deepName);  // 21 × 201 bytes: beyond PATH_MAX
        QVERIFY(elsewhere.path(deep).size() > kPathMax);
        std::string scanned = tree.root();
        if (scanDeep) {
            scanned = tree.path(tree.chain("deep", 21, deepName));
            QVERIFY(scanned.size() + std::string("/quorl_result.txt").size() > kPathMax);
        } else if (output == 1) {
            tree.folder("quorl_result.txt");
        }
        std::string target;
        if (output == 1)
            target = scanned + "/quorl_result.txt";
        else if (chosen.startsWith('/'))
            target = chosen.toStdString();
        else if (chosen.startsWith("<deep>"))
            target = elsewhere.path(deep) + chosen.mid(6).toStdString();
        else
            target = elsewhere.path(chosen.toStdString());
        const CurrentFolderGuard restoreCurrentFolder;
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(scanned), false};
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);

        // The run without output, as the reference of what is on display.
        ui.clickExecute();
        const QStringList shown = display(form);
        QCOMPARE(form.resultTable().subItem(0, 2), QStringLiteral("100.00%"));

        chooseOutput(form, output);
        prompts.saveFileName = QString::fromStdString(target);
        ui.clickReRun();
        QCOMPARE(prompts.saveDialogs, output == 0 ? 1 : 0);
        if (fault == 0) {
            QCOMPARE(prompts.errors, QStringList());
            QCOMPARE(prompts.messages, QStringList{kSavedToFile + QString::fromStdString(target)});
            verifyWholeReport(readFile(target), scanned);
        } else {
            QCOMPARE(prompts.errors, QStringList{fault == 1 ? cannotCreateText(target) : kStreamWriteError});
            QCOMPARE(prompts.messages, QStringList());
            if (fault == 1)
                QVERIFY(!isRegularFile(target));
        }
        QCOMPARE(display(form), shown);
        verifyIdle(form, StartedFrom::ToolBar);
        if (chosen == "missing/out.txt")
            QVERIFY(!fs::exists(fs::path(elsewhere.path("missing"))));

        // The next run and its report work.
        const std::string good = elsewhere.path("after.txt");
        prompts.saveFileName = QString::fromStdString(good);
        chooseOutput(form, 0);
        ui.clickReRun();
        QCOMPARE(prompts.errors.size(), fault == 0 ? 0 : 1);
        QCOMPARE(prompts.messages.last(), kSavedToFile + QString::fromStdString(good));
        QCOMPARE(display(form), shown);
        verifyIdle(form, StartedFrom::ToolBar);
        const std::string report = readFile(good);
        verifyWholeReport(report, scanned);
        if (fault == 0)
            QCOMPARE(bytes(readFile(target)), bytes(report));
    }

    // A path in the confirmation or the cannot-create box shows its control
    // characters as the report writes them: a name's line feed, a C1 control
    // or a line separator never breaks the box's text. The scanned folder's
    // name holds raw bytes (0x9B is no UTF-8); a name chosen in the dialog is
    // text, in a folder of its own.
    void pathsInTheBoxesAreEscaped_data() {
        QTest::addColumn<int>("output");
        QTest::addColumn<QString>("chosen");  // below the second tree; none for output 1
        QTest::addColumn<bool>("created");
        QTest::addColumn<QString>("shownTail");  // the box's path after the tree's root
        QTest::newRow("result file in a folder of controls")
            << 1 << QString() << true << QStringLiteral("/scan\\n\\x9B\\xC2\\x85\\xE2\\x80\\xA8/quorl_result.txt");
        QTest::newRow("chosen name with a line feed, NEL and U+2029")
            << 0 << QStringLiteral("out\n\u0085\u2029.txt") << true
            << QStringLiteral("/out\\n\\xC2\\x85\\xE2\\x80\\xA9.txt");
        QTest::newRow("cannot create below a missing folder with a tab and ESC")
            << 0 << QStringLiteral("miss\ting\x1B/out.txt") << false << QStringLiteral("/miss\\ting\\x1B/out.txt");
    }
    void pathsInTheBoxesAreEscaped() {
        QFETCH(int, output);
        QFETCH(QString, chosen);
        QFETCH(bool, created);
        QFETCH(QString, shownTail);
        FixtureTree tree;
        const std::string folderName = "scan\n\x9B\xC2\x85\xE2\x80\xA8";
        tree.file(folderName + "/own", 3000);
        const std::string scanned = tree.path(folderName);
        FixtureTree elsewhere;
        const QString chosenPath = QString::fromStdString(elsewhere.root()) + QLatin1Char('/') + chosen;
        const std::string target =
            output == 1 ? scanned + "/quorl_result.txt" : QFile::encodeName(chosenPath).toStdString();
        const CurrentFolderGuard restoreCurrentFolder;
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{scanned, false};
        prompts.saveFileName = chosenPath;
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        chooseOutput(form, output);
        ui.clickExecute();
        const QString shown = QString::fromStdString(output == 1 ? tree.root() : elsewhere.root()) + shownTail;
        if (created) {
            QCOMPARE(prompts.errors, QStringList());
            QCOMPARE(prompts.messages, QStringList{kSavedToFile + shown});
            QVERIFY(readFile(target).ends_with(kTrailerEnd));
        } else {
            QCOMPARE(prompts.errors,
                     QStringList{QStringLiteral("ﾌｧｲﾙ ") + shown + QStringLiteral(" を作成できません.")});
            QCOMPARE(prompts.messages, QStringList());
        }
    }

    // The window closed during the run: the run goes on and its output step
    // still writes, but the program is ending, so no box may wait for a user
    // who is gone; an error box no more than the confirmation. The run
    // unwinds to idle and nothing is created.
    void faultAfterTheWindowWasClosed_data() {
        QTest::addColumn<int>("output");
        QTest::addColumn<QByteArray>("chosen");  // the save dialog's answer, in the second tree unless absolute
        QTest::newRow("result file name taken by a folder") << 1 << QByteArray();
        QTest::newRow("chosen file in a missing folder") << 0 << QByteArray("missing/out.txt");
        QTest::newRow("chosen file is /dev/full") << 0 << QByteArray("/dev/full");
    }
    void faultAfterTheWindowWasClosed() {
        QFETCH(int, output);
        QFETCH(QByteArray, chosen);
        if (chosen == "/dev/full" && !fs::exists("/dev/full"))
            QSKIP("no /dev/full here");
        FixtureTree tree;
        buildTree(tree);
        for (int i = 0; i < 30; ++i)  // enough finished folders for a pump inside the walk
            tree.folder("d" + std::to_string(i));
        tree.folder("quorl_result.txt");
        FixtureTree elsewhere;
        const CurrentFolderGuard restoreCurrentFolder;
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        if (!chosen.isEmpty())
            prompts.saveFileName = QString::fromStdString(
                chosen.startsWith('/') ? chosen.toStdString() : elsewhere.path(chosen.toStdString()));
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        chooseOutput(form, output);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        bool closedDuringTheRun = false;
        form.setEventPumpHook([&] {
            if (form.run().running() && form.isVisible()) {
                form.close();
                closedDuringTheRun = true;
            }
        });
        ui.clickExecute();
        form.setEventPumpHook({});

        QVERIFY(closedDuringTheRun);
        QVERIFY(!form.isVisible());
        QCOMPARE(prompts.saveDialogs, output == 0 ? 1 : 0);  // the save dialog still waits for the user
        QCOMPARE(prompts.messages, QStringList());
        verifyIdle(form, StartedFrom::ToolBar);
        QCOMPARE(form.statusPanelText(1), QString());  // the run was complete
        QVERIFY(!fs::exists(fs::path(elsewhere.path("missing"))));
        QCOMPARE(prompts.errors, QStringList());
    }

    // The scanned folder swapped during the walk by someone who may change its
    // parent: renamed away with a link to another folder (or another folder)
    // put at its path, moved away, removed, or the link it was chosen through
    // turned elsewhere. quorl_result.txt goes into the folder that was
    // scanned, and only while its path still leads there; otherwise the
    // cannot-create box, and nothing is written anywhere: not in the other
    // folder (whose own quorl_result.txt stays as it was), not in the folder
    // moved away, no new file left over.
    void swappedScannedFolder_data() {
        QTest::addColumn<QByteArray>("change");  // done at the first event pump of the walk
        QTest::addColumn<bool>("throughLink");   // the folder is chosen as a link to it
        QTest::addColumn<bool>("earlierThere");  // the other folder holds a quorl_result.txt
        QTest::addColumn<bool>("written");
        QTest::newRow("left in place") << QByteArray("nothing") << false << false << true;
        QTest::newRow("chosen through a link, left in place") << QByteArray("nothing") << true << false << true;
        QTest::newRow("replaced by a link to a folder with a report")
            << QByteArray("link to other") << false << true << false;
        QTest::newRow("replaced by a link to a folder without one")
            << QByteArray("link to other") << false << false << false;
        QTest::newRow("replaced by a new folder") << QByteArray("new folder") << false << false << false;
        QTest::newRow("moved away, nothing in its place") << QByteArray("moved") << false << false << false;
        QTest::newRow("removed") << QByteArray("removed") << false << false << false;
        QTest::newRow("chosen through a link, which is turned to another folder")
            << QByteArray("link turned") << true << true << false;
    }
    void swappedScannedFolder() {
        QFETCH(QByteArray, change);
        QFETCH(bool, throughLink);
        QFETCH(bool, earlierThere);
        QFETCH(bool, written);
        FixtureTree place;
        place.file("scanned/own", 3000);
        place.file("scanned/sub/f", 5000);
        for (int i = 0; i < 30; ++i)  // enough finished folders for a pump inside the walk
            place.folder("scanned/d" + std::to_string(i));
        place.file("other/kept", 10);
        const std::string earlier = "an earlier report of the other folder\r\n";
        if (earlierThere)
            writeFile(place.path("other/quorl_result.txt"), earlier);
        if (throughLink)
            place.symlink("link", "scanned");
        const std::string chosen = place.path(throughLink ? "link" : "scanned");
        const std::vector<fs::path> otherBefore = entriesOf(fs::path(place.path("other")));
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(chosen), false};
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        chooseOutput(form, 1);
        bool changed = false;
        std::error_code failed;  // of the first step of the change that failed
        form.setEventPumpHook([&] {
            if (changed || !form.run().running())
                return;
            changed = true;
            const fs::path scanned(place.path("scanned"));
            const fs::path moved(place.path("moved"));
            const auto step = [&](const auto& action) {
                if (!failed)
                    action();
            };
            if (change == "link to other" || change == "new folder" || change == "moved")
                step([&] { fs::rename(scanned, moved, failed); });
            if (change == "link to other")
                step([&] { fs::create_directory_symlink("other", scanned, failed); });
            else if (change == "new folder")
                step([&] { fs::create_directory(scanned, failed); });
            else if (change == "removed")
                step([&] { fs::remove_all(scanned, failed); });
            else if (change == "link turned") {
                step([&] { fs::remove(fs::path(chosen), failed); });
                step([&] { fs::create_directory_symlink("other", fs::path(chosen), failed); });
            }
        });
        ui.clickExecute();
        form.setEventPumpHook({});

        QVERIFY2(!failed, failed.message().c_str());
        QVERIFY(changed);
        QCOMPARE(form.resultTable().caption(0), chosen);
        const std::string target = chosen + "/quorl_result.txt";
        if (written) {
            QCOMPARE(prompts.errors, QStringList());
            QCOMPARE(prompts.messages, QStringList{kSavedToFile + QString::fromStdString(target)});
            verifyWholeReport(readFile(place.path("scanned/quorl_result.txt")), chosen);
        } else {
            QCOMPARE(prompts.errors, QStringList{cannotCreateText(target)});
            QCOMPARE(prompts.messages, QStringList());
        }
        verifyIdle(form, StartedFrom::ToolBar);
        // The other folder as it was; no report and no new file anywhere else.
        QCOMPARE(entriesOf(fs::path(place.path("other"))), otherBefore);
        if (earlierThere)
            QCOMPARE(bytes(readFile(place.path("other/quorl_result.txt"))), bytes(earlier));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(place.root()))) {
            const std::string name = entry.path().filename().string();
            QVERIFY2(!name.starts_with(".pelnaro-"), entry.path().c_str());
            const bool expected = written && entry.path() == fs::path(place.path("scanned/quorl_result.txt"));
            const bool earlierReport = earlierThere && entry.path() == fs::path(place.path("other/quorl_result.txt"));
            if (name == "quorl_result.txt")
                QVERIFY2(expected || earlierReport, entry.path().c_str());
        }
    }

    // A report that does not fit below the file size limit (RLIMIT_FSIZE):
    // the stream error, and the earlier report file stays whole, with no
    // partial file beside it. The child is started through prlimit with the
    // signal of the limit at its default action, so a program that does not
    // ignore it dies; it writes the report, this process checks the files.
    void reportBeyondTheFileSizeLimitKeepsTheOldFile_data() {
        QTest::addColumn<int>("output");
        QTest::newRow("file chosen in the save dialog") << 0;
        QTest::newRow("result file in the scanned folder") << 1;
    }
    void reportBeyondTheFileSizeLimitKeepsTheOldFile() {
        QFETCH(int, output);
        if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
            QSKIP("prlimit is not installed: no way to start a child with a file size limit");
        constexpr int kLimit = 4096;
        FixtureTree tree;
        for (int i = 0; i < 150; ++i)  // a report of about 12 KB
            tree.file("folder-with-a-longer-name-" + std::to_string(100 + i) + "/f",
                      static_cast<std::uint64_t>(1000 + i));
        FixtureTree elsewhere;
        const std::string target = output == 0 ? elsewhere.path("old.txt") : tree.path("quorl_result.txt");
        std::string old;
        for (int i = 0; old.size() < 21000; ++i)
            old += "an earlier report, line " + std::to_string(i) + "\r\n";
        writeFile(target, old);
        const fs::path folder = fs::path(target).parent_path();
        const std::vector<fs::path> before = entriesOf(folder);

        QProcessEnvironment extra;
        extra.insert(QString::fromLatin1(kChildTree), QString::fromStdString(tree.root()));
        extra.insert(QString::fromLatin1(kChildTarget), QString::fromStdString(target));
        extra.insert(QString::fromLatin1(kChildOutput), QString::number(output));
        QByteArray output_;
        const int code =
            runChild(QStringLiteral("childReportBeyondTheFileSizeLimit"), QStringLiteral("fsize"),
                     {QStringLiteral("prlimit"), QStringLiteral("--fsize=%1").arg(kLimit)}, {}, extra, output_);
        QVERIFY2(code == 0, output_.constData());
        QVERIFY2(output_.contains("PASS   : TestOutputFaults::childReportBeyondTheFileSizeLimit()"),
                 output_.constData());
        QCOMPARE(bytes(readFile(target)), bytes(old));
        QCOMPARE(entriesOf(folder), before);
    }

    // The child's half of the test above: inside the limit, the report does
    // not fit. The error box, no confirmation, the run on display, the window
    // idle, and a report to the clipboard then works.
    void childReportBeyondTheFileSizeLimit() {
        if (!isChildTask("fsize"))
            QSKIP("a child process's task: reportBeyondTheFileSizeLimitKeepsTheOldFile starts it");
        const std::string root = qEnvironmentVariable(kChildTree).toStdString();
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(root), false};
        prompts.saveFileName = qEnvironmentVariable(kChildTarget);
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        ui.clickExecute();
        const QStringList shown = display(form);
        chooseOutput(form, qEnvironmentVariableIntValue(kChildOutput));
        ui.clickReRun();
        QCOMPARE(prompts.errors, QStringList{kStreamWriteError});
        QCOMPARE(prompts.messages, QStringList());
        QCOMPARE(display(form), shown);
        verifyIdle(form, StartedFrom::ToolBar);
        chooseOutput(form, 2);
        ui.clickReRun();
        QCOMPARE(prompts.messages, QStringList{kSavedToClipboard});
        QCOMPARE(prompts.errors.size(), 1);
        verifyIdle(form, StartedFrom::ToolBar);
    }

    // Something other than a regular file at the report's name: a link in the
    // scanned folder (which may belong to anyone) is never followed, a link
    // chosen in the save dialog is followed to a regular file only, and a
    // FIFO is refused without waiting for a reader. The output step runs in a
    // child process with a time bound, so an open that blocks fails the test
    // instead of hanging it. What the link points to stays as it was.
    void specialTargets_data() {
        QTest::addColumn<int>("output");
        QTest::addColumn<QByteArray>("thing");  // what is made at the report's name
        QTest::addColumn<bool>("saved");        // the report is written (through the link)
        QTest::newRow("planted link to a file") << 1 << QByteArray("link to file") << false;
        QTest::newRow("planted dangling link") << 1 << QByteArray("dangling link") << false;
        QTest::newRow("planted link to /dev/null") << 1 << QByteArray("link to /dev/null") << false;
        QTest::newRow("planted FIFO") << 1 << QByteArray("fifo") << false;
        QTest::newRow("planted link to a FIFO") << 1 << QByteArray("link to fifo") << false;
        QTest::newRow("chosen FIFO") << 0 << QByteArray("fifo") << false;
        QTest::newRow("chosen link to a FIFO") << 0 << QByteArray("link to fifo") << false;
        QTest::newRow("chosen link to a file") << 0 << QByteArray("link to file") << true;
        QTest::newRow("chosen link to a link to a file") << 0 << QByteArray("link to link to file") << true;
        QTest::newRow("chosen dangling link, file made where it points") << 0 << QByteArray("dangling link") << true;
    }
    void specialTargets() {
        QFETCH(int, output);
        QFETCH(QByteArray, thing);
        QFETCH(bool, saved);
        FixtureTree tree;
        buildTree(tree);
        FixtureTree elsewhere;
        const std::string protectedFile = elsewhere.path("protected.txt");
        const std::string protectedText = "kept as it was\n";
        writeFile(protectedFile, protectedText);
        fs::permissions(fs::path(protectedFile), fs::perms::owner_read | fs::perms::owner_write);
        const std::string fifo = elsewhere.path("fifo");
        const std::string target = output == 1 ? tree.path("quorl_result.txt") : elsewhere.path("chosen.txt");
        if (thing == "fifo")
            QVERIFY(makeFifo(target));
        else if (thing == "link to fifo")
            QVERIFY(makeFifo(fifo) && makeLink(target, fifo));
        else if (thing == "link to file")
            QVERIFY(makeLink(target, protectedFile));
        else if (thing == "link to link to file")
            QVERIFY(makeLink(elsewhere.path("middle"), "protected.txt") && makeLink(target, "middle"));
        else if (thing == "dangling link")
            QVERIFY(makeLink(target, elsewhere.path("made.txt")));
        else if (thing == "link to /dev/null")
            QVERIFY(makeLink(target, "/dev/null"));
        const fs::file_status shape = fs::symlink_status(fs::path(target));

        QProcessEnvironment extra;
        extra.insert(QString::fromLatin1(kChildTree), QString::fromStdString(tree.root()));
        extra.insert(QString::fromLatin1(kChildTarget), QString::fromStdString(target));
        extra.insert(QString::fromLatin1(kChildOutput), QString::number(output));
        extra.insert(QString::fromLatin1(kChildSaved), saved ? QStringLiteral("1") : QStringLiteral("0"));
        QByteArray childOutput;
        const int code = runChild(QStringLiteral("childOutputToSpecialTarget"), QStringLiteral("special"), {}, {},
                                  extra, childOutput, 60000);
        QVERIFY2(code == 0, childOutput.constData());
        QVERIFY2(childOutput.contains("PASS   : TestOutputFaults::childOutputToSpecialTarget()"),
                 childOutput.constData());

        // The name keeps what it was: a link stays a link, a FIFO a FIFO.
        QCOMPARE(fs::symlink_status(fs::path(target)).type(), shape.type());
        const std::string reached = thing == "dangling link" ? elsewhere.path("made.txt") : protectedFile;
        if (saved) {
            verifyWholeReport(readFile(reached), tree.root());
        } else {
            QCOMPARE(readFile(protectedFile), protectedText);
            QVERIFY(!fs::exists(fs::path(elsewhere.path("made.txt"))));
        }
        // No file left beside the target but what the test made.
        for (const fs::path& entry : entriesOf(fs::path(target).parent_path()))
            QVERIFY2(!entry.filename().string().starts_with("."), entry.c_str());
    }

    // The child's half of the test above.
    void childOutputToSpecialTarget() {
        if (!isChildTask("special"))
            QSKIP("a child process's task: specialTargets starts it");
        const QString target = qEnvironmentVariable(kChildTarget);
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{qEnvironmentVariable(kChildTree), false};
        prompts.saveFileName = target;
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        chooseOutput(form, qEnvironmentVariableIntValue(kChildOutput));
        ui.clickExecute();
        if (qEnvironmentVariableIntValue(kChildSaved) == 1) {
            QCOMPARE(prompts.errors, QStringList());
            QCOMPARE(prompts.messages, QStringList{kSavedToFile + target});
        } else {
            QCOMPARE(prompts.errors, QStringList{cannotCreateText(target.toStdString())});
            QCOMPARE(prompts.messages, QStringList());
        }
        verifyIdle(form, StartedFrom::ToolBar);
    }

    // Memory that runs out while the report is made (std::bad_alloc from the
    // text's maker): the exception reaches the caller, which tells it, and
    // on its way the new file is gone, a named one too; the old report
    // stays whole.
    void exceptionDuringTheWriteLeavesNothing_data() {
        QTest::addColumn<bool>("named");
        QTest::newRow("unnamed new file") << false;
        QTest::newRow("named new file") << true;
    }
    void exceptionDuringTheWriteLeavesNothing() {
        QFETCH(bool, named);
        FixtureTree elsewhere;
        const std::string target = elsewhere.path("old.txt");
        const std::string old = "an earlier report\r\n";
        writeFile(target, old);
        const std::vector<fs::path> before = entriesOf(fs::path(elsewhere.root()));
        platform::useNamedNewFiles(named);
        bool thrown = false;
        std::size_t namesDuringTheWrite = 0;
        try {
            platform::replaceFileWith(
                target,
                [&](const platform::PieceWriter& write) {
                    write(std::string(4096, 'n'));
                    namesDuringTheWrite = entriesOf(fs::path(elsewhere.root())).size();
                    throw std::bad_alloc();
                    return true;
                },
                platform::TargetLinks::Follow);
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        platform::useNamedNewFiles(false);
        QVERIFY(thrown);
        QCOMPARE(namesDuringTheWrite, before.size() + (named ? 1 : 0));  // the named file was there
        QCOMPARE(bytes(readFile(target)), bytes(old));
        QCOMPARE(entriesOf(fs::path(elsewhere.root())), before);
    }

    // A signal that ends the program while its report is being written (the
    // window leaves the five at their default action): the old report stays
    // whole and no new file is left beside it, the named new file of a file
    // system without unnamed ones included. With an unnamed one not even
    // SIGKILL leaves a file. The child writes until the signal comes; core
    // dumps are off for it (SIGQUIT would make one).
    void signalDuringTheWriteLeavesNothing_data() {
        QTest::addColumn<QString>("signal");  // as `kill -s` takes it
        QTest::addColumn<bool>("named");
        for (const bool named : {false, true})
            for (const char* signal : {"HUP", "INT", "QUIT", "TERM", "ABRT"})
                QTest::newRow(qPrintable(QStringLiteral("SIG%1, %2 new file").arg(signal, named ? "named" : "unnamed")))
                    << signal << named;
        QTest::newRow("SIGKILL, unnamed new file") << "KILL" << false;
    }
    void signalDuringTheWriteLeavesNothing() {
        QFETCH(QString, signal);
        QFETCH(bool, named);
        if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
            QSKIP("prlimit is not installed: no way to start a child without core dumps");
        FixtureTree elsewhere;
        const std::string target = elsewhere.path("old.txt");
        const std::string old = "an earlier report\r\n";
        writeFile(target, old);
        const std::vector<fs::path> before = entriesOf(fs::path(elsewhere.root()));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildTask), QStringLiteral("signal"));
        environment.insert(QString::fromLatin1(kChildTarget), QString::fromStdString(target));
        environment.insert(QString::fromLatin1(kChildSaved), named ? QStringLiteral("1") : QStringLiteral("0"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral("prlimit"),
                    {QStringLiteral("--core=0"), QCoreApplication::applicationFilePath(),
                     QStringLiteral("-nocrashhandler"), QStringLiteral("childWritesUntilEnded")});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        while (!output.contains("writing\n") && child.waitForReadyRead(60'000))
            output += child.readAllStandardOutput();
        QVERIFY2(output.contains("writing\n"), output.constData());
        QCOMPARE(QProcess::execute(QStringLiteral("kill"),
                                   {QStringLiteral("-s"), signal, QString::number(child.processId())}),
                 0);
        QVERIFY(child.waitForFinished(60'000));
        output += child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, output.constData());
        QCOMPARE(bytes(readFile(target)), bytes(old));
        QCOMPARE(entriesOf(fs::path(elsewhere.root())), before);
    }

    // The child's half: a write in many small pieces, as long as a minute,
    // which the signal ends.
    void childWritesUntilEnded() {
        if (!isChildTask("signal"))
            QSKIP("a child process's task: signalDuringTheWriteLeavesNothing starts it");
        platform::useNamedNewFiles(qEnvironmentVariableIntValue(kChildSaved) == 1);
        const auto produce = [](const platform::PieceWriter& write) {
            for (int i = 0; i < 6000; ++i) {
                if (!write(std::string(4096, 'n')))
                    return false;
                if (i == 0) {
                    std::fputs("writing\n", stdout);
                    std::fflush(stdout);
                }
                QThread::msleep(10);
            }
            return true;
        };
        platform::replaceFileWith(qEnvironmentVariable(kChildTarget).toStdString(), produce,
                                  platform::TargetLinks::Follow);
        QFAIL("the write was not ended by the signal");
    }

    // Replacing an existing report keeps its permission bits and leaves no
    // other file; a new one gets the usual mode of a created file. A second
    // name of the old file (a hard link, perhaps planted) keeps the old text:
    // the report is a new file, never written into the old one.
    void replacingKeepsTheRights_data() {
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("rights");  // of the existing file; 0: none there
        QTest::newRow("chosen file, 0640") << 0 << 0640;
        QTest::newRow("result file, 0600") << 1 << 0600;
        QTest::newRow("result file, 0664") << 1 << 0664;
        QTest::newRow("new chosen file") << 0 << 0;
    }
    void replacingKeepsTheRights() {
        QFETCH(int, output);
        QFETCH(int, rights);
        FixtureTree tree;
        buildTree(tree);
        FixtureTree elsewhere;
        const std::string target = output == 1 ? tree.path("quorl_result.txt") : elsewhere.path("chosen.txt");
        const std::string oldText(21000, 'o');
        const std::string secondName = elsewhere.path("second-name");
        if (rights != 0) {
            writeFile(target, oldText);
            fs::permissions(fs::path(target), fs::perms(rights));
            fs::create_hard_link(fs::path(target), fs::path(secondName));
        }
        const std::string reference = elsewhere.path("reference.txt");  // made the usual way, for its mode
        writeFile(reference, "x");
        const std::vector<fs::path> before = entriesOf(fs::path(target).parent_path());
        const CurrentFolderGuard restoreCurrentFolder;
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        prompts.saveFileName = QString::fromStdString(target);
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        chooseOutput(form, output);
        ui.clickExecute();
        QCOMPARE(prompts.errors, QStringList());
        verifyWholeReport(readFile(target), tree.root());
        const fs::perms expected = rights != 0 ? fs::perms(rights) : fs::status(fs::path(reference)).permissions();
        QCOMPARE(int(fs::status(fs::path(target)).permissions()), int(expected));
        if (rights != 0) {
            QCOMPARE(entriesOf(fs::path(target).parent_path()), before);
            QCOMPARE(bytes(readFile(secondName)), bytes(oldText));
        }
    }

    // Clipboard output in a child process on the "minimal" platform plugin,
    // which has no clipboard of the desktop. The program must neither crash
    // nor hang; the child says what it found.
    void clipboardOutputOnAMinimalPlatform() {
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
        QByteArray output;
        const int code = runChild(QStringLiteral("childClipboardOutput"), QStringLiteral("clipboard"), {},
                                  {QStringLiteral("-platform"), QStringLiteral("minimal")}, extra, output);
        QVERIFY2(code == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestOutputFaults::childClipboardOutput()"), output.constData());
        // What the child found, for the log.
        for (const QByteArray& line : output.split('\n'))
            if (line.contains("clipboard output:"))
                qInfo("child process: %s", line.mid(line.indexOf("clipboard output:")).constData());
    }

    // The child's half: a run with clipboard output, twice, then a report to a
    // file; the window stays whole and idle throughout.
    void childClipboardOutput() {
        if (!isChildTask("clipboard"))
            QSKIP("a child process's task: clipboardOutputOnAMinimalPlatform starts it");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("minimal"));
        FixtureTree tree;
        buildTree(tree);
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        ui.clickExecute();
        const QStringList shown = display(form);
        chooseOutput(form, 2);
        ui.clickReRun();
        ui.clickReRun();
        QCOMPARE(prompts.errors, QStringList());
        QCOMPARE(prompts.messages, (QStringList{kSavedToClipboard, kSavedToClipboard}));
        QCOMPARE(display(form), shown);
        verifyIdle(form, StartedFrom::ToolBar);

        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString held = clipboard ? clipboard->text() : QString();
        qInfo("clipboard output: platform %s, clipboard object %s, holds the report: %s",
              qPrintable(QGuiApplication::platformName()), clipboard ? "present" : "absent",
              held.endsWith(QString::fromStdString(kTrailerEnd)) ? "yes (a clipboard of this process only)" : "no");

        chooseOutput(form, 1);
        ui.clickReRun();
        QCOMPARE(prompts.messages.size(), 3);
        verifyWholeReport(readFile(tree.path("quorl_result.txt")), tree.root());
        verifyIdle(form, StartedFrom::ToolBar);
    }
};

QTEST_MAIN(TestOutputFaults)
#include "TestOutputFaults.moc"
