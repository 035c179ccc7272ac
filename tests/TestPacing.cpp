// The window's pacing over a fake clock: when the walk sleeps at its refresh
// points, and when the count line and the stars handed over at those points
// are drawn (each rule alone, then a whole run in the window).

#include <QLabel>
#include <QTest>
#include <string>

#include "FixtureTree.h"
#include "app/TquorlForm.h"
#include "scan/CountLine.h"
#include "scan/PacingRule.h"
#include "scan/Ration.h"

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
        constexpr int kPoints = 30;
        FixtureTree tree;
        for (int i = 0; i < kChildren; ++i)
            tree.folder("d" + std::to_string(i));
        FakeClock clock;
        TquorlForm form;
        form.scanHost().setClock(clock);
        QStringList progress, countLines;
        QList<PacingClock::TimePoint> pumpedAt;
        form.setEventPumpHook([&] {
            ++clock.mark;
            pumpedAt << clock.now();
            clock.advance(walkMs);
            progress << form.statusPanelText(1);
            countLines << form.lblInfo->text();
        });
        form.RunScan(tree.root());
        form.setEventPumpHook({});

        QCOMPARE(form.run().figures().FolderCount, kChildren + 1);
        QCOMPARE(clock.sleptAt, sleepsAt);
        QCOMPARE(clock.sleptMs, QList<int>(sleepsAt.size(), kSleepMs));
        QCOMPARE(form.scanHost().meter().sleeps, static_cast<long>(sleepsAt.size()));
        // Two more pumps as the run ends: after the walk and at the very end.
        QCOMPARE(progress.size(), kPoints + 2);

        // At each refresh point the labels show the texts of one point, this
        // one or one less than a frame before; a drawing at least a frame
        // after the one before. The tenth finished visit of each ten is a
        // child but the last, which is the root's.
        const auto foldersAt = [&](int point) { return point < kPoints ? 10 * point + 1 : kChildren + 1; };
        const auto shownPoint = [&](int pump) {
            for (int point = pump; point >= 1; --point) {
                if (countLines[pump - 1] == countLineText(foldersAt(point), 0) &&
                    progress[pump - 1] == progressText(point % 11))
                    return point;
            }
            return 0;
        };
        const auto msBetween = [&](int earlier, int later) {
            return std::chrono::duration_cast<milliseconds>(pumpedAt[later - 1] - pumpedAt[earlier - 1]).count();
        };
        int drawnLast = 0;
        for (int point = 1; point <= kPoints; ++point) {
            const int shown = shownPoint(point);
            QVERIFY2(shown > 0,
                     qPrintable(QStringLiteral("refresh point %1: %2").arg(point).arg(countLines[point - 1])));
            if (shown != point)
                QVERIFY(msBetween(shown, point) < kDrawInterval.count());
            if (shown != drawnLast && drawnLast > 0)
                QVERIFY(msBetween(drawnLast, shown) >= kDrawInterval.count());
            drawnLast = shown;
            // A frame or more between refresh points: each one is drawn.
            if (walkMs >= kDrawInterval.count())
                QCOMPARE(shown, point);
        }
        // Once the walk is over, its last texts are drawn whatever the ration.
        QCOMPARE(countLines[kPoints], countLineText(kChildren + 1, 0));
        QCOMPARE(progress[kPoints], progressText(kPoints % 11));
    }
};

QTEST_MAIN(TestPacing)
#include "TestPacing.moc"
