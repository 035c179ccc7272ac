// The level box: a typed value survives the folder dialog of 実行, and the
// arrows at the ends of the integer range.

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include "FixtureTree.h"
#include "FolderDialogDriver.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "scan/ResultTable.h"

namespace {

QLineEdit* editOf(LevelSpinBox* box) {
    return box->findChild<QLineEdit*>();
}

}  // namespace

class TestLevelSpinBox : public QObject {
    Q_OBJECT
private slots:
    // The dialog takes the activation from the window; that is no move to
    // another control, so the typed 0 stays and only the root is listed.
    void typedZeroSurvivesTheFolderDialog() {
        FixtureTree tree;
        tree.folder("a/b");
        tree.folder("c");
        TquorlForm form;  // the real prompts: a real dialog opens
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.chkLimit->click();
        form.spnLevel->setFocus();
        QVERIFY(form.spnLevel->hasFocus());
        editOf(form.spnLevel)->selectAll();
        QTest::keyClicks(form.spnLevel, "0");
        QCOMPARE(editOf(form.spnLevel)->text(), QStringLiteral("0"));

        FolderDialogDriver driver([&](FolderDialog& dialog) {
            dialog.pathBox()->setText(QString::fromStdString(tree.root()));
            QTest::keyClick(dialog.pathBox(), Qt::Key_Return);
        });
        form.btnExecute->click();
        QVERIFY(driver.answered());
        QCOMPARE(form.resultTable().size(), std::size_t{1});
        QCOMPARE(editOf(form.spnLevel)->text(), QStringLiteral("0"));

        // Back in the window, the box has the focus again; leaving it for
        // another control still clamps.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(form.spnLevel->hasFocus());
        form.chkLog->setFocus(Qt::TabFocusReason);
        QCOMPARE(editOf(form.spnLevel)->text(), QStringLiteral("1"));
    }

    void focusOutClampsOnlyForAnotherControl_data() {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<QString>("after");
        QTest::newRow("tab") << Qt::TabFocusReason << "1";
        QTest::newRow("mouse") << Qt::MouseFocusReason << "1";
        QTest::newRow("window deactivated") << Qt::ActiveWindowFocusReason << "0";
        QTest::newRow("popup") << Qt::PopupFocusReason << "0";
    }
    void focusOutClampsOnlyForAnotherControl() {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(QString, after);
        LevelSpinBox box;
        editOf(&box)->setText("0");
        QFocusEvent leave(QEvent::FocusOut, reason);
        QApplication::sendEvent(&box, &leave);
        QCOMPARE(editOf(&box)->text(), after);
    }

    void arrowsStepWithoutOverflow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("top, up") << "2147483647" << int(Qt::Key_Up) << "32";
        QTest::newRow("top, down") << "2147483647" << int(Qt::Key_Down) << "32";
        QTest::newRow("bottom, down") << "-2147483648" << int(Qt::Key_Down) << "1";
        QTest::newRow("bottom, up") << "-2147483648" << int(Qt::Key_Up) << "1";
    }
    void arrowsStepWithoutOverflow() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, after);
        LevelSpinBox box;
        editOf(&box)->setText(typed);
        QTest::keyClick(&box, Qt::Key(key));
        QCOMPARE(editOf(&box)->text(), after);
    }
};

QTEST_MAIN(TestLevelSpinBox)
#include "TestLevelSpinBox.moc"
