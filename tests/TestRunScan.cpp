// A whole run through the real window (offscreen): rows, summary lines,
// status texts, abort, depth limit, re-runs.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"

namespace {

QStringList rowTexts(TquorlForm& form, std::size_t index) {
    const ResultTable& table = form.resultTable();
    const std::string caption = table.caption(index);
    return {QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), table.subItem(index, 0),
            table.subItem(index, 1), table.subItem(index, 2)};
}

}  // namespace

class TestRunScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }

    void emptyFolderGivesOneFullRow() {
        FixtureTree tree;
        TquorlForm form;
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t{1});
        QCOMPARE(rowTexts(form, 0),
                 (QStringList{QString::fromStdString(tree.root()), "0 KB", "", "100.00%"}));
        QCOMPARE(form.lblInfo->text(),
                 QStringLiteral("　1 フォルダ   0 ファイル   0 バイト ( 0 KB / 0.00 MB / 0.0 GB ) "));
        QVERIFY(form.lblFol->text().startsWith(QStringLiteral("　ディスク上のサイズ　0 バイト")));
        QVERIFY(form.statusPanelText(0).startsWith(QStringLiteral("アロケーションサイズ　")));
        QCOMPARE(form.statusPanelText(1), QString());
        QCOMPARE(form.edtFolder->text(), QString::fromStdString(tree.root()));
        QVERIFY(!runState.Running);
        QVERIFY(form.btnExecute->isEnabled());
        QVERIFY(!form.btnAbort->isEnabled());
    }

    // 600 bytes round to 1 KB while the total is 0.59 KB: the root still says
    // 100.00%, next to a bar of 85 characters.
    void treeUnderOneKilobyte() {
        FixtureTree tree;
        tree.file("a", 600);
        TquorlForm form;
        form.RunScan(tree.root());
        QCOMPARE(rowTexts(form, 0).mid(1), (QStringList{"1 KB", QString(85, '|'), "100.00%"}));
        QVERIFY(form.lblInfo->text().contains(QStringLiteral("600 バイト ( 1 KB / 0.00 MB / 0.0 GB ) ")));
    }

    void rowsOfATreeInPreOrderWithShares() {
        FixtureTree tree;
        tree.file("big/x", 3072);
        tree.file("big/inner/y", 1024);
        tree.file("small", 0);
        TquorlForm form;
        form.RunScan(tree.root());
        const ResultTable& table = form.resultTable();
        QCOMPARE(table.size(), std::size_t{3});
        QCOMPARE(rowTexts(form, 0).mid(1), (QStringList{"4 KB", QString(50, '|'), "100.00%"}));
        QCOMPARE(rowTexts(form, 1), (QStringList{QString::fromStdString(tree.path("big")), "4 KB",
                                                  QString(50, '|'), "100.00%"}));
        QCOMPARE(rowTexts(form, 2), (QStringList{QString::fromStdString(tree.path("big/inner")), "1 KB",
                                                  QString(12, '|'), "25.00%"}));
        QCOMPARE(form.lblInfo->text(),
                 QStringLiteral("　3 フォルダ   3 ファイル   4,096 バイト ( 4 KB / 0.00 MB / 0.0 GB ) "));
    }

    void abortFromTheEventPumpLeavesRawRows() {
        FixtureTree tree;
        tree.files("a", 150, 1);
        tree.folder("b");
        tree.folder("a/c");
        TquorlForm form;
        int pumps = 0;
        form.setEventPumpHook([&] {
            if (++pumps == 1)
                form.btnAbortClick();
        });
        form.RunScan(tree.root());
        QVERIFY(pumps >= 1);
        QVERIFY(form.lblInfo->text().endsWith(QStringLiteral(" ファイル       処理中断！！")));
        QCOMPARE(form.statusPanelText(1), QStringLiteral("処理が中断されました"));
        QCOMPARE(form.lblFol->text(), QString());
        // Every row began is completed with its partial figures, in raw form.
        for (std::size_t i = 0; i < form.resultTable().size(); ++i)
            QCOMPARE(form.resultTable().subItem(i, 1), QStringLiteral("quorl... OK"));
        QVERIFY(!runState.Running);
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
        form.chkLimit->setChecked(true);
        form.spnLevel->findChild<QLineEdit*>()->setText(levelText);
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), static_cast<std::size_t>(rows));
        QCOMPARE(runState.FolderCount, 4);  // every folder is still counted
        QVERIFY(form.lblInfo->text().contains(QStringLiteral("10 バイト")));
    }

    void missingFolderChangesNothing() {
        FixtureTree tree;
        TquorlForm form;
        form.RunScan(tree.root());
        const QString info = form.lblInfo->text();
        form.RunScan(tree.path("gone"));
        QCOMPARE(form.lblInfo->text(), info);
        QCOMPARE(form.edtFolder->text(), QString::fromStdString(tree.root()));
        QCOMPARE(form.resultTable().size(), std::size_t{1});
    }

    // A folder whose name is not UTF-8 is shown with a replacement character
    // but scanned again from its row by its exact bytes.
    void nonUtf8FolderScannedAgainFromItsRow() {
        FixtureTree tree;
        const std::string name = "bad\xff\xfe";
        tree.file(name + "/f", 2048);
        TquorlForm form;
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t{2});
        QVERIFY(rowTexts(form, 1)[0].contains(QChar(0xFFFD)));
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
