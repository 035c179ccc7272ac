// The window's pacing over a fake clock: when the walk sleeps at its refresh
// points (the rule alone, then a whole run in the window), and that the count
// line and the stars still change at every tenth finished folder whether it
// sleeps there or not.

#include <QLabel>
#include <QtTest>
#include <string>

#include "FixtureTree.h"
#include "app/TquorlForm.h"
#include "scan/CountLine.h"
#include "scan/PacingRule.h"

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

    // A whole run in the window over 300 empty folders (the root and 299
    // below it): 30 refresh points, each `walkMs` of walking after the one
    // before. The sleep after the walk is taken whatever the rule says.
    void windowRun_data() {
        QTest::addColumn<int>("walkMs");
        QTest::addColumn<QList<int>>("sleepsAt");  // refresh points; 31 is the run's end
        QTest::newRow("instant folders") << 0 << QList<int>{31};
        QTest::newRow("fast folders, 10 ms per ten") << 10 << QList<int>{9, 18, 27, 31};
        QTest::newRow("45 ms per ten") << 45 << everyNth(2, 31) + QList<int>{31};
        QTest::newRow("slow folders, 90 ms per ten") << 90 << everyNth(1, 31);
        QTest::newRow("slow folders, 250 ms per ten") << 250 << everyNth(1, 31);
    }
    void windowRun() {
        QFETCH(int, walkMs);
        QFETCH(QList<int>, sleepsAt);
        constexpr int kChildren = 299;
        FixtureTree tree;
        for (int i = 0; i < kChildren; ++i)
            tree.folder("d" + std::to_string(i));
        FakeClock clock;
        TquorlForm form;
        form.setPacingClock(clock);
        QStringList progress, countLines;
        form.setEventPumpHook([&] {
            ++clock.mark;
            clock.advance(walkMs);
            progress << form.statusPanelText(1);
            countLines << form.lblInfo->text();
        });
        form.RunScan(tree.root());
        form.setEventPumpHook({});

        QCOMPARE(form.run().figures().FolderCount, kChildren + 1);
        QCOMPARE(clock.sleptAt, sleepsAt);
        QCOMPARE(clock.sleptMs, QList<int>(sleepsAt.size(), kSleepMs));
        // Two more pumps as the run ends: after the walk and at the very end.
        QCOMPARE(progress.size(), 32);
        for (int point = 1; point <= 30; ++point) {
            // The tenth finished visit of each ten is a child but the last,
            // which is the root's.
            const int folders = point < 30 ? 10 * point + 1 : kChildren + 1;
            QCOMPARE(progress[point - 1], progressText(point % 11));
            QCOMPARE(countLines[point - 1], countLineText(folders, 0));
        }
        QCOMPARE(form.pacing().sleeps, static_cast<long>(sleepsAt.size()));
    }
};

QTEST_MAIN(TestPacing)
#include "TestPacing.moc"
