// The level box: a typed value survives the folder dialog of 実行, the arrows
// at the ends of the integer range, and the locale's decimal separator.

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "FixtureTree.h"
#include "app/FolderDialog.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace {

QLineEdit* editOf(LevelSpinBox* box) {
    return box->findChild<QLineEdit*>();
}

// Answers the real folder dialog once it is the active modal window: types
// `path` into its path box and presses Enter, as a user would.
class FolderDialogDriver : public QObject {
public:
    explicit FolderDialogDriver(QString path) : path_(std::move(path)) {
        connect(&timer_, &QTimer::timeout, this, &FolderDialogDriver::poll);
        timer_.start(10);
    }
    bool answered() const { return answered_; }

private:
    void poll() {
        auto* dialog = qobject_cast<FolderDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow())
            return;
        timer_.stop();
        dialog->pathBox()->setText(path_);
        QTest::keyClick(dialog->pathBox(), Qt::Key_Return);
        answered_ = true;
    }

    QTimer timer_;
    QString path_;
    bool answered_ = false;
};

}  // namespace

class TestLevelSpinBox : public QObject {
    Q_OBJECT
private slots:
    void init() { setNumberSeparators({U',', U'.'}); }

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

        FolderDialogDriver driver(QString::fromStdString(tree.root()));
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
