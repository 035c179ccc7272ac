// The window's pacing over a fake clock: when the walk sleeps at its refresh
// points, when the count line and the stars handed over at those points are
// drawn, and when the window's events run (each rule alone, then whole walks
// through the window's host).

#include <QTest>
#include <string>

#include <functional>

#include "FixtureTree.h"
#include "app/PacingRule.h"
#include "app/Ration.h"
#include "app/WindowScanHost.h"
#include "run/ScanRun.h"

namespace {

using std::chrono::milliseconds;

// Time passes only when told, or by the length of a sleep; every sleep is
// recorded with the moment it was asked at (`mark`).
class FakeClock : public PacingClock {
public:
    int sleepTakesMs = -1;  // how long a sleep lasts; -1: as long as asked
    int mark = 0;
    QList<int> sleptAt;
    QList<int> sleptMs;

    TimePoint now() override { return now_; }
    void sleepMs(int milliseconds) override {
        sleptAt << mark;
        sleptMs << milliseconds;
        advance(sleepTakesMs < 0 ? milliseconds : sleepTakesMs);
    }
    void advance(int ms) { now_ += milliseconds(ms); }

private:
    TimePoint now_ = TimePoint{} + std::chrono::hours(1);
};

QList<int> everyNth(int step, int last) {
    QList<int> points;
    for (int at = step; at <= last; at += step)
        points << at;
    return points;
}

constexpr int kSleepMs = 10;

struct Drawing {
    PacingClock::TimePoint at;
    std::int32_t folders = -1;
    std::int32_t stars = -1;
};

// The window as its host sees it: what was drawn, and when events ran.
class RecordingWindow : public WindowScanHost::Window {
public:
    explicit RecordingWindow(FakeClock& clock) : clock_(clock) {}

    QList<Drawing> drawings;
    QList<PacingClock::TimePoint> pumpedAt;
    std::function<void()> onPump;

    void drawCountLine(std::int32_t folders, std::int32_t) override {
        if (drawings.isEmpty() || drawings.back().folders >= 0)
            drawings << Drawing{clock_.now(), folders, -1};
        drawings.back().folders = folders;
    }
    void drawProgress(std::int32_t stars) override { drawings << Drawing{clock_.now(), -1, stars}; }
    void publishRows() override {}
    void runPendingEvents() override {
        pumpedAt << clock_.now();
        if (onPump)
            onPump();
    }

private:
    FakeClock& clock_;
};

// The window's host over a fake clock, on which each folder the walker meets
// (it asks whether the run is still on) costs `folderMs`.
// The clock's mark is the refresh point: the walker asks for a sleep at each
// one, and the walk's end is one past the last.
class WalkedHost : public WindowScanHost {
public:
    WalkedHost(ScanRun& run, FakeClock& clock, int folderMs, Window& window)
        : WindowScanHost(run, window), run_(run), clock_(clock), folderMs_(folderMs) {
        setClock(clock);
    }

    // Walks `root` as the window's run does.
    void walk(const std::string& root) {
        run_.start(root);
        beginRun();
        double bytes = 0, alloc = 0;
        scanFolder(root, 0, WalkRequest{}, 4096, bytes, alloc);
        ++clock_.mark;
        endWalk();
        endRun();
        run_.end();
    }

    bool isRunning() override {
        clock_.advance(folderMs_);
        return WindowScanHost::isRunning();
    }
    void sleepMs(int milliseconds) override {
        ++clock_.mark;
        WindowScanHost::sleepMs(milliseconds);
    }

private:
    ScanRun& run_;
    FakeClock& clock_;
    int folderMs_;
};

}  // namespace

class TestPacing : public QObject {
    Q_OBJECT
private slots:
    // Refresh points `walkMs` of walking apart: which of them sleep.
    void ruleOverAFakeClock_data() {
        QTest::addColumn<int>("walkMs");
        QTest::addColumn<int>("sleepTakesMs");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QList<int>>("sleepsAt");
        // One sleep per 100 ms: 90 of walking, 10 of sleeping.
        QTest::newRow("fast folders, 1 ms per ten") << 1 << -1 << 300 << QList<int>{90, 180, 270};
        QTest::newRow("fast folders, 7 ms per ten") << 7 << -1 << 50 << QList<int>{13, 26, 39};
        QTest::newRow("no time passes") << 0 << -1 << 500 << QList<int>{};
        QTest::newRow("just under the budget, 89 ms per ten") << 89 << -1 << 10 << QList<int>{2, 4, 6, 8, 10};
        // As slow as the budget or slower: a sleep at every refresh point.
        QTest::newRow("slow folders, 90 ms per ten") << 90 << -1 << 10 << everyNth(1, 10);
        QTest::newRow("slow folders, 400 ms per ten (a network share)") << 400 << -1 << 10 << everyNth(1, 10);
        // Time asleep is not walking, however long the sleep took.
        QTest::newRow("a sleep that lasts 50 ms") << 10 << 50 << 30 << QList<int>{9, 18, 27};
        QTest::newRow("a sleep that lasts 0 ms") << 10 << 0 << 30 << QList<int>{9, 18, 27};
    }
    void ruleOverAFakeClock() {
        QFETCH(int, walkMs);
        QFETCH(int, sleepTakesMs);
        QFETCH(int, refreshes);
        QFETCH(QList<int>, sleepsAt);
        FakeClock clock;
        clock.sleepTakesMs = sleepTakesMs;
        PacingRule rule(clock);
        rule.start();
        QList<int> answered;
        for (int point = 1; point <= refreshes; ++point) {
            clock.advance(walkMs);
            clock.mark = point;
            if (rule.sleepIfDue(kSleepMs))
                answered << point;
        }
        QCOMPARE(clock.sleptAt, sleepsAt);
        QCOMPARE(answered, sleepsAt);
        QCOMPARE(clock.sleptMs, QList<int>(sleepsAt.size(), kSleepMs));
    }

    // A run begins with a fresh budget: the idle time before it, however long,
    // is no walking.
    void startForgetsTheTimeBefore() {
        FakeClock clock;
        PacingRule rule(clock);
        rule.start();
        clock.advance(3'600'000);
        rule.start();
        clock.advance(89);
        QVERIFY(!rule.sleepIfDue(kSleepMs));
        clock.advance(1);
        QVERIFY(rule.sleepIfDue(kSleepMs));
        QCOMPARE(clock.sleptMs, QList<int>{kSleepMs});
    }

    // Changes `gapMs` apart: which of them are drawn.
    void ration_data() {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QList<int>>("drawnAt");
        QTest::newRow("no time passes: the first only") << 0 << QList<int>{1};
        QTest::newRow("5 ms apart: one in four") << 5 << QList<int>{1, 5, 9, 13, 17};
        QTest::newRow("10 ms apart: one in two") << 10 << QList<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
        QTest::newRow("a frame apart: every one") << 16 << everyNth(1, 20);
        QTest::newRow("a slow disk: every one") << 250 << everyNth(1, 20);
    }
    void ration() {
        QFETCH(int, gapMs);
        QFETCH(QList<int>, drawnAt);
        FakeClock clock;
        Ration ration(kDrawInterval, clock);
        ration.start();
        QList<int> drawn;
        for (int change = 1; change <= 20; ++change) {
            if (ration.takeIfDue())
                drawn << change;
            clock.advance(gapMs);
        }
        QCOMPARE(drawn, drawnAt);

        // A new run draws its first change at once; a drawing forced at the
        // walk's end counts as the last one.
        ration.start();
        QVERIFY(ration.takeIfDue());
        clock.advance(20);
        ration.noteTaken();
        clock.advance(15);
        QVERIFY(!ration.takeIfDue());
        clock.advance(1);
        QVERIFY(ration.takeIfDue());
    }

    // The floor counts from the last one taken, or from the run's start
    // when none was, however long the idle time before the run.
    void overdueCountsFromTheLastOne() {
        FakeClock clock;
        Ration ration(kPumpInterval, clock);
        clock.advance(3'600'000);
        ration.start();
        clock.advance(49);
        QVERIFY(!ration.overdue(kLongestWithoutEvents));
        clock.advance(1);
        QVERIFY(ration.overdue(kLongestWithoutEvents));
        QVERIFY(ration.takeIfDue());
        QVERIFY(!ration.overdue(kLongestWithoutEvents));
        clock.advance(30);
        ration.noteTaken();
        clock.advance(49);
        QVERIFY(!ration.overdue(kLongestWithoutEvents));
        clock.advance(1);
        QVERIFY(ration.overdue(kLongestWithoutEvents));
    }

    // A whole walk in the window's host over 300 empty folders (the root and
    // 299 below it): each folder met costs `folderMs` of walking, so the 30
    // refresh points come 10 × `folderMs` apart. The sleep after the walk is
    // taken whatever the rule says.
    void windowRun_data() {
        QTest::addColumn<int>("folderMs");
        QTest::addColumn<QList<int>>("sleepsAt");  // refresh points; 31 is the walk's end
        QTest::newRow("instant folders") << 0 << QList<int>{31};
        QTest::newRow("fast folders, 10 ms per ten") << 1 << QList<int>{9, 18, 27, 31};
        QTest::newRow("50 ms per ten") << 5 << everyNth(2, 31) + QList<int>{31};
        QTest::newRow("slow folders, 100 ms per ten") << 10 << everyNth(1, 31);
        QTest::newRow("slow folders, 250 ms per ten") << 25 << everyNth(1, 31);
    }
    void windowRun() {
        QFETCH(int, folderMs);
        QFETCH(QList<int>, sleepsAt);
        constexpr int kChildren = 299;
        FixtureTree tree;
        for (int i = 0; i < kChildren; ++i)
            tree.folder("d" + std::to_string(i));
        FakeClock clock;
        RecordingWindow window(clock);
        ScanRun run;
        WalkedHost host(run, clock, folderMs, window);
        host.walk(tree.root());

        QCOMPARE(run.figures().FolderCount, kChildren + 1);
        QCOMPARE(clock.sleptAt, sleepsAt);
        QCOMPARE(clock.sleptMs, QList<int>(sleepsAt.size(), kSleepMs));
        QCOMPARE(host.meter().sleeps, static_cast<long>(sleepsAt.size()));

        // Events run at most once per pump interval during the walk, and never
        // wait longer than the floor (give or take one folder).
        for (int i = 1; i + 1 < window.pumpedAt.size(); ++i) {
            const auto apart = window.pumpedAt[i] - window.pumpedAt[i - 1];
            QVERIFY(apart >= kPumpInterval);
            QVERIFY(apart <= kLongestWithoutEvents + milliseconds(folderMs));
        }
        // Each drawing shows the count line and stars of one refresh point, a
        // frame or more after the one before; where refresh points are a
        // frame or more apart, every one is drawn.
        QVERIFY(!window.drawings.isEmpty());
        for (int i = 0; i < window.drawings.size(); ++i) {
            // The tenth finished visit of each ten is a child but the last,
            // which is the root's.
            const Drawing& drawn = window.drawings[i];
            const int point = drawn.folders == kChildren + 1 ? 30 : (drawn.folders - 1) / 10;
            QVERIFY2(
                drawn.folders == (point < 30 ? 10 * point + 1 : kChildren + 1) && drawn.stars == point % 11,
                qPrintable(
                    QStringLiteral("drawing %1: %2 folders, %3 stars").arg(i).arg(drawn.folders).arg(drawn.stars)));
            if (i > 0 && i + 1 < window.drawings.size())
                QVERIFY(drawn.at - window.drawings[i - 1].at >= kDrawInterval);
        }
        if (10 * folderMs >= kDrawInterval.count())
            QCOMPARE(window.drawings.size(), 30);
        // Once the walk is over, its last texts are drawn whatever the ration.
        QCOMPARE(window.drawings.back().folders, kChildren + 1);
        QCOMPARE(window.drawings.back().stars, 30 % 11);
    }

    // Going down a chain no folder finishes and no file is met: events still
    // run once they have waited the floor, and an abort in one of them stops
    // the walk going deeper.
    void eventsRunDownAChain_data() {
        QTest::addColumn<int>("folderMs");
        QTest::addColumn<int>("abortAtPump");  // 0: no abort
        QTest::newRow("10 ms per folder") << 10 << 0;
        QTest::newRow("1 ms per folder") << 1 << 0;
        QTest::newRow("a slow disk, 120 ms per folder") << 120 << 0;
        QTest::newRow("abort in the third pump") << 10 << 3;
    }
    void eventsRunDownAChain() {
        QFETCH(int, folderMs);
        QFETCH(int, abortAtPump);
        constexpr int kDepth = 400;
        FixtureTree tree;
        tree.chain("chain", kDepth, "c");
        FakeClock clock;
        RecordingWindow window(clock);
        ScanRun run;
        WalkedHost host(run, clock, folderMs, window);
        int finishedAtFirstPump = -1;
        int foldersAtTheAbort = 0;
        window.onPump = [&] {
            const RunFigures& figures = run.figures();
            if (window.pumpedAt.size() == 1)
                finishedAtFirstPump = figures.ProgressTick + 10 * figures.ProgressStars;
            if (window.pumpedAt.size() == abortAtPump) {
                foldersAtTheAbort = figures.FolderCount;
                run.requestStop();
            }
        };
        host.walk(tree.root());

        QVERIFY(window.pumpedAt.size() >= 2);
        QCOMPARE(finishedAtFirstPump, 0);  // the first ran on the way down
        for (int i = 1; i < window.pumpedAt.size(); ++i)
            QVERIFY(window.pumpedAt[i] - window.pumpedAt[i - 1] <= kLongestWithoutEvents + milliseconds(folderMs));
        if (abortAtPump == 0) {
            QCOMPARE(run.figures().FolderCount, kDepth + 2);  // the root, "chain" and the chain below it
            return;
        }
        // No folder begun after the abort: it stopped where the pump ran.
        QVERIFY(foldersAtTheAbort > 1 && foldersAtTheAbort < kDepth);
        QCOMPARE(run.figures().FolderCount, foldersAtTheAbort);
    }
};

QTEST_MAIN(TestPacing)
#include "TestPacing.moc"
