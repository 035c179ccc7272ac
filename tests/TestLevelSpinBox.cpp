// The level box: a typed value survives the folder dialog of 実行, the
// arrows at the ends of the integer range, and numbers past them.

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <limits>

#include "FixtureTree.h"
#include "FolderDialogDriver.h"
#include "FormDriver.h"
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
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        ui.clickDepthLimit();
        ui.levelBox().setFocus();
        QVERIFY(ui.levelBox().hasFocus());
        ui.levelEdit().selectAll();
        QTest::keyClicks(&ui.levelBox(), "0");
        QCOMPARE(ui.levelText(), QStringLiteral("0"));

        FolderDialogDriver driver([&](FolderDialog& dialog) {
            dialog.pathBox()->setText(QString::fromStdString(tree.root()));
            QTest::keyClick(dialog.pathBox(), Qt::Key_Return);
        });
        ui.clickExecute();
        QVERIFY(driver.answered());
        QCOMPARE(form.resultTable().size(), std::size_t{1});
        QCOMPARE(ui.levelText(), QStringLiteral("0"));

        // Back in the window, the box has the focus again; leaving it for
        // another control still clamps.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(ui.levelBox().hasFocus());
        ui.outputBox().setFocus(Qt::TabFocusReason);
        QCOMPARE(ui.levelText(), QStringLiteral("1"));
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

    // A number past the range of int (or of 64 bits) is clamped as 40 or -3
    // is: when the focus moves to another control, and when a run reads it
    // while the box still holds it as typed.
    void numbersBeyondIntAreClamped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("after");
        QTest::newRow("40") << "40" << 40 << "32";
        QTest::newRow("int's top") << "2147483647" << 2147483647 << "32";
        QTest::newRow("one past int's top") << "2147483648" << 32 << "32";
        QTest::newRow("99999999999") << "99999999999" << 32 << "32";
        QTest::newRow("plus, blanks") << " +99999999999 " << 32 << "32";
        QTest::newRow("past 64 bits") << "123456789012345678901234567890" << 32 << "32";
        QTest::newRow("-3") << "-3" << -3 << "1";
        QTest::newRow("int's bottom") << "-2147483648" << std::numeric_limits<int>::min() << "1";
        QTest::newRow("one past int's bottom") << "-2147483649" << 1 << "1";
        QTest::newRow("-99999999999") << "-99999999999" << 1 << "1";
        QTest::newRow("past 64 bits, negative") << "-99999999999999999999999" << 1 << "1";
        QTest::newRow("in range") << "7" << 7 << "7";
        QTest::newRow("zeros first") << "00000000000000000000012" << 12 << "00000000000000000000012";
        QTest::newRow("digits and a dot") << "99999999999.5" << 1 << "99999999999.5";
        QTest::newRow("a sign alone") << "-" << 1 << "-";
    }
    void numbersBeyondIntAreClamped() {
        QFETCH(QString, typed);
        QFETCH(int, read);
        QFETCH(QString, after);
        LevelSpinBox box;
        editOf(&box)->setText(typed);
        QCOMPARE(box.levelValue(), read);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &leave);
        QCOMPARE(editOf(&box)->text(), after);
    }

    // A run started from the box reads the typed level: a huge one lists the
    // whole tree, as 32 does, not only its root.
    void aRunReadsAHugeLevelAsTheDeepest() {
        FixtureTree tree;
        tree.folder("a/b/c");
        TquorlForm form;
        FormDriver ui(form);
        ui.clickDepthLimit();
        ui.typeLevel("99999999999");
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t{4});
        ui.typeLevel("1");
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t{2});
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
