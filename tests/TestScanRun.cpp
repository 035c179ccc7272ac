// One run object, two front ends: the same cases through the window's host
// (TquorlForm, offscreen, with its pacing and event pump) and through the
// command line's host (no pacing), each driving a ScanRun. Both must leave the
// same figures and rows, keep what was counted when stopped, and give the
// same report byte for byte.

#include <QCheckBox>
#include <QTest>
#include <functional>
#include <memory>

#include "FixtureTree.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "cli/ReportHost.h"
#include "report/ReportText.h"
#include "run/ScanRun.h"
#include "scan/NumberText.h"

namespace {

constexpr std::uint64_t KB = 1024;

// Asked with the figures so far; true stops the run.
using StopWhen = std::function<bool(const RunFigures&)>;

struct RunSettings {
    bool depthLimit = false;
    std::int32_t level = 1;
    StopWhen stopWhen;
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
        form_.chkLimit->setChecked(settings.depthLimit);
        form_.spnLevel->setLevelValue(settings.level);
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
};

class CommandLineFrontEnd : public FrontEnd {
public:
    const ScanRun& run(const std::string& folder, const RunSettings& settings) override {
        run_ = std::make_unique<ScanRun>();
        ScanRun& run = *run_;
        RecordingReportHost host(run, settings, countedFolders);
        run.start(folder);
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

QString reportOf(const ScanRun& run) {
    const std::string text = reportText(run.rows(), run.trailer());
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class TestScanRun : public QObject {
    Q_OBJECT
private slots:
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
};

QTEST_MAIN(TestScanRun)
#include "TestScanRun.moc"
