// The window as a user meets it: controls, options, the level box, commands,
// runs from the tool bar and from the list, abort, exit and close during a run.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "WindowChecks.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace {

QString levelText(TquorlForm& form) {
    return FormDriver(form).levelText();
}

}  // namespace

// Each test function builds its own form, so no window state passes from one to the next. A run
// started by a click or by RunScan is over when the call returns, so results are checked right
// after it. Whatever must happen during a run goes into the event pump hook, which the form calls
// while it works. A slot ending in _data supplies the rows for the slot of the same name.
class TestWindow : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test function, so the separators are fixed for the
    // whole class.
    void initTestCase() { setNumberSeparators({U',', U'.'}); }

    // Positions count from the parent widget, so chkLimit at (16, 8) lies inside the option panel,
    // not the window. The four stacked bands must fill the window's height: 29 + 60 + 209 + 19 =
    // 317.
    void controlsStandWhereTheyBelong_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("btnExit") << "btnExit" << QRect(8, 2, 33, 25);
        QTest::newRow("btnExecute") << "btnExecute" << QRect(48, 2, 65, 25);
        QTest::newRow("btnAbort") << "btnAbort" << QRect(114, 2, 25, 25);
        QTest::newRow("btnReRun") << "btnReRun" << QRect(148, 2, 69, 25);
        QTest::newRow("btnOption") << "btnOption" << QRect(264, 2, 89, 25);
        QTest::newRow("chkLimit") << "chkLimit" << QRect(16, 8, 129, 17);
        QTest::newRow("Label1") << "Label1" << QRect(16, 35, 48, 12);
        QTest::newRow("spnLevel") << "spnLevel" << QRect(67, 32, 49, 21);
        QTest::newRow("chkLog") << "chkLog" << QRect(184, 8, 97, 17);
        QTest::newRow("Label2") << "Label2" << QRect(184, 35, 48, 12);
        QTest::newRow("cmbFile") << "cmbFile" << QRect(235, 32, 238, 20);
        QTest::newRow("Panel1") << "Panel1" << QRect(0, 0, 668, 29);
        QTest::newRow("pnlOption") << "pnlOption" << QRect(0, 29, 668, 60);
        QTest::newRow("Panel3") << "Panel3" << QRect(0, 89, 668, 209);
        QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 298, 668, 19);
    }
    // Runs once per data row, with a fresh form each time. The form is shown first because the
    // layout gives the controls their places only then.
    void controlsStandWhereTheyBelong() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(668, 317));
        // Runs parallel to names below: the same index must mean the same control. A new control
        // needs an entry at the same place in both arrays and a row in the data slot.
        QWidget* const controls[] = {&ui.exitButton(),    &ui.executeButton(), &ui.abortButton(),     &ui.reRunButton(),
                                     &ui.optionsButton(), &ui.depthLimitBox(), &ui.levelCaption(),    &ui.levelBox(),
                                     &ui.outputBox(),     &ui.outputCaption(), &ui.outputMethodBox(), &ui.toolBar(),
                                     &ui.optionPanel(),   &ui.linesPanel(),    &ui.statusBar()};
        const char* const names[] = {"btnExit",  "btnExecute", "btnAbort",  "btnReRun", "btnOption",
                                     "chkLimit", "Label1",     "spnLevel",  "chkLog",   "Label2",
                                     "cmbFile",  "Panel1",     "pnlOption", "Panel3",   "StatusBar1"};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (name != QLatin1String(names[i]))
                continue;
            // A control may be wider than given where its text needs it (TestLayoutFit).
            QCOMPARE(controls[i]->pos(), geometry.topLeft());
            QCOMPARE(controls[i]->height(), geometry.height());
            QVERIFY(controls[i]->width() >= geometry.width());
            // Panels, the status bar and the tool bar buttons must match their width exactly; for
            // the rest the given width is only the least allowed.
            if (name == QLatin1String("Panel1") || name == QLatin1String("pnlOption") ||
                name == QLatin1String("Panel3") || name == QLatin1String("StatusBar1") || name.startsWith("btn"))
                QCOMPARE(controls[i]->width(), geometry.width());
        }
    }

    // The form is never shown here: texts, enabled states and column widths must already be right
    // after construction.
    void initialStates() {
        TquorlForm form;
        FormDriver ui(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Pelnaro"));
        QVERIFY(ui.canExit());
        QVERIFY(ui.canExecute());
        QVERIFY(!ui.canAbort());
        QVERIFY(!ui.canReRun());
        QVERIFY(ui.optionsButton().isCheckable() && ui.optionsShown());
        // Qt leaves the keyboard focus where it is when a button with NoFocus is clicked. So a
        // click on the tool bar does not in itself send the level box the focus-out that clamps
        // its number.
        for (QToolButton* button :
             {&ui.exitButton(), &ui.executeButton(), &ui.abortButton(), &ui.reRunButton(), &ui.optionsButton()})
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(!ui.depthLimitChecked() && !ui.outputChecked());
        QVERIFY(!ui.levelCaption().isEnabled() && !ui.levelBox().isEnabled());
        QVERIFY(!ui.outputCaption().isEnabled() && !ui.outputMethodBox().isEnabled());
        QCOMPARE(levelText(form), QStringLiteral("1"));
        QCOMPARE(ui.outputMethodBox().count(), 3);
        // Three entries are on offer but none is chosen yet; -1 is QComboBox's index for no
        // selection.
        QCOMPARE(ui.outputMethod(), -1);
        // The blanks are part of these texts and are compared exactly: full-width spaces here and
        // in the disk line, an ordinary space before the info line.
        QCOMPARE(ui.folderLine(), QStringLiteral("　"));
        QCOMPARE(ui.infoLine(), QStringLiteral(" フォルダ情報"));
        QCOMPARE(ui.diskLine(), QStringLiteral("　　選択フォルダ"));
        QCOMPARE(form.statusPanelText(1), QStringLiteral("　"));
        QCOMPARE(form.statusPanelText(2), QStringLiteral("Pelnaro　V1.2　　"));
        const QStringList headings = {"名前", "サイズ", "構成比率", "％"};
        const int widths[] = {300, 80, 180, 50};
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(ui.list().model()->headerData(column, Qt::Horizontal).toString(), headings[column]);
            // サイズ and ％ widen where their widest figures need it (TestLayoutFit).
            if (column == 1 || column == 3)
                QVERIFY(ui.list().header()->sectionSize(column) >= widths[column]);
            else
                QCOMPARE(ui.list().header()->sectionSize(column), widths[column]);
        }
    }

    // The window grows from 668 x 317 to 868 x 417, and the list must take all of the extra 200 x
    // 100 while the bars keep their heights.
    void resizingGivesTheSpaceToTheList() {
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QSize listBefore = ui.list().size();
        form.resize(868, 417);
        // The layout may follow the resize only after further events, so this waits for the size
        // instead of comparing at once.
        QTRY_COMPARE(ui.list().size(), listBefore + QSize(200, 100));
        QCOMPARE(ui.toolBar().height(), 29);
        QCOMPARE(ui.optionPanel().height(), 60);
        QCOMPARE(ui.statusBar().height(), 19);
        QCOMPARE(ui.infoLabel().width(), 868);
    }

    // Hiding the options shrinks their panel from 60 to 4 pixels instead of removing it, and the
    // list gains the 56 set free. Each check box enables just its own caption and input.
    void optionToggleAndCheckBoxes() {
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int listHeight = ui.list().height();
        ui.clickOptions();
        QVERIFY(!ui.optionsShown());
        QTRY_COMPARE(ui.optionPanel().height(), 4);
        QTRY_COMPARE(ui.list().height(), listHeight + 56);
        ui.clickOptions();
        QTRY_COMPARE(ui.optionPanel().height(), 60);

        ui.clickDepthLimit();
        QVERIFY(ui.levelCaption().isEnabled() && ui.levelBox().isEnabled());
        ui.typeLevel("7");
        ui.clickDepthLimit();
        QVERIFY(!ui.levelCaption().isEnabled() && !ui.levelBox().isEnabled());
        QCOMPARE(levelText(form), QStringLiteral("7"));  // the value stays
        ui.clickOutput();
        QVERIFY(ui.outputCaption().isEnabled() && ui.outputMethodBox().isEnabled());
        ui.clickOutput();
        QVERIFY(!ui.outputCaption().isEnabled() && !ui.outputMethodBox().isEnabled());
    }

    // The level box starts disabled, and Qt drops key events for a disabled widget, so the depth
    // limit is switched on before anything is typed.
    void levelBoxTakesOnlyNumberKeys() {
        TquorlForm form;
        FormDriver ui(form);
        ui.clickDepthLimit();
        LevelSpinBox* box = &ui.levelBox();
        QLineEdit* edit = box->findChild<QLineEdit*>();
        edit->clear();
        // The filter works key by key: letters are dropped, while digits, signs and the point pass
        // even where they make no number. Thus "1a2+-.x" leaves "12+-.".
        QTest::keyClicks(box, "1a2+-.x");
        QCOMPARE(edit->text(), QStringLiteral("12+-."));
        // Return must neither correct the text nor add to it.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("12+-."));
        QCOMPARE(box->levelValue(), 1);  // not a whole number

        // The arrow keys stop at the ends of the range 1 to 32: from 31 the first Up gives 32 and
        // the second changes nothing.
        edit->setText("31");
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("32"));
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("32"));
        // From 2 the first Down gives 1, and the second must not go on to 0.
        edit->setText("2");
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(edit->text(), QStringLiteral("1"));
    }

    // Each row holds the text typed, the text after the focus is lost, and the value read in
    // between. "40" reads as 40 and then becomes "32"; "1.5" reads as 1, yet its text stays, since
    // only whole numbers are clamped.
    void levelBoxClampsWholeNumbersOnFocusOut_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("valueBefore");
        QTest::newRow("above") << "40"
                               << "32" << 40;
        QTest::newRow("zero") << "0"
                              << "1" << 0;
        QTest::newRow("negative") << "-3"
                                  << "1" << -3;
        QTest::newRow("in range") << "5"
                                  << "5" << 5;
        QTest::newRow("not a number") << "1.5"
                                      << "1.5" << 1;
    }
    void levelBoxClampsWholeNumbersOnFocusOut() {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, valueBefore);
        TquorlForm form;
        FormDriver ui(form);
        ui.clickDepthLimit();
        ui.typeLevel(typed);
        QCOMPARE(ui.level(), valueBefore);  // read as typed until it loses focus
        // The event is sent straight to the box, so the test needs neither a shown window nor real
        // keyboard focus.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&ui.levelBox(), &leave);
        QCOMPARE(levelText(form), after);
    }

    // The table has one row per folder, the chosen one included, and none for files: the root and
    // "a" make 2, and adding "b" makes 3 on the second run.
    void executeRunsTheChosenFolderAndReturnsToIdle() {
        FixtureTree tree;
        tree.file("a/f", 5000);
        TquorlForm form;
        FormDriver ui(form);
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        form.setPrompts(&prompts);
        bool sawRunningButtons = false;
        // The hook is called from inside clickExecute. Each call during the run overwrites the
        // flag, so the last one decides; if no call comes while running, the flag stays false and
        // the test fails.
        form.setEventPumpHook([&] {
            if (form.run().running())
                sawRunningButtons = !ui.canExecute() && ui.canAbort() && !ui.canReRun();
        });
        ui.clickExecute();
        QCOMPARE(prompts.folderDialogs, 1);
        QVERIFY(sawRunningButtons);
        QCOMPARE(form.resultTable().size(), std::size_t{2});
        QVERIFY(ui.canExecute() && !ui.canAbort() && ui.canReRun());
        QVERIFY(!form.run().running());
        // A null override cursor shows that the run has taken back any cursor it set.
        QVERIFY(!QApplication::overrideCursor());

        // 再実行 scans the same folder again.
        tree.file("b/g", 100);
        ui.clickReRun();
        QCOMPARE(form.resultTable().size(), std::size_t{3});
    }

    // No folderChoice is set, so the click ends without a scan, yet 再実行 becomes available.
    // Clicking it then must also leave the table empty.
    void cancelledDialogStillEnablesReRun() {
        TquorlForm form;
        FormDriver ui(form);
        FakePrompts prompts;
        form.setPrompts(&prompts);
        ui.clickExecute();
        QCOMPARE(form.resultTable().size(), std::size_t{0});
        QVERIFY(ui.canReRun() && ui.canExecute() && !ui.canAbort());
        // Before any run the folder line holds a full-width space: no folder.
        ui.clickReRun();
        QCOMPARE(form.resultTable().size(), std::size_t{0});
    }

    // A full run would count 31 folders, the 30 made here and the root, so any smaller count shows
    // that the run stopped early.
    void abortButtonStopsATreeRun() {
        FixtureTree tree;
        for (int i = 0; i < 30; ++i)
            tree.folder("d" + std::to_string(i));
        TquorlForm form;
        FormDriver ui(form);
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        form.setPrompts(&prompts);
        form.setEventPumpHook([&] {
            // The hook may be called again after the click, so it clicks only while the run goes
            // on and the button is enabled.
            if (form.run().running() && ui.canAbort())
                ui.clickAbort();
        });
        ui.clickExecute();
        QCOMPARE(form.statusPanelText(1), QStringLiteral("処理が中断されました"));
        QVERIFY(form.run().figures().FolderCount < 31);
        QVERIFY(!form.run().running());
    }

    // A run from the list leaves the buttons alone: the abort button stays
    // disabled, and 実行 ignores clicks while it runs.
    void runFromTheListKeepsTheButtons() {
        FixtureTree tree;
        tree.files("sub", 3, 10);
        TquorlForm form;
        FormDriver ui(form);
        FakePrompts prompts;
        form.setPrompts(&prompts);
        form.RunScan(tree.root());
        // Row 0 is the scanned root, so row 1 is "sub".
        selectRow(form, 1);
        bool abortStayedDisabled = true;
        // Set after the first RunScan, so that only the run from the list is watched. The flag is
        // combined with its old value, so one moment with the abort button enabled is enough to
        // fail the test.
        form.setEventPumpHook([&] {
            abortStayedDisabled = abortStayedDisabled && !ui.canAbort();
            ui.clickExecute();  // ignored while running
        });
        form.ListView1DblClick();
        QVERIFY(abortStayedDisabled);
        // An accepted click on 実行 would have asked for a folder; zero dialogs show that every
        // click was ignored.
        QCOMPARE(prompts.folderDialogs, 0);
        QCOMPARE(form.lastFolder(), tree.path("sub"));
        QCOMPARE(form.resultTable().size(), std::size_t{1});
    }

    // With nothing selected the handler must start no run: the last folder is still the root, and
    // both rows remain.
    void doubleClickWithoutSelectionDoesNothing() {
        FixtureTree tree;
        tree.folder("sub");
        TquorlForm form;
        FormDriver ui(form);
        form.RunScan(tree.root());
        ui.list().clearSelection();
        form.ListView1DblClick();
        QCOMPARE(form.lastFolder(), tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t{2});
    }

    // The list answers a double-click anywhere in it, below the last row too,
    // with the selected row.
    void doubleClickBelowTheRowsRunsTheSelectedRow() {
        FixtureTree tree;
        tree.file("sub/f", 10);
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.RunScan(tree.root());
        selectRow(form, 1);
        QWidget* viewport = ui.list().viewport();
        // Five pixels above the viewport's lower edge. The check after it makes sure that no row
        // reaches this point, as a double-click on a row would not test the case.
        const QPoint below(20, viewport->height() - 5);
        QVERIFY(!ui.list().indexAt(below).isValid());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, below);
        QCOMPARE(form.lastFolder(), tree.path("sub"));
        QCOMPARE(form.resultTable().size(), std::size_t{1});
    }

    // The handler for the popup sets both entries from the list's state each time it is called:
    // off for an empty list, on with a selected row, off again once the selection is gone.
    void popupEnablingFollowsListAndSelection() {
        FixtureTree tree;
        tree.folder("sub");
        TquorlForm form;
        FormDriver ui(form);
        form.PopupMenu1Popup();
        QVERIFY(!ui.canReRunFolder() && !ui.canOpenFolder());
        form.RunScan(tree.root());
        selectRow(form, 0);
        form.PopupMenu1Popup();
        QVERIFY(ui.canReRunFolder() && ui.canOpenFolder());
        // During a run the entries stay as they were.
        ui.list().clearSelection();
        // The selection is already cleared, so a handler that did its work during the run would
        // switch both entries off. That they are still on afterwards shows it left them alone.
        form.setEventPumpHook([&] { form.PopupMenu1Popup(); });
        form.RunScan(tree.root());
        QVERIFY(ui.canReRunFolder() && ui.canOpenFolder());
        // Without the hook the next call comes when the form is idle, and the entries follow the
        // selection again.
        form.setEventPumpHook({});
        form.PopupMenu1Popup();
        QVERIFY(!ui.canReRunFolder() && !ui.canOpenFolder());
    }

    // The exit button stops the run just as the abort button does, with the same status text and a
    // count below 31, and the window is hidden by the time RunScan returns.
    void exitDuringARunStopsItAndCloses() {
        FixtureTree tree;
        for (int i = 0; i < 30; ++i)
            tree.folder("d" + std::to_string(i));
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setEventPumpHook([&] {
            if (form.run().running())
                ui.clickExit();
        });
        form.RunScan(tree.root());
        QVERIFY(!form.isVisible());
        QVERIFY(form.run().figures().FolderCount < 31);
        QCOMPARE(form.statusPanelText(1), QStringLiteral("処理が中断されました"));
    }

    // Closing the window does not stop the run; its report is still written,
    // and the confirmation is not left waiting for a user who is gone.
    void closeDuringARunLetsItFinish() {
        FixtureTree tree;
        for (int i = 0; i < 30; ++i)
            tree.folder("d" + std::to_string(i));
        TquorlForm form;
        FormDriver ui(form);
        FakePrompts prompts;
        form.setPrompts(&prompts);
        // The output box must be checked first, since the method list is disabled until then.
        ui.clickOutput();
        ui.chooseOutputMethod(1);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setEventPumpHook([&] {
            // Closes the window once: later calls find it hidden and do nothing.
            if (form.isVisible())
                form.close();
        });
        form.RunScan(tree.root());
        // All 31 folders are counted, the 30 made above and the root, so the run went on to its
        // end without a window.
        QCOMPARE(form.run().figures().FolderCount, 31);
        QVERIFY(QFile::exists(QString::fromStdString(tree.path("quorl_result.txt"))));
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!form.run().running());
    }
};

// The class with Q_OBJECT stands in this .cpp file, so the moc output has to be included after it;
// without that include its meta-object would be undefined at link time.
QTEST_MAIN(TestWindow)
#include "TestWindow.moc"
