// A whole run through the real window (offscreen): rows, summary lines,
// status texts, abort, depth limit, re-runs.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>
#include <memory>
#include <vector>

#include "DescriptorSqueeze.h"
#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "SteppingClock.h"
#include "WindowChecks.h"
#include "app/EventDescriptors.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "platform/LocaleSeparators.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace {

// Starts `count` threads that each wait until all have started, then end;
// how many started. Each makes its own event context as it starts.
int startThreadsTogether(int count) {
    QSemaphore running;
    QSemaphore release;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back(QThread::create([&] {
            running.release();
            release.acquire();
        }));
        threads.back()->start();
    }
    const bool all = running.tryAcquire(count, 10000);
    release.release(count);
    for (const std::unique_ptr<QThread>& thread : threads)
        thread->wait();
    return all ? count : 0;
}

// Gives the texts of one row as the window shows them: caption, size, bar and share. The caption
// is held as bytes, so bytes that are not UTF-8 come out here as replacement characters; a test
// that needs the exact path reads caption() itself. Callers drop the path with mid(1) where it is
// of no interest.
QStringList rowTexts(TquorlForm& form, std::size_t index) {
    const ResultTable& table = form.resultTable();
    const std::string caption = table.caption(index);
    return {QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), table.subItem(index, 0),
            table.subItem(index, 1), table.subItem(index, 2)};
}

// Which of the locales these tests know the process runs under, told by its
// separators; CTest names the one it meant in PELNARO_TEST_LOCALE.
QString localeInEffect() {
    const platform::NumberSeparators user = platform::userNumberSeparators();
    if (user.thousands == U'.' && user.decimal == U',')
        return QStringLiteral("de_DE");
    if (user.thousands == U'\u202F' && user.decimal == U',')
        return QStringLiteral("fr_FR");
    if (user.thousands == U'\u00A0' && user.decimal == U',')  // the 8-bit one: no U+202F in its character set
        return QStringLiteral("fr_FR.ISO-8859-1");
    return user.thousands == U',' && user.decimal == U'.' ? QStringLiteral("C") : QStringLiteral("other");
}

// The separators of the user's locale while it lives, as the program takes them.
struct UserSeparators {
    UserSeparators() { setNumberSeparators(platform::userNumberSeparators()); }
    // Puts back what initTestCase() set. A failing QCOMPARE returns from the test at once, so the
    // reset sits in a destructor; otherwise later tests would compare against texts with the wrong
    // separators.
    ~UserSeparators() { setNumberSeparators({U',', U'.'}); }
};

}  // namespace

class TestRunScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        setNumberSeparators({U',', U'.'});
        // The toolkit's painting threads stay once started: one that ended
        // would free its descriptor in the middle of a squeeze.
        QThreadPool::globalInstance()->setExpiryTimeout(-1);
    }

    void emptyFolderGivesOneFullRow() {
        FixtureTree tree;
        TquorlForm form;
        FormDriver ui(form);
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t{1});
        QCOMPARE(rowTexts(form, 0), (QStringList{QString::fromStdString(tree.root()), "0 KB", "", "100.00%"}));
        QCOMPARE(ui.infoLine(), QStringLiteral("　1 フォルダ   0 ファイル   0 バイト ( 0 KB / 0.00 MB / 0.0 GB ) "));
        QVERIFY(ui.diskLine().startsWith(QStringLiteral("　ディスク上のサイズ　0 バイト")));
        QVERIFY(form.statusPanelText(0).startsWith(QStringLiteral("アロケーションサイズ　")));
        QCOMPARE(form.statusPanelText(1), QString());
        QCOMPARE(ui.folderLine(), QString::fromStdString(tree.root()));
        QVERIFY(!form.run().running());
        QVERIFY(ui.canExecute());
        QVERIFY(!ui.canAbort());
    }

    // 600 bytes round to 1 KB while the total is 0.59 KB: the root still says
    // 100.00%, next to a bar of 85 characters.
    void treeUnderOneKilobyte() {
        FixtureTree tree;
        tree.file("a", 600);
        TquorlForm form;
        FormDriver ui(form);
        form.RunScan(tree.root());
        QCOMPARE(rowTexts(form, 0).mid(1), (QStringList{"1 KB", QString(85, '|'), "100.00%"}));
        QVERIFY(ui.infoLine().contains(QStringLiteral("600 バイト ( 1 KB / 0.00 MB / 0.0 GB ) ")));
    }

    void rowsOfATreeInPreOrderWithShares() {
        FixtureTree tree;
        tree.file("big/x", 3072);
        tree.file("big/inner/y", 1024);
        tree.file("small", 0);
        TquorlForm form;
        FormDriver ui(form);
        form.RunScan(tree.root());
        const ResultTable& table = form.resultTable();
        QCOMPARE(table.size(), std::size_t{3});
        QCOMPARE(rowTexts(form, 0).mid(1), (QStringList{"4 KB", QString(50, '|'), "100.00%"}));
        QCOMPARE(rowTexts(form, 1),
                 (QStringList{QString::fromStdString(tree.path("big")), "4 KB", QString(50, '|'), "100.00%"}));
        QCOMPARE(rowTexts(form, 2),
                 (QStringList{QString::fromStdString(tree.path("big/inner")), "1 KB", QString(12, '|'), "25.00%"}));
        QCOMPARE(ui.infoLine(),
                 QStringLiteral("　3 フォルダ   3 ファイル   4,096 バイト ( 4 KB / 0.00 MB / 0.0 GB ) "));
    }

    void abortFromTheEventPumpLeavesRawRows() {
        FixtureTree tree;
        tree.files("a", 150, 1);
        tree.folder("b");
        tree.folder("a/c");
        TquorlForm form;
        FormDriver ui(form);
        int pumps = 0;
        form.setEventPumpHook([&] {
            if (++pumps == 1)
                form.btnAbortClick();
        });
        form.RunScan(tree.root());
        QVERIFY(pumps >= 1);
        QVERIFY(ui.infoLine().endsWith(QStringLiteral(" ファイル       処理中断！！")));
        QCOMPARE(form.statusPanelText(1), QStringLiteral("処理が中断されました"));
        QCOMPARE(ui.diskLine(), QString());
        // Every row began is completed with its partial figures, in raw form.
        for (std::size_t i = 0; i < form.resultTable().size(); ++i)
            QCOMPARE(form.resultTable().subItem(i, 1), QStringLiteral("quorl... OK"));
        QVERIFY(!form.run().running());
    }

    void depthLimitReadsTheSpinBoxText_data() {
        QTest::addColumn<QString>("levelText");
        QTest::addColumn<int>("rows");
        QTest::newRow("level 1") << "1" << 2;
        QTest::newRow("typed 0") << "0" << 1;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("not a number") << "x" << 2;
    }
    void depthLimitReadsTheSpinBoxText() {
        QFETCH(QString, levelText);
        QFETCH(int, rows);
        FixtureTree tree;
        tree.file("a/b/c/f", 10);
        TquorlForm form;
        FormDriver ui(form);
        ui.setDepthLimit(true);
        ui.typeLevel(levelText);
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), static_cast<std::size_t>(rows));
        QCOMPARE(form.run().figures().FolderCount, 4);  // every folder is still counted
        QVERIFY(ui.infoLine().contains(QStringLiteral("10 バイト")));
    }

    // A run as a user of the locale sees it: separators from the locale, the
    // root row's fixed "100.00%", and the report copying these texts.
    // 18,841 × 64 KiB: 1,234,763,776 bytes; every size is a whole number of
    // allocation units, so the disk size equals it.
    void summaryLinesInTheUserLocale() {
        const QString locale = localeInEffect();
        if (qEnvironmentVariableIsSet("PELNARO_TEST_LOCALE"))
            QCOMPARE(locale, qEnvironmentVariable("PELNARO_TEST_LOCALE"));
        else if (locale == QStringLiteral("other"))
            QSKIP("no texts written for the separators of this locale");
        const UserSeparators separators;
        constexpr std::uint64_t unit = 65536;
        FixtureTree tree;
        tree.file("f", unit);
        tree.file("big/x", 12000 * unit);
        tree.file("big/inner/y", 6840 * unit);
        FakePrompts prompts;
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        chooseOutput(form, 1);
        form.RunScan(tree.root());

        const QString nb =
            locale == QStringLiteral("fr_FR.ISO-8859-1") ? QStringLiteral("\u00A0") : QStringLiteral("\u202F");
        struct Texts {
            QString info, disk, rootKb, bigKb, bigShare, innerKb, innerShare;
        };
        const Texts c{
            QStringLiteral("　3 フォルダ   3 ファイル   1,234,763,776 バイト ( 1,205,824 KB / 1,177.56 MB / 1.1 GB ) "),
            QStringLiteral("　ディスク上のサイズ　1,234,763,776 バイト ( 1,205,824 KB / 1,177.56 MB / 1.1 GB ) "),
            "1,205,824 KB",
            "1,205,760 KB",
            "99.99%",
            "437,760 KB",
            "36.30%"};
        const Texts de{
            QStringLiteral("　3 フォルダ   3 ファイル   1.234.763.776 バイト ( 1.205.824 KB / 1.177,56 MB / 1,1 GB ) "),
            QStringLiteral("　ディスク上のサイズ　1.234.763.776 バイト ( 1.205.824 KB / 1.177,56 MB / 1,1 GB ) "),
            "1.205.824 KB",
            "1.205.760 KB",
            "99,99%",
            "437.760 KB",
            "36,30%"};
        const QString frBytes = "1" + nb + "234" + nb + "763" + nb + "776";
        const QString frBreakdown = "1" + nb + "205" + nb + "824 KB / 1" + nb + "177,56 MB / 1,1 GB ) ";
        const Texts fr{
            QStringLiteral("　3 フォルダ   3 ファイル   ") + frBytes + QStringLiteral(" バイト ( ") + frBreakdown,
            QStringLiteral("　ディスク上のサイズ　") + frBytes + QStringLiteral(" バイト ( ") + frBreakdown,
            "1" + nb + "205" + nb + "824 KB",
            "1" + nb + "205" + nb + "760 KB",
            "99,99%",
            "437" + nb + "760 KB",
            "36,30%"};
        const Texts& expected = locale == QStringLiteral("de_DE")            ? de
                                : locale.startsWith(QStringLiteral("fr_FR")) ? fr
                                                                             : c;

        QCOMPARE(ui.infoLine(), expected.info);
        QCOMPARE(ui.diskLine(), expected.disk);
        QCOMPARE(form.resultTable().size(), std::size_t{3});
        QCOMPARE(rowTexts(form, 0).mid(1), (QStringList{expected.rootKb, QString(50, '|'), "100.00%"}));
        QCOMPARE(rowTexts(form, 1).mid(1), (QStringList{expected.bigKb, QString(50, '|'), expected.bigShare}));
        QCOMPARE(rowTexts(form, 2).mid(1), (QStringList{expected.innerKb, QString(18, '|'), expected.innerShare}));

        QCOMPARE(prompts.errors, QStringList());
        QCOMPARE(prompts.messages.size(), 1);
        const QString report = QString::fromStdString(readFile(tree.path("quorl_result.txt")));
        for (const QString& text :
             {expected.rootKb, expected.bigKb, expected.bigShare, expected.innerKb, expected.innerShare,
              QStringLiteral("100.00%"), expected.info.trimmed(), expected.disk.trimmed()})
            QVERIFY2(report.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + report));
    }

    // Descriptors running out never make a folder count as empty: the walk
    // gives back what it holds, the scanned folder's own descriptor too, and
    // gets every figure right with a single one free beside those the events
    // need. With none free, the run ends as aborted, says why, and no report
    // is written.
    void descriptorsRunningOut_data() {
        QTest::addColumn<int>("spare");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("rows");
        QTest::newRow("one free, subfolders of the scanned folder")
            << 1 << QStringList{"a/f", "b/f", "c/f"}
            << QStringLiteral("　4 フォルダ   3 ファイル   3,000 バイト ( 3 KB / 0.00 MB / 0.0 GB ) ") << 4;
        QTest::newRow("one free, nested")
            << 1 << QStringList{"a/b/c/f", "a/g", "a/b/h", "x/i", "j"}
            << QStringLiteral("　5 フォルダ   5 ファイル   5,000 バイト ( 5 KB / 0.00 MB / 0.0 GB ) ") << 5;
        QTest::newRow("none free") << 0 << QStringList{"a/f", "b/f", "c/f"}
                                   << QStringLiteral("0 フォルダ   0 ファイル       処理中断！！") << 0;
    }
    void descriptorsRunningOut() {
        QFETCH(int, spare);
        QFETCH(QStringList, files);
        QFETCH(QString, info);
        QFETCH(int, rows);
        FixtureTree tree;
        for (const QString& file : files)
            tree.file(file.toStdString(), 1000);
        FakePrompts prompts;
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        if (spare == 0)
            chooseOutput(form, 1);
        {
            const DescriptorSqueeze squeeze(descriptorsForEvents() + spare);
            form.RunScan(tree.root());
        }
        QCOMPARE(ui.infoLine(), info);
        QCOMPARE(form.statusPanelText(1),
                 spare == 0 ? QStringLiteral("開けるファイル数の上限に達したため、処理が中断されました") : QString());
        QCOMPARE(form.resultTable().size(), static_cast<std::size_t>(rows));
        if (rows > 0)
            QCOMPARE(form.resultTable().subItem(0, 0), QStringLiteral("%1 KB").arg(files.size()));
        QCOMPARE(prompts.messages, QStringList());
        QCOMPARE(prompts.errors, QStringList());
        QVERIFY(!QFile::exists(QString::fromStdString(tree.path("quorl_result.txt"))));
        QVERIFY(!form.run().running());
    }

    // While the walk holds every descriptor it can get, the events still run,
    // and each thread started then (the toolkit's painting threads, the file
    // dialog's gatherer) needs a wake-up descriptor: without one the toolkit
    // ends the program. A chain far deeper than the limit keeps the walk short
    // of descriptors throughout, and at every pump inside it as many threads
    // as the toolkit may start at once are started together.
    void threadsStartedInAPumpFindDescriptors() {
        FixtureTree tree;
        std::string folder;
        constexpr int kDepth = 200;
        for (int level = 0; level < kDepth; ++level) {
            folder += "d/";
            tree.file(folder + "f", 1024);
        }
        const int threadsAtOnce = QThreadPool::globalInstance()->maxThreadCount() + 1;
        FakePrompts prompts;
        TquorlForm form;
        form.setPrompts(&prompts);
        SteppingClock clock;  // events at every refresh point
        form.scanHost().setClock(clock);
        int pumps = 0;
        int started = 0;
        form.setEventPumpHook([&] {
            if (!form.run().running())
                return;
            ++pumps;
            started += startThreadsTogether(threadsAtOnce);
        });
        {
            const DescriptorSqueeze squeeze(descriptorsForEvents() + 3);
            form.RunScan(tree.root());
        }
        form.setEventPumpHook({});
        QVERIFY2(pumps >= 10, QByteArray::number(pumps));
        QCOMPARE(started, pumps * threadsAtOnce);
        QCOMPARE(form.statusPanelText(1), QString());
        QCOMPARE(form.run().figures().FolderCount, kDepth + 1);
        QCOMPARE(form.run().figures().FileCount, kDepth);
        QCOMPARE(form.resultTable().subItem(0, 0), QStringLiteral("%1 KB").arg(kDepth));
    }

    void missingFolderChangesNothing() {
        FixtureTree tree;
        TquorlForm form;
        FormDriver ui(form);
        form.RunScan(tree.root());
        const QString info = ui.infoLine();
        form.RunScan(tree.path("gone"));
        QCOMPARE(ui.infoLine(), info);
        QCOMPARE(ui.folderLine(), QString::fromStdString(tree.root()));
        QCOMPARE(form.resultTable().size(), std::size_t{1});
    }

    // A folder whose name is not UTF-8 is shown with a replacement character
    // but scanned again from its row by its exact bytes.
    void nonUtf8FolderScannedAgainFromItsRow() {
        FixtureTree tree;
        // The bytes 0xFF and 0xFE never occur in valid UTF-8.
        const std::string name = "bad\xff\xfe";
        tree.file(name + "/f", 2048);
        TquorlForm form;
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t{2});
        QVERIFY(rowTexts(form, 1)[0].contains(QChar(0xFFFD)));
        // A copy of the caption's bytes, independent of the table that the next run fills anew.
        // Passing the displayed text instead would name a folder that does not exist.
        const std::string row = form.resultTable().caption(1);
        QCOMPARE(row, tree.path(name));
        form.RunScan(row);
        QCOMPARE(form.lastFolder(), tree.path(name));
        QCOMPARE(form.resultTable().size(), std::size_t{1});
        QCOMPARE(form.resultTable().subItem(0, 0), QStringLiteral("2 KB"));
    }
};

QTEST_MAIN(TestRunScan)
#include "TestRunScan.moc"
