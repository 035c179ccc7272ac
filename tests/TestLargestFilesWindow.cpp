// The largest files' window beside the main window: filled as a run ends
// (an aborted one with what it counted), emptied as the next starts, opened
// by F8 and by the list's menu, sorted by a click on a heading, and opening
// a file's folder only for files on this disk.
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <fstream>

#include "FakeFileManager.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "app/LargestFilesModel.h"
#include "app/LargestFilesWindow.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"

namespace {

constexpr std::uint64_t KB = 1024;

// 12 folders of two files each, and the largest file in the root.
void makeTree(FixtureTree& tree) {
    for (int i = 0; i < 12; ++i) {
        tree.file("d" + std::to_string(10 + i) + "/small", KB);
        tree.file("d" + std::to_string(10 + i) + "/mid", 2 * KB + static_cast<std::uint64_t>(i));
    }
    tree.file("huge", 2000 * KB);
}

QString cell(const LargestFilesWindow& window, int row, int column) {
    return window.model().index(row, column).data().toString();
}

void showActive(QWidget& widget) {
    widget.show();
    QApplication::setActiveWindow(&widget);
    if (!QTest::qWaitForWindowActive(&widget))
        qFatal("the window did not become active");
}

}  // namespace

class TestLargestFilesWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }

    // Filled as a run ends, biggest first in the list's kilobytes; emptied
    // while the next run goes; an aborted run shows what it counted.
    void followsTheRuns() {
        FixtureTree tree;
        makeTree(tree);
        TquorlForm form;
        FormDriver ui(form);
        LargestFilesWindow& window = ui.largestFiles();
        form.RunScan(tree.root());
        QCOMPARE(window.model().rowCount(), 25);
        QCOMPARE(cell(window, 0, LargestFilesModel::SizeColumn), QStringLiteral("2,000 KB"));
        QCOMPARE(cell(window, 0, LargestFilesModel::PathColumn), QString::fromStdString(tree.path("huge")));
        QCOMPARE(cell(window, 1, LargestFilesModel::PathColumn), QString::fromStdString(tree.path("d21/mid")));
        QCOMPARE(cell(window, 24, LargestFilesModel::SizeColumn), QStringLiteral("1 KB"));

        int shownDuringTheRun = -1;
        form.setEventPumpHook([&] {
            if (form.run().running() && shownDuringTheRun < 0)
                shownDuringTheRun = window.model().rowCount();
            if (form.run().running() && form.run().figures().FolderCount >= 5)
                form.btnAbortClick();
        });
        form.RunScan(tree.root());
        form.setEventPumpHook({});
        QCOMPARE(shownDuringTheRun, 0);
        const std::int32_t counted = form.run().figures().FileCount;
        QVERIFY(counted < 25);
        QCOMPARE(window.model().rowCount(), counted);
    }

    // F8 anywhere in the main window, and the list's menu entry, below the
    // others; the window is one of its own, titled as the program.
    void opensByKeyAndMenu() {
        TquorlForm form;
        FormDriver ui(form);
        LargestFilesWindow& window = ui.largestFiles();
        QVERIFY(window.isWindow());
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("Pelnaro")));
        showActive(form);
        QVERIFY(!window.isVisible());
        QTest::keyClick(&form, Qt::Key_F8);
        QVERIFY(window.isVisible());
        window.close();
        QVERIFY(!window.isVisible());
        const QList<QAction*> entries = ui.rowMenu().actions();
        QVERIFY(entries.indexOf(form.popM3) < entries.indexOf(form.popLargestFiles));
        ui.chooseLargestFiles();
        QVERIFY(window.isVisible());
        window.close();
    }

    // A click on パス sorts by path, a second one the other way; サイズ
    // again biggest first (its second click), ties by path ascending.
    void sortsByAHeadingClick() {
        FixtureTree tree;
        makeTree(tree);
        TquorlForm form;
        FormDriver ui(form);
        form.RunScan(tree.root());
        LargestFilesWindow& window = ui.largestFiles();
        showActive(window);
        QHeaderView* header = window.list()->header();
        const auto click = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        const auto paths = [&] {
            QStringList shown;
            for (int row = 0; row < window.model().rowCount(); ++row)
                shown << cell(window, row, LargestFilesModel::PathColumn);
            return shown;
        };
        click(LargestFilesModel::PathColumn);
        QStringList sorted = paths();
        sorted.sort();
        QCOMPARE(paths(), sorted);
        click(LargestFilesModel::PathColumn);
        std::reverse(sorted.begin(), sorted.end());
        QCOMPARE(paths(), sorted);
        click(LargestFilesModel::SizeColumn);
        click(LargestFilesModel::SizeColumn);
        QCOMPARE(paths().front(), QString::fromStdString(tree.path("huge")));
        QCOMPARE(paths().back(), QString::fromStdString(tree.path("d21/small")));
        // The selection stays with its file through a sort.
        window.list()->setCurrentIndex(window.model().index(0, 0));
        click(LargestFilesModel::SizeColumn);
        QCOMPARE(window.selectedFile()->path, tree.path("huge"));
        window.close();
    }

    // The file's folder opens in the file manager for a scan's file; an
    // export's files name folders of another machine, even where one of
    // that name exists here: the entry is off, and does nothing.
    void opensTheFoldersOfFilesOnThisDisk() {
        FixtureTree tree;
        tree.file("real/sub/f", 5 * KB);
        const std::string root = tree.path("real");
        const FakeFileManager fileManager;
        TquorlForm form;
        FormDriver ui(form);
        LargestFilesWindow& window = ui.largestFiles();
        const auto chooseOpen = [&] {
            window.list()->setCurrentIndex(window.model().index(0, 0));
            emit window.list()->customContextMenuRequested(QPoint(1, 1));
            const bool enabled = window.openFolderAction()->isEnabled();
            window.popupMenu()->hide();
            window.openFolderAction()->trigger();
            return enabled;
        };
        form.RunScan(root);
        QVERIFY(chooseOpen());
        QTRY_COMPARE(fileManager.opened(), QStringList{QString::fromStdString(root + "/sub")});

        QTemporaryDir dir;
        const std::string file = dir.filePath(QStringLiteral("here.json")).toStdString();
        std::ofstream(file) << "[1,0,{\"progname\":\"t\",\"progver\":\"1\",\"timestamp\":0},[{\"name\":\"" << root
                            << "\"},[{\"name\":\"sub\"},{\"name\":\"f\",\"asize\":5120,\"dsize\":8192}]]]";
        form.openImport(file);
        QVERIFY(form.run().showsImport());
        QCOMPARE(window.model().rowCount(), 1);
        QVERIFY(!chooseOpen());
        QTest::qWait(200);
        QCOMPARE(fileManager.opened().size(), 1);
    }
};

QTEST_MAIN(TestLargestFilesWindow)
#include "TestLargestFilesWindow.moc"
