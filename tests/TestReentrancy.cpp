// Handlers run from the event pump in the middle of a real run. Whatever the
// user does then, the run finishes (or aborts) whole: its rows and counts agree
// with a plain walk of the tree, no second run starts inside it, no row moves
// while the walker still has to complete it, and the window ends idle. That
// holds too for the pumps that come after an abort, while the walk unwinds.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "CurrentFolderGuard.h"
#include "FakeFileManager.h"
#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "SteppingClock.h"
#include "WindowChecks.h"
#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "run/SummaryText.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace fs = std::filesystem;

namespace {

using Signs = std::array<std::int32_t, 4>;

const QString kEntered = QStringLiteral("quorl... ");
const QString kDone = QStringLiteral("quorl... OK");
const QString kAbortedStatus = QStringLiteral("処理が中断されました");
const QString kSavedToFile = QStringLiteral("結果を保存しました！\n\r");
const QString kSavedToClipboard = QStringLiteral("結果をクリップボードに保存しました！");

// What a plain walk of the tree with std::filesystem finds: every folder with
// the bytes of all files below it and its depth below the root.
struct PlainWalk {
    std::map<std::string, std::uint64_t> bytes;
    std::map<std::string, int> depth;
    int folders = 0;
    int files = 0;
    std::uint64_t total = 0;

    std::int64_t kilobytes(const std::string& folder) const {
        return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(bytes.at(folder)) / 1024.0));
    }
};

std::uint64_t walkFolder(const fs::path& folder, int depth, PlainWalk& walk) {
    walk.folders += 1;
    std::uint64_t sum = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (fs::is_directory(entry.symlink_status())) {
            sum += walkFolder(entry.path(), depth + 1, walk);
        } else {
            walk.files += 1;
            sum += fs::is_regular_file(entry.symlink_status()) ? entry.file_size() : 0;
        }
    }
    walk.bytes[folder.string()] = sum;
    walk.depth[folder.string()] = depth;
    return sum;
}

PlainWalk plainWalk(const std::string& root) {
    PlainWalk walk;
    walk.total = walkFolder(fs::path(root), 0, walk);
    return walk;
}

// A tree on which a run pumps events many times: 350 files in one folder (a
// pump at its 101st, 202nd and 303rd file) and 137 folders in all (a pump at
// every tenth finished one). Sizes differ, so a size sort would move rows.
void buildBusyTree(FixtureTree& tree) {
    for (int i = 0; i < 350; ++i)
        tree.file("many/f" + std::to_string(i), static_cast<std::uint64_t>(1 + (i * 37) % 900));
    for (int i = 0; i < 60; ++i) {
        const std::string top = "d" + std::to_string(10 + i);
        tree.file(top + "/a", static_cast<std::uint64_t>((i + 1) * 1000 + 300));
        tree.file(top + "/inner/b", static_cast<std::uint64_t>((i * 997) % 20000 + 10));
        if (i % 4 == 0)
            tree.file(top + "/inner/deep/c", static_cast<std::uint64_t>(5000 + i));
    }
}

QStringList captions(const ResultTable& table) {
    QStringList out;
    for (std::size_t i = 0; i < table.size(); ++i)
        out << QString::fromStdString(table.caption(i));
    return out;
}

std::optional<std::size_t> rowOf(const ResultTable& table, const std::string& folder) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table.caption(i) == folder)
            return i;
    return std::nullopt;
}

// A whole number grouped by three digits with ",".
QString grouped(std::uint64_t value) {
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

std::int64_t digitsValue(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits.toLongLong();
}

// A double-click with the mouse on a row of the list, as the window system
// delivers it: press, release, double-click, release.
void doubleClickRow(TquorlForm& form, std::size_t row) {
    FormDriver ui(form);
    const QRect place = ui.list().visualRect(ui.list().model()->index(int(row), 0));
    if (!place.isValid())
        return;
    QWidget* viewport = ui.list().viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, place.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, place.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, place.center());
}

// A real click with the mouse on a column heading.
void clickHeading(TquorlForm& form, int column) {
    FormDriver ui(form);
    QHeaderView* header = ui.list().header();
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

QLineEdit* levelEdit(TquorlForm& form) {
    return &FormDriver(form).levelEdit();
}

// Rows stand in the order the walk began them: the root first, and the rows of
// a folder's subtree right after the folder's row (the nearest listed
// ancestor, when the depth limit hid the folder itself).
void verifyWalkOrder(const ResultTable& table, const std::string& root) {
    QVERIFY(table.size() > 0);
    QCOMPARE(table.caption(0), root);
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < table.size(); ++i)
        index[table.caption(i)] = i;
    for (std::size_t i = 1; i < table.size(); ++i) {
        const std::string caption = table.caption(i);
        std::string ancestor = caption;
        do
            ancestor.resize(ancestor.rfind('/'));
        while (!index.count(ancestor) && ancestor.size() > root.size());
        QVERIFY2(index.count(ancestor), caption.c_str());
        const std::size_t parentRow = index[ancestor];
        QVERIFY2(parentRow < i, caption.c_str());
        for (std::size_t between = parentRow + 1; between < i; ++between)
            QVERIFY2(table.caption(between).starts_with(ancestor + "/"), caption.c_str());
    }
}

// A complete run: every row finished with the size a plain walk gives its
// folder, each folder listed once, the counts and totals of the whole tree.
void verifyCompleteRun(TquorlForm& form, const PlainWalk& walk, const std::string& root) {
    FormDriver ui(form);
    const ResultTable& table = form.resultTable();
    QCOMPARE(form.run().figures().FolderCount, walk.folders);
    QCOMPARE(form.run().figures().FileCount, walk.files);
    QCOMPARE(form.run().figures().TotalBytes, static_cast<double>(walk.total));
    QVERIFY(table.size() > 0);
    QCOMPARE(table.caption(0), root);
    QCOMPARE(table.subItem(0, 2), QStringLiteral("100.00%"));
    std::set<std::string> listed;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string caption = table.caption(i);
        QVERIFY2(walk.bytes.count(caption), caption.c_str());
        QVERIFY2(listed.insert(caption).second, caption.c_str());
        QCOMPARE(table.subItem(i, 0), grouped(std::uint64_t(walk.kilobytes(caption))) + QStringLiteral(" KB"));
    }
    QVERIFY(ui.infoLine().startsWith(
        QStringLiteral("　%1 フォルダ   %2 ファイル   %3 バイト ( ")
            .arg(grouped(std::uint64_t(walk.folders)), grouped(std::uint64_t(walk.files)), grouped(walk.total))));
    QVERIFY(ui.diskLine().startsWith(QStringLiteral("　ディスク上のサイズ　")));
    QCOMPARE(form.statusPanelText(1), QString());
    QCOMPARE(form.lastFolder(), root);
}

// An aborted run: every row began is completed in raw form with a partial
// size (never more than the folder holds), the rows completed before the
// abort with their whole size, and one row per folder visit.
void verifyAbortedRun(TquorlForm& form, const PlainWalk& walk, const std::map<std::string, QString>& doneAtAbort) {
    FormDriver ui(form);
    const ResultTable& table = form.resultTable();
    QVERIFY(ui.infoLine().endsWith(QStringLiteral(" ファイル       処理中断！！")));
    QCOMPARE(form.statusPanelText(1), kAbortedStatus);
    QCOMPARE(ui.diskLine(), QString());
    QCOMPARE(table.size(), std::size_t(form.run().figures().FolderCount));
    QVERIFY(form.run().figures().FolderCount < walk.folders);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string caption = table.caption(i);
        QVERIFY2(walk.bytes.count(caption), caption.c_str());
        QCOMPARE(table.subItem(i, 1), kDone);
        const QString kilobytes = table.subItem(i, 0);
        QCOMPARE(kilobytes, QString::number(digitsValue(kilobytes)));  // raw: no grouping, no unit
        QVERIFY2(digitsValue(kilobytes) <= walk.kilobytes(caption), caption.c_str());
    }
    for (const auto& [caption, kilobytes] : doneAtAbort) {
        const std::optional<std::size_t> row = rowOf(table, caption);
        QVERIFY2(row, caption.c_str());
        QCOMPARE(table.subItem(*row, 0), kilobytes);
        QCOMPARE(digitsValue(kilobytes), walk.kilobytes(caption));
    }
    // The root row holds what the run counted in all.
    QCOMPARE(digitsValue(table.subItem(0, 0)), Round(form.run().figures().TotalBytes / 1024.0));
}

std::map<std::string, QString> doneRows(const ResultTable& table) {
    std::map<std::string, QString> out;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table.subItem(i, 1) == kDone)
            out[table.caption(i)] = table.subItem(i, 0);
    return out;
}

// Which handlers the event pump runs at every pump of a run.
enum Handler : int {
    ColumnClicks = 1 << 0,    // every column, by handler and by the mouse on the heading
    DoubleClick = 1 << 1,     // a row selected, then double-click (handler, mouse) and popM1
    PopupOpens = 1 << 2,      // PopupMenu1Popup with a row selected
    OpenNoRow = 1 << 3,       // popM3 with no row selected
    StartCommands = 1 << 4,   // 実行 and 再実行, by handler and by click
    OptionPanel = 1 << 5,     // 追加設定 toggled
    DepthLimit = 1 << 6,      // 表示する階層を限定 toggled
    LevelText = 1 << 7,       // the level box retyped (the depth limit on from the start, level 1)
    OutputControls = 1 << 8,  // 結果を出力 toggled and the output method changed
    Everything = (1 << 9) - 1,
};

}  // namespace

class TestReentrancy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    // A run from the tool bar with handlers fired at every pump of its walk and
    // of its end. None of them stops it, starts another run or re-orders the
    // rows; the options work and take effect as the program says.
    void handlersDuringARun_data() {
        QTest::addColumn<int>("handlers");
        QTest::newRow("column clicks") << int(ColumnClicks);
        QTest::newRow("double-click and 再実行 entry on a selected row") << int(DoubleClick);
        QTest::newRow("pop-up menu opens") << int(PopupOpens);
        QTest::newRow("open folder without a selected row") << int(OpenNoRow);
        QTest::newRow("実行 and 再実行") << int(StartCommands);
        QTest::newRow("options panel toggled") << int(OptionPanel);
        QTest::newRow("depth limit toggled") << int(DepthLimit);
        QTest::newRow("level box retyped") << int(LevelText);
        QTest::newRow("output controls changed") << int(OutputControls);
        QTest::newRow("all of them at every pump") << int(Everything);
    }
    void handlersDuringARun() {
        QFETCH(int, handlers);
        FixtureTree tree;
        buildBusyTree(tree);
        const PlainWalk walk = plainWalk(tree.root());
        FixtureTree elsewhere;
        const CurrentFolderGuard restoreCurrentFolder;
        const FakeFileManager fileManager;
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        prompts.saveFileName = QString::fromStdString(elsewhere.path("report.txt"));
        TquorlForm form;
        FormDriver ui(form);
        SteppingClock clock;  // events at every refresh point
        form.scanHost().setClock(clock);
        form.setPrompts(&prompts);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (handlers & LevelText) {
            ui.clickDepthLimit();
            levelEdit(form)->setText(QStringLiteral("1"));
        }
        // Idle with an empty list, the pop-up entries are greyed; during the
        // run they must stay so.
        form.PopupMenu1Popup();
        QVERIFY(!ui.canReRunFolder() && !ui.canOpenFolder());

        int pumps = 0;
        struct OutputState {
            bool on = false;
            int method = -1;
        } outputAtTheEnd;
        form.setEventPumpHook([&] {
            // Only the pumps inside the run: not the one before the folder
            // dialog nor the one after the run has returned.
            if (prompts.folderDialogs != 1 || ui.canExecute())
                return;
            ++pumps;
            QVERIFY(form.run().running());
            const ResultTable& table = form.resultTable();
            const QStringList order = captions(table);
            if (handlers & ColumnClicks) {
                for (int column = 0; column < 4; ++column) {
                    form.ListView1ColumnClick(column);
                    clickHeading(form, column);
                }
                QCOMPARE(form.SortColumn, 0);
                QCOMPARE(form.SortSign, (Signs{1, 1, 1, 1}));
            }
            if ((handlers & DoubleClick) && table.size() > 1) {
                selectRow(form, 1);
                form.ListView1DblClick();
                doubleClickRow(form, 1);
                ui.chooseReRunFolder();
            }
            if (handlers & PopupOpens) {
                if (table.size() > 1)
                    selectRow(form, int(table.size()) - 1);
                form.PopupMenu1Popup();
                QVERIFY(!ui.canReRunFolder() && !ui.canOpenFolder());
            }
            if (handlers & OpenNoRow) {
                ui.list().clearSelection();
                ui.chooseOpenFolder();
                form.popM3Click();
            }
            if (handlers & StartCommands) {
                ui.clickExecute();
                ui.clickReRun();
                form.btnExecuteClick();
                form.btnReRunClick();
                QCOMPARE(prompts.folderDialogs, 1);
            }
            if (handlers & OptionPanel)
                ui.clickOptions();
            if (handlers & DepthLimit)
                ui.clickDepthLimit();
            if (handlers & LevelText)
                levelEdit(form)->setText(pumps % 2 ? QStringLiteral("32") : QStringLiteral("x"));
            if (handlers & OutputControls) {
                ui.clickOutput();
                ui.chooseOutputMethod(pumps % 3);
                // Until the summary lines are written, what is set now is what
                // the output step will find.
                if (ui.diskLine().isEmpty())
                    outputAtTheEnd = {ui.outputChecked(), ui.outputMethod()};
            }
            // No second run began and no row moved.
            QCOMPARE(form.lastFolder(), tree.root());
            QCOMPARE(captions(table).mid(0, order.size()), order);
            QCOMPARE(prompts.folderDialogs, 1);
        });
        ui.clickExecute();
        form.setEventPumpHook({});

        QVERIFY2(pumps >= 15, QByteArray::number(pumps));
        verifyIdle(form);
        QVERIFY(ui.canReRun());
        QCOMPARE(prompts.folderDialogs, 1);
        QCOMPARE(prompts.errors, QStringList());
        verifyCompleteRun(form, walk, tree.root());
        verifyWalkOrder(form.resultTable(), tree.root());
        QCOMPARE(form.SortSign, (Signs{1, 1, 1, 1}));
        QVERIFY(!ui.canReRunFolder() && !ui.canOpenFolder());

        // Which folders have rows: all of them, unless the depth limit was on
        // for some visits.
        std::size_t upToLevel1 = 0;
        for (const auto& [folder, depth] : walk.depth)
            upToLevel1 += depth <= 1 ? 1 : 0;
        if (handlers & DepthLimit)
            QVERIFY(form.resultTable().size() <= std::size_t(walk.folders));
        else if (handlers & LevelText)  // the level was read once, as the run began
            QCOMPARE(form.resultTable().size(), upToLevel1);
        else
            QCOMPARE(form.resultTable().size(), std::size_t(walk.folders));

        // The options did what they do at any time.
        QCOMPARE(ui.levelBox().isEnabled(), ui.depthLimitChecked());
        QCOMPARE(ui.outputMethodBox().isEnabled(), ui.outputChecked());
        QTRY_COMPARE(ui.optionPanel().height(), ui.optionsShown() ? 60 : 4);

        // The output step followed the controls as they stood when it came.
        const std::string inFolder = tree.path("quorl_result.txt");
        const std::string chosen = elsewhere.path("report.txt");
        QStringList messages;
        if (outputAtTheEnd.on && outputAtTheEnd.method == 0)
            messages << kSavedToFile + QString::fromStdString(chosen);
        if (outputAtTheEnd.on && outputAtTheEnd.method == 1)
            messages << kSavedToFile + QString::fromStdString(inFolder);
        if (outputAtTheEnd.on && outputAtTheEnd.method == 2)
            messages << kSavedToClipboard;
        QCOMPARE(prompts.messages, messages);
        QCOMPARE(prompts.saveDialogs, outputAtTheEnd.on && outputAtTheEnd.method == 0 ? 1 : 0);
        QCOMPARE(fs::exists(fs::path(chosen)), outputAtTheEnd.on && outputAtTheEnd.method == 0);
        QCOMPARE(fs::exists(fs::path(inFolder)), outputAtTheEnd.on && outputAtTheEnd.method == 1);
        QCOMPARE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("tevlani v1.2\r\n")),
                 outputAtTheEnd.on && outputAtTheEnd.method == 2);

        // Opening a folder with no row selected started nothing: once idle, a
        // selected row is opened, and that is the only folder asked for.
        if (handlers & OpenNoRow) {
            selectRow(form, 0);
            form.popM3Click();
            QTRY_VERIFY(!fileManager.opened().isEmpty());
            QCOMPARE(fileManager.opened(), QStringList{QString::fromStdString(tree.root())});
        }

        // Once idle, a click on the size heading sorts: the root first.
        clickHeading(form, 1);
        QCOMPARE(form.SortSign, (Signs{1, -1, 1, 1}));
        QCOMPARE(form.resultTable().caption(0), tree.root());
        for (std::size_t i = 1; i < form.resultTable().size(); ++i)
            QVERIFY(form.resultTable().row(i - 1).kilobytes >= form.resultTable().row(i).kilobytes);
    }

    // The entry このフォルダを開く works during a run on whatever row is
    // selected then; the run goes on undisturbed.
    void openFolderDuringARun() {
        FixtureTree tree;
        buildBusyTree(tree);
        const PlainWalk walk = plainWalk(tree.root());
        const FakeFileManager fileManager;
        TquorlForm form;
        FormDriver ui(form);
        SteppingClock clock;  // events at every refresh point
        form.scanHost().setClock(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        std::string opened;
        form.setEventPumpHook([&] {
            if (!opened.empty() || form.resultTable().size() < 2)
                return;
            selectRow(form, 1);
            opened = form.resultTable().caption(1);
            ui.chooseOpenFolder();
        });
        form.RunScan(tree.root());
        form.setEventPumpHook({});
        QVERIFY(!opened.empty());
        verifyIdle(form);
        verifyCompleteRun(form, walk, tree.root());
        QTRY_VERIFY(!fileManager.opened().isEmpty());
        QCOMPARE(fileManager.opened(), QStringList{QString::fromStdString(opened)});
    }

    // Handlers that end a run, fired at the third pump inside it: the abort
    // and exit buttons stop it, closing the window lets it finish (its report
    // is written without a confirmation). A run started from the list keeps
    // the abort button disabled, so a click on it does nothing.
    void endingHandlersDuringARun_data() {
        QTest::addColumn<bool>("fromTheList");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("aborts");
        QTest::addColumn<bool>("closes");
        QTest::newRow("abort button") << false << "abort button" << true << false;
        QTest::newRow("abort handler in a run from the list") << true << "abort handler" << true << false;
        QTest::newRow("abort button in a run from the list") << true << "abort button" << false << false;
        QTest::newRow("exit button") << false << "exit button" << true << true;
        QTest::newRow("exit button in a run from the list") << true << "exit button" << true << true;
        QTest::newRow("window closed") << false << "close" << false << true;
        QTest::newRow("window closed in a run from the list") << true << "close" << false << true;
    }
    void endingHandlersDuringARun() {
        QFETCH(bool, fromTheList);
        QFETCH(QString, action);
        QFETCH(bool, aborts);
        QFETCH(bool, closes);
        FixtureTree tree;
        buildBusyTree(tree);
        const PlainWalk walk = plainWalk(tree.root());
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        TquorlForm form;
        FormDriver ui(form);
        SteppingClock clock;  // events at every refresh point
        form.scanHost().setClock(clock);
        form.setPrompts(&prompts);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (fromTheList) {
            form.RunScan(tree.root());
            selectRow(form, 0);
        }
        // The report goes to the scanned folder: written only by a run that ends whole.
        ui.clickOutput();
        ui.chooseOutputMethod(1);

        int pumps = 0;
        std::map<std::string, QString> doneAtTheAction;
        form.setEventPumpHook([&] {
            if (!fromTheList && (prompts.folderDialogs != 1 || ui.canExecute()))
                return;
            if (++pumps != 3)
                return;
            doneAtTheAction = doneRows(form.resultTable());
            if (action == QLatin1String("abort button"))
                ui.clickAbort();
            else if (action == QLatin1String("abort handler"))
                form.btnAbortClick();
            else if (action == QLatin1String("exit button"))
                ui.clickExit();
            else
                form.close();
        });
        if (fromTheList)
            form.ListView1DblClick();
        else
            ui.clickExecute();
        form.setEventPumpHook({});

        QVERIFY(pumps >= 3);
        verifyIdle(form);
        QCOMPARE(form.isVisible(), !closes);
        QCOMPARE(prompts.errors, QStringList());
        QCOMPARE(prompts.folderDialogs, fromTheList ? 0 : 1);
        if (aborts) {
            verifyAbortedRun(form, walk, doneAtTheAction);
            QVERIFY(!fs::exists(fs::path(tree.path("quorl_result.txt"))));
            QCOMPARE(prompts.messages, QStringList());
        } else {
            verifyCompleteRun(form, walk, tree.root());
            QCOMPARE(form.resultTable().size(), std::size_t(walk.folders));
            verifyWalkOrder(form.resultTable(), tree.root());
            QVERIFY(fs::exists(fs::path(tree.path("quorl_result.txt"))));
            // A closed window waits for no confirmation.
            QCOMPARE(prompts.messages.size(), closes ? 0 : 1);
        }
    }

    // The depth limit's box is read as each folder begins, the level once as
    // the run begins: down a chain, the box switched on in one pump and off
    // in a later one leaves exactly the folders begun in between without a
    // row (they lie below the level), while the level retyped meanwhile
    // changes nothing.
    void depthLimitBoxReadAsEachFolderBegins() {
        constexpr int kDepth = 10;
        FixtureTree tree;
        std::vector<std::string> chain{tree.root()};
        std::string level;
        for (int depth = 1; depth <= kDepth; ++depth) {
            level += level.empty() ? "c" : "/c";
            tree.files(level, 150, 1);  // events run at each level's 101st file
            chain.push_back(tree.path(level));
        }
        TquorlForm form;
        FormDriver ui(form);
        SteppingClock clock;  // events at every refresh point
        form.scanHost().setClock(clock);
        ui.clickDepthLimit();
        levelEdit(form)->setText(QStringLiteral("1"));
        ui.clickDepthLimit();  // off as the run begins, the level 1
        QVERIFY(!ui.depthLimitChecked());

        std::int32_t begunAtOn = -1;
        std::int32_t begunAtOff = -1;
        form.setEventPumpHook([&] {
            if (!form.run().running())
                return;
            const std::int32_t begun = form.run().figures().FolderCount;
            if (begunAtOn < 0 && begun >= 3) {
                begunAtOn = begun;
                ui.clickDepthLimit();
                levelEdit(form)->setText(QStringLiteral("9"));
            } else if (begunAtOn >= 0 && begunAtOff < 0 && begun >= begunAtOn + 3) {
                begunAtOff = begun;
                ui.clickDepthLimit();
            }
        });
        form.executeFolder(tree.root());
        form.setEventPumpHook({});

        QVERIFY(begunAtOn >= 3 && begunAtOff > begunAtOn && begunAtOff <= kDepth);
        QCOMPARE(form.run().figures().FolderCount, kDepth + 1);
        QStringList expected;
        for (int depth = 0; depth <= kDepth; ++depth)
            if (depth < begunAtOn || depth >= begunAtOff)
                expected << QString::fromStdString(chain[static_cast<std::size_t>(depth)]);
        QCOMPARE(captions(form.resultTable()), expected);
        QCOMPARE(ui.infoLine(), informationLine(kDepth + 1, 150 * kDepth, 150 * kDepth));
        verifyIdle(form);
    }

    // After an abort the walk still unwinds: the folder being listed counts
    // its remaining files and pumps events on the way, and the run's end pumps
    // twice more, all with Running already clear. Handlers that would start a
    // run or re-order the list must do nothing then, because the walker still
    // completes its rows by their place in the table.
    void handlersWhileAnAbortedWalkUnwinds() {
        FixtureTree tree;
        buildBusyTree(tree);
        const PlainWalk walk = plainWalk(tree.root());
        const std::string many = tree.path("many");
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        TquorlForm form;
        FormDriver ui(form);
        SteppingClock clock;  // events at every refresh point
        form.scanHost().setClock(clock);
        form.setPrompts(&prompts);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        bool aborted = false;
        int pumpsAfterTheAbort = 0;
        int pumpsInsideMany = 0;
        QStringList orderAtTheAbort;
        std::map<std::string, QString> doneAtTheAbort;
        form.setEventPumpHook([&] {
            if (prompts.folderDialogs != 1 || ui.canExecute())
                return;
            const ResultTable& table = form.resultTable();
            const std::optional<std::size_t> manyRow = rowOf(table, many);
            const bool insideMany = manyRow && table.subItem(*manyRow, 1) == kEntered;
            if (!aborted) {
                if (!insideMany)  // wait for the folder of 350 files: its listing goes on after the abort
                    return;
                orderAtTheAbort = captions(table);
                doneAtTheAbort = doneRows(table);
                ui.clickAbort();
                QVERIFY(!form.run().running());
                aborted = true;
                return;
            }
            ++pumpsAfterTheAbort;
            pumpsInsideMany += insideMany ? 1 : 0;
            QVERIFY(!form.run().running());
            // The folder still being listed, and the root, selected in turn:
            // a double-click on either would start a run on a folder.
            for (const std::size_t row : {*manyRow, std::size_t{0}}) {
                selectRow(form, row);
                form.ListView1DblClick();
                doubleClickRow(form, row);
                ui.chooseReRunFolder();
            }
            for (int column = 0; column < 4; ++column) {
                form.ListView1ColumnClick(column);
                clickHeading(form, column);
            }
            form.btnExecuteClick();
            form.btnReRunClick();
            ui.clickExecute();
            ui.clickReRun();
            form.RunScan(tree.root());
            QCOMPARE(captions(table), orderAtTheAbort);
            QCOMPARE(form.SortSign, (Signs{1, 1, 1, 1}));
            QCOMPARE(form.SortColumn, 0);
            QCOMPARE(prompts.folderDialogs, 1);
            QCOMPARE(form.lastFolder(), tree.root());
        });
        ui.clickExecute();
        form.setEventPumpHook({});

        QVERIFY(aborted);
        QVERIFY2(pumpsInsideMany >= 2, QByteArray::number(pumpsInsideMany));  // the 202nd and 303rd file
        QVERIFY(pumpsAfterTheAbort >= pumpsInsideMany + 2);                   // and the two at the run's end
        verifyIdle(form);
        QVERIFY(ui.canReRun());
        QCOMPARE(prompts.folderDialogs, 1);
        QCOMPARE(captions(form.resultTable()), orderAtTheAbort);
        verifyAbortedRun(form, walk, doneAtTheAbort);
        // The folder being listed at the abort counted all its files.
        const std::optional<std::size_t> manyRow = rowOf(form.resultTable(), many);
        QVERIFY(manyRow);
        QCOMPARE(digitsValue(form.resultTable().subItem(*manyRow, 0)), walk.kilobytes(many));
        QVERIFY(form.run().figures().FileCount >= 350);

        // Idle again, the same handlers work: 再実行 runs the whole tree, and a
        // real double-click on a row runs that folder.
        ui.clickReRun();
        verifyIdle(form);
        verifyCompleteRun(form, walk, tree.root());
        QCOMPARE(form.resultTable().size(), std::size_t(walk.folders));
        const std::optional<std::size_t> again = rowOf(form.resultTable(), many);
        QVERIFY(again);
        ui.list().scrollTo(ui.list().model()->index(int(*again), 0));
        selectRow(form, *again);
        doubleClickRow(form, *again);
        QCOMPARE(form.lastFolder(), many);
        QCOMPARE(form.resultTable().size(), std::size_t{1});
        QCOMPARE(form.resultTable().subItem(0, 0),
                 grouped(std::uint64_t(walk.kilobytes(many))) + QStringLiteral(" KB"));
        verifyIdle(form);
    }
};

QTEST_MAIN(TestReentrancy)
#include "TestReentrancy.moc"
