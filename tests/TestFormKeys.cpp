// The window's keys: each reaches its command, is named in its tool tip, and
// acts from the level box too, which keeps its own editing keys.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <map>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "WindowChecks.h"
#include "app/LevelSpinBox.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace {

void showActive(TquorlForm& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form))
        qFatal("the window did not become active");
}

QLineEdit* levelEdit(TquorlForm& form) {
    return &FormDriver(form).levelEdit();
}

}  // namespace

class TestFormKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }

    void toolTipsNameTheKeys_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tip");
        QTest::newRow("実行") << "btnExecute"
                              << "quorlコマンドの実行 (Ctrl+O)";
        QTest::newRow("再実行") << "btnReRun"
                                << "現在のフォルダを再実行 (F5)";
        QTest::newRow("abort") << "btnAbort"
                               << "処理を強制中断 (Esc)";
        QTest::newRow("exit") << "btnExit"
                              << "アプリケーションの終了 (Ctrl+Q)";
        QTest::newRow("追加設定") << "btnOption"
                                  << "追加設定欄を表示 (Ctrl+T)";
    }
    void toolTipsNameTheKeys() {
        QFETCH(QString, button);
        QFETCH(QString, tip);
        TquorlForm form;
        FormDriver ui(form);
        const std::map<QString, QToolButton*> buttons{{"btnExecute", &ui.executeButton()},
                                                      {"btnReRun", &ui.reRunButton()},
                                                      {"btnAbort", &ui.abortButton()},
                                                      {"btnExit", &ui.exitButton()},
                                                      {"btnOption", &ui.optionsButton()}};
        QCOMPARE(buttons.at(button)->toolTip(), tip);
    }

    // Ctrl+O asks for a folder and runs it; F5 runs it again; Ctrl+Q ends
    // the window; from the level box as from the list, and the box takes
    // none of them as text.
    void keysReachTheirCommands_data() {
        QTest::addColumn<bool>("inLevelBox");
        QTest::newRow("list has the focus") << false;
        QTest::newRow("level box has the focus") << true;
    }
    void keysReachTheirCommands() {
        QFETCH(bool, inLevelBox);
        FixtureTree tree;
        tree.file("a/x", 10);
        FakePrompts fake;
        fake.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&fake);
        showActive(form);
        ui.setDepthLimit(true);  // the level box takes the focus only when enabled
        form.chkLimitClick();
        QWidget* target = inLevelBox ? static_cast<QWidget*>(&ui.levelBox()) : &ui.list();
        target->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return target->hasFocus(); }));
        QWidget* focus = QApplication::focusWidget();
        const QString levelBefore = levelEdit(form)->text();

        QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(fake.folderDialogs, 1);
        QCOMPARE(form.lastFolder(), tree.root());
        verifyIdle(form, StartedFrom::ToolBar);
        QCOMPARE(QApplication::focusWidget(), focus);

        // F5: a second run of the same folder.
        int pumps = 0;  // only a run lets events run through the form
        form.setEventPumpHook([&] { ++pumps; });
        QTest::keyClick(focus, Qt::Key_F5);
        QVERIFY(pumps > 0);
        form.setEventPumpHook({});

        QCOMPARE(levelEdit(form)->text(), levelBefore);  // the box took none of them as text
        QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
        QCOMPARE(levelEdit(form)->text(), levelBefore);
        QCOMPARE(fake.folderDialogs, 1);
    }

    // The box's own keys stay its own while the window's keys are bound:
    // typing, arrows, Backspace, Delete, Home, End and the clipboard keys edit
    // the level and start nothing.
    void levelBoxKeepsItsEditingKeys_data() {
        using Keys = QList<QKeySequence>;
        QTest::addColumn<QString>("before");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("digit") << "1" << Keys{Qt::Key_7} << "17";
        QTest::newRow("minus") << "1" << Keys{Qt::Key_Minus} << "1-";
        QTest::newRow("up") << "5" << Keys{Qt::Key_Up} << "6";
        QTest::newRow("down") << "5" << Keys{Qt::Key_Down} << "4";
        QTest::newRow("backspace") << "12" << Keys{Qt::Key_Backspace} << "1";
        QTest::newRow("home, delete") << "12" << Keys{Qt::Key_Home, Qt::Key_Delete} << "2";
        QTest::newRow("left, digit") << "12" << Keys{Qt::Key_Left, Qt::Key_3} << "132";
        QTest::newRow("select all, cut") << "12" << Keys{QKeySequence::SelectAll, QKeySequence::Cut} << "";
        QTest::newRow("backspace, undo") << "12" << Keys{Qt::Key_Backspace, QKeySequence::Undo} << "12";
    }
    void levelBoxKeepsItsEditingKeys() {
        QFETCH(QString, before);
        QFETCH(QList<QKeySequence>, keys);
        QFETCH(QString, after);
        TquorlForm form;
        FormDriver ui(form);
        showActive(form);
        ui.setDepthLimit(true);
        form.chkLimitClick();
        ui.levelBox().setFocus();
        QVERIFY(QTest::qWaitFor([&] { return ui.levelBox().hasFocus(); }));
        levelEdit(form)->setText(before);  // the cursor at the end
        int pumps = 0;
        form.setEventPumpHook([&] { ++pumps; });
        for (const QKeySequence& key : keys)
            QTest::keySequence(QApplication::focusWidget(), key);
        QCOMPARE(levelEdit(form)->text(), after);
        QVERIFY(ui.levelBox().hasFocus());
        QCOMPARE(pumps, 0);
        verifyIdle(form);
    }

    // Esc during a run from the tool bar aborts it, as the abort button does,
    // also from the level box, which has the focus again after 実行; Ctrl+Q
    // from there ends the window during the run.
    void escapeDuringARun_data() {
        QTest::addColumn<bool>("inLevelBox");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("list focused, Esc") << false << QKeySequence(Qt::Key_Escape);
        QTest::newRow("level box focused, Esc") << true << QKeySequence(Qt::Key_Escape);
        QTest::newRow("level box focused, Ctrl+Q") << true << QKeySequence(Qt::CTRL | Qt::Key_Q);
    }
    void escapeDuringARun() {
        QFETCH(bool, inLevelBox);
        QFETCH(QKeySequence, key);
        FixtureTree tree;
        for (int i = 0; i < 30; ++i)
            tree.folder("d" + std::to_string(i));
        FakePrompts fake;
        fake.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&fake);
        showActive(form);
        QWidget* focus = &ui.list();
        if (inLevelBox) {
            ui.setDepthLimit(true);
            form.chkLimitClick();
            focus = &ui.levelBox();
        }
        focus->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return focus->hasFocus(); }));
        bool pressed = false;
        QWidget* pressedIn = nullptr;
        form.setEventPumpHook([&] {
            if (form.run().running() && !pressed && form.run().figures().FolderCount >= 11) {
                pressed = true;
                pressedIn = QApplication::focusWidget();
                QTest::keyClick(pressedIn, key[0].key(), key[0].keyboardModifiers());
            }
        });
        if (inLevelBox) {
            levelEdit(form)->setText("3");
            form.btnExecuteClick();
        } else {
            ui.pressKeyInList(Qt::Key_O, Qt::ControlModifier);
        }
        QVERIFY(pressed);
        QVERIFY(pressedIn == &ui.levelBox() || pressedIn->parent() == &ui.levelBox() || !inLevelBox);
        if (inLevelBox)
            QCOMPARE(levelEdit(form)->text(), QStringLiteral("3"));
        if (key == QKeySequence(Qt::CTRL | Qt::Key_Q)) {
            QVERIFY(!form.isVisible());
            QVERIFY(form.run().figures().FolderCount < 31);
            return;
        }
        QVERIFY(ui.infoLine().endsWith(QStringLiteral("    処理中断！！")));
        QVERIFY(form.run().figures().FolderCount < 31);
        verifyIdle(form, StartedFrom::ToolBar);
    }

    // Enter on a selected row runs that row's folder, as a double-click does;
    // with no row selected it does nothing.
    void enterOnARowRunsIt_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("keypad Enter") << Qt::Key_Enter;
    }
    void enterOnARowRunsIt() {
        QFETCH(Qt::Key, key);
        FixtureTree tree;
        tree.file("a/x", 10);
        tree.file("b/y", 10);
        TquorlForm form;
        FormDriver ui(form);
        showActive(form);
        form.RunScan(tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t(3));
        ui.focusList();
        ui.list().clearSelection();
        ui.pressKeyInList(key);
        QCOMPARE(form.lastFolder(), tree.root());
        const int row = form.resultTable().caption(1) == tree.path("b") ? 1 : 2;
        selectRow(form, row);
        ui.pressKeyInList(key);
        QCOMPARE(form.lastFolder(), tree.path("b"));
        QCOMPARE(form.resultTable().size(), std::size_t(1));
    }

    // Ctrl+C copies the current row's whole path as the list shows it,
    // whichever cell is current: control characters escaped, a long path
    // whole, not the cut text the list draws.
    void ctrlCCopiesTheWholePath_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("column");
        QTest::newRow("plain") << QByteArray("plain") << 0;
        QTest::newRow("newline, size cell current") << QByteArray("a\nb") << 1;
        QTest::newRow("3,000 bytes long") << QByteArray(3000, 'n') << 0;
    }
    void ctrlCCopiesTheWholePath() {
        QFETCH(QByteArray, name);
        QFETCH(int, column);
        // A name holds at most 255 bytes: a long path is made of several.
        FixtureTree tree;
        std::string relative;
        QString copied = QString::fromStdString(tree.root());
        for (qsizetype at = 0; at < name.size(); at += 200) {
            const QByteArray part = name.mid(at, 200);
            relative += (relative.empty() ? "" : "/") + part.toStdString();
            copied += QLatin1Char('/') + QString::fromUtf8(part).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        }
        tree.folder(relative);
        TquorlForm form;
        FormDriver ui(form);
        showActive(form);
        form.RunScan(tree.root());
        const std::size_t last = form.resultTable().size() - 1;
        QCOMPARE(form.resultTable().caption(last), tree.path(relative));
        ui.focusList();
        ui.list().setCurrentIndex(ui.list().model()->index(static_cast<int>(last), column));
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(&ui.list(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // Ctrl+1 to Ctrl+4 click the headings, from the list and from the level
    // box alike (which takes none of them as text): the same sort as a click,
    // and its heading's tip names its key.
    void columnKeysSortAsAClick_data() {
        QTest::addColumn<bool>("inLevelBox");
        QTest::newRow("list has the focus") << false;
        QTest::newRow("level box has the focus") << true;
    }
    void columnKeysSortAsAClick() {
        QFETCH(bool, inLevelBox);
        FixtureTree tree;
        tree.file("b/x", 300);
        tree.file("a/y", 100);
        tree.file("c/z", 200);
        TquorlForm byKey;
        TquorlForm byClick;
        FormDriver ui(byKey);
        showActive(byKey);
        byKey.RunScan(tree.root());
        byClick.RunScan(tree.root());
        ui.setDepthLimit(true);
        byKey.chkLimitClick();
        QWidget* target = inLevelBox ? static_cast<QWidget*>(&ui.levelBox()) : &ui.list();
        target->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return target->hasFocus(); }));
        const QString levelBefore = levelEdit(byKey)->text();
        const auto captions = [](TquorlForm& form) {
            QStringList shown;
            for (std::size_t row = 0; row < form.resultTable().size(); ++row)
                shown << QString::fromStdString(form.resultTable().caption(row));
            return shown;
        };
        for (const int column : {1, 1, 0, 3, 2}) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_1 + column), Qt::ControlModifier);
            byClick.ListView1ColumnClick(column);
            QCOMPARE(captions(byKey), captions(byClick));
            QCOMPARE(byKey.SortColumn, column);
            QCOMPARE(byKey.SortSign, byClick.SortSign);
        }
        QCOMPARE(levelEdit(byKey)->text(), levelBefore);
        for (int column = 0; column < ColumnCount; ++column)
            QCOMPARE(byKey.tableModel().headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                     QStringLiteral("この列で並べ替え (Ctrl+%1)").arg(column + 1));
    }

    // During a run a column's key changes nothing, as a click does nothing then.
    void columnKeysDoNothingDuringARun() {
        FixtureTree tree;
        for (int i = 0; i < 30; ++i)
            tree.file("d" + std::to_string(i) + "/f", 10 * (30 - i));
        TquorlForm form;
        FormDriver ui(form);
        showActive(form);
        bool pressed = false;
        std::vector<std::string> before;
        std::vector<std::string> after;
        form.setEventPumpHook([&] {
            if (pressed || form.resultTable().size() < 11)
                return;
            pressed = true;
            for (std::size_t row = 0; row < form.resultTable().size(); ++row)
                before.push_back(form.resultTable().caption(row));
            QTest::keyClick(&ui.list(), Qt::Key_2, Qt::ControlModifier);
            for (std::size_t row = 0; row < form.resultTable().size(); ++row)
                after.push_back(form.resultTable().caption(row));
        });
        form.RunScan(tree.root());
        QVERIFY(pressed);
        QCOMPARE(after, before);
        QCOMPARE(form.SortSign, (std::array<std::int32_t, 4>{1, 1, 1, 1}));
    }

    // Ctrl+T shows and hides the option panel, as a click on 追加設定 does.
    void ctrlTTogglesTheOptions() {
        TquorlForm form;
        FormDriver ui(form);
        showActive(form);
        ui.focusList();
        QVERIFY(ui.optionsShown());
        const int openHeight = ui.optionPanel().maximumHeight();
        ui.pressKeyInList(Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!ui.optionsShown());
        QVERIFY(ui.optionPanel().maximumHeight() < openHeight);
        ui.pressKeyInList(Qt::Key_T, Qt::ControlModifier);
        QVERIFY(ui.optionsShown());
        QCOMPARE(ui.optionPanel().maximumHeight(), openHeight);
        QCOMPARE(ui.optionsButton().focusPolicy(), Qt::NoFocus);  // the tool bar stays out of the Tab order
    }

    // Shift+F10 on the list opens its pop-up menu.
    void shiftF10OpensThePopup() {
        FixtureTree tree;
        tree.file("a/x", 10);
        TquorlForm form;
        FormDriver ui(form);
        showActive(form);
        form.RunScan(tree.root());
        ui.focusList();
        selectRow(form, 0);
        ui.pressKeyInList(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(QTest::qWaitFor([&] { return ui.rowMenuShown(); }));
        QVERIFY(ui.canReRunFolder());
        ui.rowMenu().hide();
    }
};

QTEST_MAIN(TestFormKeys)
#include "TestFormKeys.moc"
