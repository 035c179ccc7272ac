// One run object, two front ends: the same cases through the window's host
// (TquorlForm, offscreen, with its pacing and event pump) and through the
// command line's host (no pacing), each driving a ScanRun. Both must leave the
// same figures and rows, keep what was counted when stopped, and give the
// same report byte for byte. The report written into the scanned folder goes
// into the folder that was walked, or nowhere.

#include <QCheckBox>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "DescriptorSqueeze.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "WindowChecks.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "cli/ReportHost.h"
#include "platform/VolumeInfo.h"
#include "report/ReportText.h"
#include "run/ScanRun.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"
#include "scan/RowRemoval.h"

namespace {

constexpr std::uint64_t KB = 1024;

// Asked with the figures so far; true stops the run.
using StopWhen = std::function<bool(const RunFigures&)>;

struct RunSettings {
    bool depthLimit = false;
    std::int32_t level = 1;
    StopWhen stopWhen;
    std::size_t largestFiles = 0;  // kept by the command line's run (the window keeps its own number)
};

// A front end that runs a folder and hands back the run it drove.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    virtual const ScanRun& run(const std::string& folder, const RunSettings& settings) = 0;
    // Counts the host was told at the walker's refresh points.
    QList<std::int32_t> countedFolders;
};

class WindowFrontEnd : public FrontEnd {
public:
    const ScanRun& run(const std::string& folder, const RunSettings& settings) override {
        ui_.setDepthLimit(settings.depthLimit);
        ui_.setLevel(settings.level);
        form_.setEventPumpHook([this, settings] {
            const RunFigures& figures = form_.run().figures();
            countedFolders << figures.FolderCount;
            if (settings.stopWhen && form_.run().running() && settings.stopWhen(figures))
                form_.btnAbortClick();
        });
        form_.RunScan(folder);
        form_.setEventPumpHook({});
        return form_.run();
    }

private:
    TquorlForm form_;
    FormDriver ui_{form_};
};

class CommandLineFrontEnd : public FrontEnd {
public:
    const ScanRun& run(const std::string& folder, const RunSettings& settings) override {
        run_ = std::make_unique<ScanRun>();
        ScanRun& run = *run_;
        RecordingReportHost host(run, settings, countedFolders);
        run.start(folder);
        run.keepLargestFiles(settings.largestFiles);
        run.walk(host, WalkRequest{.level = settings.level, .depthLimitOn = [on = settings.depthLimit] { return on; }});
        run.finish();
        run.end();
        return run;
    }

private:
    class RecordingReportHost : public ReportHost {
    public:
        RecordingReportHost(ScanRun& run, const RunSettings& settings, QList<std::int32_t>& counted)
            : ReportHost(run, false,
                         [&run, stopWhen = settings.stopWhen] { return stopWhen && stopWhen(run.figures()); }),
              counted_(counted) {}
        void showCountLine(std::int32_t folders, std::int32_t files) override {
            counted_ << folders;
            ReportHost::showCountLine(folders, files);
        }

    private:
        QList<std::int32_t>& counted_;
    };

    std::unique_ptr<ScanRun> run_;
};

std::unique_ptr<FrontEnd> frontEnd(const QString& name) {
    if (name == QLatin1String("window"))
        return std::make_unique<WindowFrontEnd>();
    return std::make_unique<CommandLineFrontEnd>();
}

// 25 folders of three 1 KB files below the root, and one 4 KB file in it:
// 26 folders, 76 files, 79 KB.
void makeTree(FixtureTree& tree) {
    for (int i = 0; i < 25; ++i)
        tree.files("d" + std::to_string(100 + i), 3, KB);
    tree.file("top", 4 * KB);
}

// A host that changes the file system at its first question, which the walk
// asks before anything else: before it would open the folder by its path.
class ChangingHost : public ReportHost {
public:
    ChangingHost(ScanRun& run, std::function<void()> change)
        : ReportHost(run, false, [] { return false; }), change_(std::move(change)) {}
    bool isRunning() override {
        if (change_)
            std::exchange(change_, {})();
        return ReportHost::isRunning();
    }

private:
    std::function<void()> change_;
};

QString reportOf(const ScanRun& run) {
    const std::string text = reportText(run.rows(), run.trailer());
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class TestScanRun : public QObject {
    Q_OBJECT
private slots:
    // What leaves a folder leaves the rows above it that have sums; one left
    // open (a walk ended by memory running out) has none to take from.
    void shrinkingSkipsFoldersLeftOpen() {
        ResultTable table;
        const PathStore::Node top = table.addPath(PathStore::kNoNode, "/t");
        const PathStore::Node a = table.addPath(top, "a");
        const PathStore::Node b = table.addPath(a, "b");
        table.appendRow(top, 0);  // still entered
        const std::size_t rowA = table.appendRow(a, 1);
        const std::size_t rowB = table.appendRow(b, 2);
        table.completeRow(rowB, 0, ByteSum(40), ByteSum(4096), RowCounts{1, 1});
        table.completeRow(rowA, 0, ByteSum(100), ByteSum(8192), RowCounts{2, 3});
        table.shrinkRowsFrom(a, RemovedFigures{ByteSum(40), ByteSum(4096), RowCounts{1, 1}}, RowFigure::Bytes);
        QCOMPARE(table.row(rowA).bytes.toDouble(), 60.0);
        QCOMPARE(table.row(rowA).counts.files, 2u);
        QCOMPARE(table.row(0).bytes.toDouble(), 0.0);
        QCOMPARE(table.row(0).counts.folders, 0u);
    }

    void initTestCase() { setNumberSeparators({U',', U'.'}); }

    void frontEnds_data() {
        QTest::addColumn<QString>("front");
        QTest::newRow("window") << QStringLiteral("window");
        QTest::newRow("command line") << QStringLiteral("command line");
    }

    // A complete run: every folder counted and listed, every row finished.
    void completeRun_data() { frontEnds_data(); }
    void completeRun() {
        QFETCH(QString, front);
        FixtureTree tree;
        makeTree(tree);
        const std::unique_ptr<FrontEnd> end = frontEnd(front);
        const ScanRun& run = end->run(tree.root(), {});
        QVERIFY(!run.running());
        QCOMPARE(run.folder(), tree.root());
        QCOMPARE(run.figures().FolderCount, 26);
        QCOMPARE(run.figures().FileCount, 76);
        QCOMPARE(run.figures().TotalBytes, 79.0 * KB);
        QCOMPARE(run.rows().size(), std::size_t{26});
        for (std::size_t i = 0; i < run.rows().size(); ++i)
            QCOMPARE(run.rows().row(i).phase, RowPhase::Finished);
        QCOMPARE(run.rows().subItem(0, 0), QStringLiteral("79 KB"));
        QCOMPARE(run.rows().subItem(1, 2), QStringLiteral("3.80%"));
        // The walker's refresh points came with growing counts.
        QVERIFY(end->countedFolders.size() >= 2);
        QVERIFY(std::is_sorted(end->countedFolders.begin(), end->countedFolders.end()));
    }

    // A stop during the walk keeps what was counted: no further folder is
    // entered, every row begun is completed with its partial figures, and
    // nothing is finished (so nothing can be reported).
    void stoppedRunKeepsPartialFigures_data() { frontEnds_data(); }
    void stoppedRunKeepsPartialFigures() {
        QFETCH(QString, front);
        FixtureTree tree;
        makeTree(tree);
        RunSettings settings;
        settings.stopWhen = [](const RunFigures& figures) { return figures.FolderCount >= 11; };
        const std::unique_ptr<FrontEnd> end = frontEnd(front);
        const ScanRun& run = end->run(tree.root(), settings);
        QVERIFY(!run.running());
        const std::int32_t folders = run.figures().FolderCount;
        QVERIFY2(folders >= 11 && folders < 26, qPrintable(QString::number(folders)));
        QCOMPARE(run.rows().size(), static_cast<std::size_t>(folders));
        // The root's own file and its listed subfolders' files are in its row.
        QCOMPARE(run.rows().row(0).kilobytes, 4.0 + 3.0 * (folders - 1));
        for (std::size_t i = 0; i < run.rows().size(); ++i)
            QCOMPARE(run.rows().row(i).phase, RowPhase::Done);
        QCOMPARE(run.figures().FileCount, 1 + 3 * (folders - 1));
    }

    // The largest files of a run, whole or stopped: of what it counted.
    void largestFilesOfWhatWasCounted_data() {
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("stopped");
        for (const char* front : {"window", "command line"}) {
            QTest::addRow("%s, complete", front) << QString::fromLatin1(front) << false;
            QTest::addRow("%s, stopped", front) << QString::fromLatin1(front) << true;
        }
    }
    void largestFilesOfWhatWasCounted() {
        QFETCH(QString, front);
        QFETCH(bool, stopped);
        FixtureTree tree;
        makeTree(tree);
        RunSettings settings;
        settings.largestFiles = 1000;
        if (stopped)
            settings.stopWhen = [](const RunFigures& figures) { return figures.FolderCount >= 11; };
        const std::unique_ptr<FrontEnd> end = frontEnd(front);
        const ScanRun& run = end->run(tree.root(), settings);
        const std::vector<LargeFile> files = run.largestFiles();
        QCOMPARE(files.size(), static_cast<std::size_t>(run.figures().FileCount));
        QCOMPARE(files.front().path, tree.path("top"));
        QCOMPARE(files.front().bytes, 4 * KB);
        // The 1 KB files tie: in path order.
        QVERIFY(std::is_sorted(files.begin() + 1, files.end(),
                               [](const LargeFile& a, const LargeFile& b) { return a.path < b.path; }));
    }

    // Kept only when asked, N of them, and none from a new start on.
    void largestFilesOnlyWhenAsked() {
        FixtureTree tree;
        makeTree(tree);
        ScanRun run;
        ReportHost host(run, false, [] { return false; });
        for (const std::size_t most : {std::size_t(0), std::size_t(3)}) {
            run.start(tree.root());
            run.keepLargestFiles(most);
            run.walk(host, WalkRequest{});
            QVERIFY(run.finish());
            run.end();
            QCOMPARE(run.largestFiles().size(), most);
        }
        const std::vector<LargeFile> files = run.largestFiles();
        QCOMPARE(files[2].path, tree.path("d100/f1"));
        run.start(tree.root());
        QVERIFY(run.largestFiles().empty());
    }

    // The depth limit lists the first levels; the sizes still cover all.
    void depthLimit_data() { frontEnds_data(); }
    void depthLimit() {
        QFETCH(QString, front);
        FixtureTree tree;
        tree.file("a/b/c/f", 8 * KB);
        RunSettings settings;
        settings.depthLimit = true;
        settings.level = 1;
        const std::unique_ptr<FrontEnd> end = frontEnd(front);
        const ScanRun& run = end->run(tree.root(), settings);
        QCOMPARE(run.figures().FolderCount, 4);
        QCOMPARE(run.rows().size(), std::size_t{2});
        QCOMPARE(run.rows().caption(1), tree.path("a"));
        QCOMPARE(run.rows().subItem(1, 0), QStringLiteral("8 KB"));
    }

    // The window and the command line give the same report for the same tree.
    void bothFrontEndsReportAlike() {
        FixtureTree tree;
        makeTree(tree);
        tree.file("d101/sub/deeper/g", 123456);
        for (const bool limited : {false, true}) {
            RunSettings settings;
            settings.depthLimit = limited;
            settings.level = 1;
            const std::unique_ptr<FrontEnd> window = frontEnd(QStringLiteral("window"));
            const std::unique_ptr<FrontEnd> commandLine = frontEnd(QStringLiteral("command line"));
            const QString windowReport = reportOf(window->run(tree.root(), settings));
            QCOMPARE(reportOf(commandLine->run(tree.root(), settings)), windowReport);
            QVERIFY(windowReport.contains(QStringLiteral("d101")));
        }
    }

    // Descriptors short as the run starts, where it opens its folder: one
    // free is enough for the whole run, and its report then goes into the
    // folder; with none, the walk ends the run as a want of descriptors, and
    // nothing can be written into the folder. The allocation unit is the
    // volume's either way.
    void descriptorsShortAtTheStart_data() {
        QTest::addColumn<int>("spare");
        QTest::addColumn<bool>("complete");
        QTest::newRow("one free") << 1 << true;
        QTest::newRow("none free") << 0 << false;
    }
    void descriptorsShortAtTheStart() {
        QFETCH(int, spare);
        QFETCH(bool, complete);
        FixtureTree tree;
        makeTree(tree);
        ScanRun run;
        ReportHost host(run, false, [] { return false; });
        {
            const DescriptorSqueeze squeeze(spare);
            run.start(tree.root());
            run.walk(host, WalkRequest{.level = 1, .depthLimitOn = {}});
        }
        QCOMPARE(run.cluster(), platform::allocationUnit(tree.root()));
        QCOMPARE(run.ranOutOfDescriptors(), !complete);
        QCOMPARE(run.finish(), complete);
        run.end();
        QCOMPARE(run.figures().FolderCount, complete ? 26 : 0);
        const FileWriteResult result = run.writeReportIntoFolder("quorl_result.txt");
        QCOMPARE(int(result.outcome), int(complete ? FileWriteOutcome::Written : FileWriteOutcome::CannotCreate));
    }

    // The scanned folder swapped for a link to another folder as the walk
    // begins, and put back (or not) before the report is written into it.
    // What is walked and where quorl_result.txt goes are one folder: the
    // scanned one with its own listing, or nowhere (cannot create); never the
    // other folder's listing in the scanned folder, nor anything in the other.
    void reportGoesIntoTheWalkedFolder_data() {
        QTest::addColumn<bool>("throughLink");  // the folder is chosen as a link to it
        QTest::addColumn<bool>("putBack");      // the swap is undone before the write
        QTest::newRow("swapped, put back") << false << true;
        QTest::newRow("swapped, left") << false << false;
        QTest::newRow("chosen through a link, link turned and back") << true << true;
        QTest::newRow("chosen through a link, link turned") << true << false;
    }
    void reportGoesIntoTheWalkedFolder() {
        namespace fs = std::filesystem;
        QFETCH(bool, throughLink);
        QFETCH(bool, putBack);
        FixtureTree place;
        place.file("scanned/own", 3 * KB);
        place.file("scanned/mine/f", 5 * KB);
        place.file("other/theirs/secret", 7 * KB);
        if (throughLink)
            place.symlink("link", "scanned");
        const std::string chosen = place.path(throughLink ? "link" : "scanned");
        // Swapped by whoever may change the folder's parent: the folder (or the
        // link it was chosen through) renamed aside, a link to the other in its place.
        const fs::path swapped(chosen);
        const fs::path aside(place.path("aside"));
        std::error_code failed;
        const auto swapIn = [&] {
            fs::rename(swapped, aside, failed);
            if (!failed)
                fs::create_directory_symlink("other", swapped, failed);
        };
        const auto swapBack = [&] {
            fs::remove(swapped, failed);
            if (!failed)
                fs::rename(aside, swapped, failed);
        };

        ScanRun run;
        ChangingHost host(run, swapIn);
        run.start(chosen);
        run.walk(host, WalkRequest{.level = 1, .depthLimitOn = {}});
        QVERIFY2(!failed, failed.message().c_str());
        QVERIFY(run.finish());
        run.end();
        if (putBack)
            swapBack();
        QVERIFY2(!failed, failed.message().c_str());
        // The walk went through the folder it started at, whatever the path led to.
        QCOMPARE(run.rows().size(), std::size_t{2});
        QCOMPARE(run.rows().caption(1), chosen + "/mine");
        QCOMPARE(run.figures().TotalBytes, 8.0 * KB);

        const FileWriteResult result = run.writeReportIntoFolder("quorl_result.txt");
        QCOMPARE(int(result.outcome), int(putBack ? FileWriteOutcome::Written : FileWriteOutcome::CannotCreate));
        QVERIFY(!fs::exists(fs::path(place.path("other/quorl_result.txt"))));
        const std::string written = place.path(putBack ? "scanned/quorl_result.txt" : "aside/quorl_result.txt");
        if (putBack) {
            const std::string report = readFile(written);
            QVERIFY(report.find(chosen + "/mine\r\n") != std::string::npos);
            QVERIFY(report.find("theirs") == std::string::npos);
        } else {
            QVERIFY(!fs::exists(fs::path(written)));
        }
    }
};

QTEST_MAIN(TestScanRun)
#include "TestScanRun.moc"
