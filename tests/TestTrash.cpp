// Moving a listed folder (or a file of one) to the trash: what the trash
// holds afterwards, the figures the window shows then (the same as a new scan
// of what is left would show), and every case where nothing may move.

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "MountedFileSystem.h"
#include "app/LargestFilesModel.h"
#include "app/LargestFilesWindow.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "app/TreemapView.h"
#include "app/TreemapWindow.h"
#include "platform/Trash.h"
#include "platform/testkit/NameIdentity.h"
#include "scan/ResultTable.h"

namespace fs = std::filesystem;

namespace {

// A trash of the test's own: the desktop's trash is found through
// XDG_DATA_HOME, set before anything moves and put back afterwards.
class PrivateTrash {
public:
    // The members are set before the body runs, so the old value is read before it is overwritten.
    // wasSet_ is kept apart because qgetenv gives an empty array both for an unset variable and
    // for one set to nothing.
    PrivateTrash() : saved_(qgetenv("XDG_DATA_HOME")), wasSet_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
    }
    // The body runs before dir_ is destroyed, so the variable no longer points at the temporary
    // folder when that is removed.
    ~PrivateTrash() {
        if (wasSet_)
            qputenv("XDG_DATA_HOME", saved_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    // A copy would put the environment back a second time, at a moment of its own.
    PrivateTrash(const PrivateTrash&) = delete;
    PrivateTrash& operator=(const PrivateTrash&) = delete;

    // The desktop's trash layout: what was moved lies in files, and info holds a record named
    // after it with .trashinfo added.
    fs::path files() const { return fs::path(dir_.path().toStdString()) / "Trash" / "files"; }
    fs::path info() const { return fs::path(dir_.path().toStdString()) / "Trash" / "info"; }
    // The names in the trash's files folder.
    QStringList names() const {
        // Taking the error code keeps a missing folder from throwing: the loop then has nothing to
        // visit and the list is empty, so a trash that was never used counts as an empty one.
        QStringList found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(files(), error))
            found << QString::fromStdString(entry.path().filename().string());
        // A directory is read in no fixed order; sorting makes the result fit for comparing with a
        // fixed list.
        found.sort();
        return found;
    }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
    bool wasSet_;
};

// A name that can't be identified gives a default EntryIdentity, the same value the tests pass for
// an entry no walk has seen.
EntryIdentity identityOf(const std::string& path) {
    const std::optional<platform::NameIdentity> found = platform::identityOfName(path);
    return found ? EntryIdentity{found->device, found->inode} : EntryIdentity{};
}

// Every row as the window shows it and reports it, by path.
struct RowFigures {
    // Both forms of a row's figures are kept: the texts of its three sub-items and the numbers
    // behind them, so a text that was not brought up to date is noticed even where the number is
    // right.
    QString size, bar, share;
    std::uint64_t bytes = 0, alloc = 0;
    std::uint32_t folders = 0, files = 0;
    bool operator==(const RowFigures&) const = default;
};
using Rows = std::map<std::string, RowFigures>;

// Keyed by path, so two tables compare equal whatever their sort order. Tests that care about the
// order compare captions() as well.
Rows rowsOf(const ResultTable& table) {
    Rows rows;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ResultRow& row = table.row(i);
        rows[table.caption(i)] =
            RowFigures{table.subItem(i, 0),  table.subItem(i, 1), table.subItem(i, 2), row.bytes.low(),
                       row.allocBytes.low(), row.counts.folders,  row.counts.files};
    }
    return rows;
}

QStringList captions(const ResultTable& table) {
    QStringList found;
    for (std::size_t i = 0; i < table.size(); ++i)
        found << QString::fromStdString(table.caption(i));
    return found;
}

// Looks the path up in the present order and gives -1 when it is not listed. An index found here
// is good only until the table is sorted or loses rows, and -1 must not reach a cast to
// std::size_t, where it becomes a huge index.
int rowOf(const ResultTable& table, const std::string& path) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table.caption(i) == path)
            return static_cast<int>(i);
    return -1;
}

// Sizes apart enough that every share and bar differs.
void buildTree(FixtureTree& tree) {
    // The tests rely on these paths and sizes: a/b/c/f1 is trashed as a file of 70000 bytes,
    // a/b/c/empty as a folder without files. Change one here and the figures written out in the
    // tests must follow.
    tree.file("top.bin", 3000);
    tree.file("a/a1.bin", 40000);
    tree.file("a/b/b1.bin", 250000);
    tree.files("a/b/c", 3, 70000);
    tree.folder("a/b/c/empty");
    tree.file("a/d/d1.bin", 9000);
    tree.file("e/e1.bin", 120000);
    tree.folder("e/f");
    // Two folders whose subfolders alternate in a sort by size: one of them
    // leaves the sorted list from scattered rows.
    for (int i = 0; i < 40; ++i) {
        // x takes the odd multiples of 5000 and y the even ones: x/s0 has 5000, y/s0 10000, x/s1
        // 15000, y/s1 20000, up to x/s39 with 395000 and y/s39 with 400000. By size, the rows of x
        // and y therefore take turns.
        tree.file("x/s" + std::to_string(i) + "/f", static_cast<std::uint64_t>(2 * i + 1) * 5000);
        tree.file("y/s" + std::to_string(i) + "/f", static_cast<std::uint64_t>(2 * i + 2) * 5000);
    }
}

std::string contentsOf(const std::string& path) {
    // A file that can't be opened reads as an empty string, so two missing files would compare
    // equal; callers check first that the files were written.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void showActive(TquorlForm& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    // Key presses need an active window. A QVERIFY in this helper would only return from the
    // helper and let the test run on, so a failure ends the program instead.
    if (!QTest::qWaitForWindowActive(&form))
        qFatal("the window did not become active");
}

}  // namespace

class TestTrash : public QObject {
    Q_OBJECT

private slots:
    // ---- the move itself ----------------------------------------------------

    // The folder goes into the trash whole, with the record the desktop's
    // trash needs to put it back.
    void movesAFolderIntoTheTrashWithItsRecord() {
        FixtureTree tree;
        tree.file("gone/inner/x.bin", 10);
        const PrivateTrash trash;
        const std::string path = tree.path("gone");
        // Taken while the folder is still in place, as a walk would have done; after the move the
        // name leads nowhere.
        const EntryIdentity seen = identityOf(path);

        const platform::TrashResult result =
            platform::moveToTrash(path, platform::TrashedKind::Folder, seen.device, seen.inode);
        QCOMPARE(int(result.outcome), int(platform::TrashOutcome::Moved));
        QVERIFY(!fs::exists(path));
        QCOMPARE(trash.names(), QStringList{QStringLiteral("gone")});
        QVERIFY(fs::exists(trash.files() / "gone" / "inner" / "x.bin"));
        std::ifstream record(trash.info() / "gone.trashinfo");
        const std::string text((std::istreambuf_iterator<char>(record)), std::istreambuf_iterator<char>());
        // The group header has to be at position 0, not merely somewhere in the text.
        QVERIFY2(text.find("[Trash Info]") == 0, text.c_str());
        // The record's Path is percent-encoded by the trash format, so this plain search needs a
        // fixture path without characters that get escaped.
        QVERIFY2(text.find("Path=" + path) != std::string::npos, text.c_str());
        QVERIFY2(text.find("DeletionDate=") != std::string::npos, text.c_str());
    }

    // Whatever is not the object the walk saw there is left alone.
    void refusesWhatIsNotWhatTheWalkSaw_data() {
        // Each row names one way to spoil a call that would otherwise succeed; the last is the one
        // handled by the final else of the test.
        QTest::addColumn<QString>("what");
        QTest::newRow("another inode") << "inode";
        QTest::newRow("a file for a folder") << "file";
        QTest::newRow("a folder for a file") << "folder";
        QTest::newRow("a link to the folder") << "link";
        QTest::newRow("gone") << "gone";
        QTest::newRow("nothing seen (an export)") << "nothing";
    }
    void refusesWhatIsNotWhatTheWalkSaw() {
        QFETCH(QString, what);
        FixtureTree tree;
        tree.file("dir/x.bin", 10);
        tree.file("plain.bin", 10);
        tree.symlink("link", "dir");
        const PrivateTrash trash;
        std::string path = tree.path("dir");
        // The starting point is a valid call: the folder, its own identity and the kind Folder.
        // The branches below change it.
        EntryIdentity seen = identityOf(path);
        platform::TrashedKind kind = platform::TrashedKind::Folder;
        // Each branch leaves the rest matching, so one check has to refuse on its own. For the
        // plain file, path and identity change together and only the kind is wrong; for the link,
        // the identity is that of the folder it leads to, so a check that follows links would let
        // it pass.
        if (what == QLatin1String("inode"))
            seen.inode += 1;
        else if (what == QLatin1String("file"))
            path = tree.path("plain.bin"), seen = identityOf(path);
        else if (what == QLatin1String("folder"))
            kind = platform::TrashedKind::File;
        else if (what == QLatin1String("link"))
            path = tree.path("link");  // the folder's identity, through a link
        else if (what == QLatin1String("gone"))
            path = tree.path("missing");
        else
            seen = EntryIdentity{};

        const platform::TrashResult result = platform::moveToTrash(path, kind, seen.device, seen.inode);
        QCOMPARE(int(result.outcome), int(platform::TrashOutcome::NotWhatWasSeen));
        QVERIFY(fs::exists(tree.path("dir/x.bin")));
        QVERIFY(fs::exists(tree.path("plain.bin")));
        // exists() would follow the link and say nothing about the link itself, hence
        // is_symlink().
        QVERIFY(fs::is_symlink(tree.path("link")));
        QVERIFY(trash.names().isEmpty());
    }

    // ---- the window: what is left shows as a new scan would show it ----------

    // The folder's row and every row below it go; the rows above it, every
    // share and bar, and both summary lines are then what a new scan of the
    // tree without it shows, in whatever order the list was.
    void theFiguresLeftAreANewScans_data() {
        QTest::addColumn<QString>("trashed");
        // The numbers are the list's columns: 0 is the name, 1 the size, 3 the share. A second
        // click on the same heading turns the order round, which is how {3, 3} gets to ascending.
        QTest::addColumn<QList<int>>("clicks");  // column headings clicked before
        QTest::addColumn<int>("level");          // the depth limit; 0: none
        QTest::newRow("a middle folder") << "a/b" << QList<int>{} << 0;
        QTest::newRow("a leaf") << "a/b/c/empty" << QList<int>{} << 0;
        QTest::newRow("a first-level folder") << "e" << QList<int>{} << 0;
        QTest::newRow("sorted by size") << "a/b" << QList<int>{1} << 0;
        QTest::newRow("sorted by name, descending") << "a/b" << QList<int>{0} << 0;
        QTest::newRow("sorted by share, ascending") << "a" << QList<int>{3, 3} << 0;
        QTest::newRow("scattered rows, sorted by size") << "x" << QList<int>{1} << 0;
        QTest::newRow("rows below hidden by the depth limit") << "a/b" << QList<int>{} << 2;
    }
    void theFiguresLeftAreANewScans() {
        QFETCH(QString, trashed);
        QFETCH(QList<int>, clicks);
        QFETCH(int, level);
        FixtureTree tree;
        buildTree(tree);
        // The trash lies in a temporary folder of its own outside the tree, so what was moved is
        // not counted again by the second scan.
        const PrivateTrash trash;
        FakePrompts prompts;
        TquorlForm form;
        // Set before anything can ask, so questions and errors land in the fake's lists and no
        // real box waits for an answer. The fake is declared before the form and so outlives it.
        form.setPrompts(&prompts);
        FormDriver driver(form);
        showActive(form);
        // The limit has to be in place before the scan whose rows it hides.
        if (level > 0) {
            driver.setDepthLimit(true);
            driver.setLevel(level);
        }
        form.RunScan(tree.root());
        for (const int column : clicks)
            form.ListView1ColumnClick(column);
        const std::string path = tree.path(trashed.toStdString());
        // The order to expect is worked out beforehand: the captions as they stand now, less the
        // trashed folder and what lies below it.
        QStringList orderLeft = captions(form.resultTable());
        orderLeft.removeIf([&](const QString& caption) {
            const std::string raw = caption.toStdString();
            // The slash keeps a sibling with the same beginning: for a/b, a/b/c goes but a name
            // such as a/bc would stay. rfind with position 0 tests the start of the string only.
            return raw == path || raw.rfind(path + "/", 0) == 0;
        });
        // Looked up after the clicks, since sorting moves the rows.
        const int row = rowOf(form.resultTable(), path);
        QVERIFY(row >= 0);

        driver.selectRow(row);
        QVERIFY(driver.canTrash());
        // Delete is sent to the list as a key press, so the list needs the focus first.
        driver.focusList();
        driver.pressKeyInList(Qt::Key_Delete);
        QCOMPARE(prompts.trashQuestions.size(), 1);
        QVERIFY2(prompts.trashQuestions.front().contains(QString::fromStdString(path)),
                 qPrintable(prompts.trashQuestions.front()));
        QVERIFY(prompts.trashQuestions.front().contains(QStringLiteral("ゴミ箱")));
        QCOMPARE(prompts.errors, QStringList{});
        QVERIFY(!fs::exists(path));
        QCOMPARE(trash.names().size(), 1);

        QCOMPARE(captions(form.resultTable()), orderLeft);  // the order kept
        QCOMPARE(driver.rowCount(), static_cast<int>(form.resultTable().size()));
        // Everything the window shows now is copied before the second scan overwrites it. These
        // copies are the one side of the comparisons below, the new scan the other.
        const Rows shrunk = rowsOf(form.resultTable());
        const RunFigures shrunkFigures = form.run().figures();
        const QString shrunkInfo = driver.infoLine();
        const QString shrunkDisk = driver.diskLine();
        // Column 0 of the list is the caption, so sub-item 0 of the table stands in column 1.
        for (int i = 0; i < driver.rowCount(); ++i)  // the list shows the table's texts
            QCOMPARE(driver.list().model()->index(i, 1).data().toString(),
                     form.resultTable().subItem(static_cast<std::size_t>(i), 0));
        // The reports are written outside the scanned tree; inside it they would be counted by the
        // new scan and upset the comparison.
        const QTemporaryDir reports;
        const std::string shrunkReport = reports.filePath(QStringLiteral("shrunk.txt")).toStdString();
        const std::string newReport = reports.filePath(QStringLiteral("new.txt")).toStdString();
        QVERIFY(form.WriteReport(shrunkReport, true));

        // The same form scans the same root again, now without the trashed folder on disk, with
        // the depth limit still as set above.
        form.RunScan(tree.root());
        QVERIFY(form.WriteReport(newReport, true));
        QCOMPARE(contentsOf(shrunkReport), contentsOf(newReport));
        QCOMPARE(shrunk, rowsOf(form.resultTable()));
        QCOMPARE(shrunkFigures.FolderCount, form.run().figures().FolderCount);
        QCOMPARE(shrunkFigures.FileCount, form.run().figures().FileCount);
        QCOMPARE(shrunkFigures.TotalBytes, form.run().figures().TotalBytes);
        QCOMPARE(shrunkFigures.TotalAlloc, form.run().figures().TotalAlloc);
        QCOMPARE(shrunkInfo, driver.infoLine());
        QCOMPARE(shrunkDisk, driver.diskLine());
    }

    // A file of a listed folder: that row and those above it lose its
    // figures and one file, as a new scan shows.
    void aFileLeavesItsFiguresAsANewScanShows() {
        FixtureTree tree;
        buildTree(tree);
        const PrivateTrash trash;
        FakePrompts prompts;
        TquorlForm form;
        form.setPrompts(&prompts);
        form.RunScan(tree.root());
        const std::string file = tree.path("a/b/c/f1");
        const int row = rowOf(form.resultTable(), tree.path("a/b/c"));
        const std::size_t rows = form.resultTable().size();

        // Its space on disk as the walk counts it: rounded up to the allocation unit.
        const auto cluster = static_cast<std::uint64_t>(form.run().cluster());
        // Rounds up in whole numbers: with a unit of 4096, 70000 + 4095 = 74095, divided by 4096
        // gives 18, and 18 * 4096 = 73728. A size that is already a multiple stays as it is.
        const std::uint64_t alloc = (70000 + cluster - 1) / cluster * cluster;
        // The file has no row of its own, so the row passed is that of its folder, and the caller
        // supplies the file's identity and both sizes.
        QVERIFY(form.trashFileOfRow(static_cast<std::size_t>(row), file, identityOf(file), 70000, alloc));
        QCOMPARE(prompts.trashQuestions.size(), 1);
        QVERIFY(prompts.trashQuestions.front().contains(QStringLiteral("70,000")));
        QVERIFY(!fs::exists(file));
        // Only figures change: the folder keeps its row even though it lost a file.
        QCOMPARE(form.resultTable().size(), rows);
        const Rows shrunk = rowsOf(form.resultTable());
        const RunFigures figures = form.run().figures();

        form.RunScan(tree.root());
        QCOMPARE(shrunk, rowsOf(form.resultTable()));
        QCOMPARE(figures.FileCount, form.run().figures().FileCount);
        QCOMPARE(figures.TotalBytes, form.run().figures().TotalBytes);
        QCOMPARE(figures.TotalAlloc, form.run().figures().TotalAlloc);
    }

    // The largest files' window trashes its selected file by its entry; a
    // folder trashed from the list takes its files from that window; the
    // treemap is drawn anew from what is left each time.
    void theOtherWindowsFollow() {
        FixtureTree tree;
        buildTree(tree);
        const PrivateTrash trash;
        FakePrompts prompts;
        TquorlForm form;
        form.setPrompts(&prompts);
        // Opened before the scan, so that the treemap window exists when treemapTotal() reads it.
        form.showTreemap();
        form.RunScan(tree.root());
        LargestFilesWindow& largest = form.largestFilesWindow();
        // Reads the model afresh at each call, so the same lambda serves before and after a move.
        const auto shownFiles = [&] {
            QStringList paths;
            for (int i = 0; i < largest.model().rowCount(); ++i)
                paths << QString::fromStdString(largest.model().file(i).path);
            return paths;
        };
        // Folder 0 of the drawn tree holds the whole, so its size must equal the run's total. With
        // no tree drawn the result is -1, which no byte total can equal.
        const auto treemapTotal = [&] {
            const TreemapTree* drawn = form.treemapWindow()->view().tree();
            return drawn && !drawn->empty() ? drawn->folder(0).size : -1.0;
        };
        // The largest file of the fixture: (2 * 39 + 2) * 5000 = 400000 bytes, just ahead of
        // x/s39/f with 395000.
        const QString biggest = QString::fromStdString(tree.path("y/s39/f"));
        QCOMPARE(shownFiles().front(), biggest);

        // The menu entry acts on the selected file, so the selection comes before the trigger.
        largest.list()->setCurrentIndex(largest.model().index(0, 0));
        // Found by the beginning of its text, so whatever follows in the label does not matter. It
        // stays null if there is no such entry, and the check after the loop fails.
        QAction* trashEntry = nullptr;
        for (QAction* action : largest.popupMenu()->actions())
            if (action->text().startsWith(QStringLiteral("ゴミ箱へ移動")))
                trashEntry = action;
        QVERIFY(trashEntry);
        trashEntry->trigger();
        QCOMPARE(prompts.errors, QStringList{});
        QVERIFY(!fs::exists(biggest.toStdString()));
        QVERIFY(!shownFiles().contains(biggest));
        QCOMPARE(treemapTotal(), form.run().figures().TotalBytes);
        const Rows shrunk = rowsOf(form.resultTable());

        // A folder clicked in the map is the list's selected row; Delete there
        // moves it.
        FormDriver(form).selectRow(rowOf(form.resultTable(), tree.path("x")));
        // The row is selected in the main list, but the key goes to the treemap window, which must
        // be shown and active to receive it.
        form.treemapWindow()->show();
        QApplication::setActiveWindow(form.treemapWindow());
        QVERIFY(QTest::qWaitForWindowActive(form.treemapWindow()));
        QTest::keyClick(form.treemapWindow(), Qt::Key_Delete);
        // One question for the file and one for the folder: the count covers the whole test.
        QCOMPARE(prompts.trashQuestions.size(), 2);
        QVERIFY(!fs::exists(tree.path("x")));
        for (const QString& path : shownFiles())
            QVERIFY2(!path.startsWith(QString::fromStdString(tree.path("x/"))), qPrintable(path));
        // At 390000 bytes this file is near the top of the list; it must still be there after the
        // files of x have gone.
        QVERIFY(shownFiles().contains(QString::fromStdString(tree.path("y/s38/f"))));
        QCOMPARE(treemapTotal(), form.run().figures().TotalBytes);

        const Rows left = rowsOf(form.resultTable());
        form.RunScan(tree.root());
        QCOMPARE(left, rowsOf(form.resultTable()));
        // Trashing the file took no row away, while trashing x took its own and those of its
        // subfolders.
        QVERIFY(shrunk.size() > left.size());
    }

    // Esc in the box: nothing moves, nothing changes.
    void cancellingChangesNothing() {
        FixtureTree tree;
        buildTree(tree);
        const PrivateTrash trash;
        FakePrompts prompts;
        // The fake user answers no.
        prompts.confirmsTrash = false;
        TquorlForm form;
        form.setPrompts(&prompts);
        form.RunScan(tree.root());
        const Rows before = rowsOf(form.resultTable());
        QVERIFY(!form.trashRow(static_cast<std::size_t>(rowOf(form.resultTable(), tree.path("a")))));
        // The question was asked, so it was the answer that stopped the move and not an earlier
        // refusal.
        QCOMPARE(prompts.trashQuestions.size(), 1);
        QVERIFY(fs::exists(tree.path("a")));
        QCOMPARE(rowsOf(form.resultTable()), before);
    }

    // A folder of a stopped run: the rows above it and the run's figures,
    // which hold what was counted before the stop, shrink by what it held.
    void aFolderOfAStoppedRunShrinksWhatWasCounted() {
        FixtureTree tree;
        buildTree(tree);
        const PrivateTrash trash;
        FakePrompts prompts;
        TquorlForm form;
        form.setPrompts(&prompts);
        // Stops the walk from within, once 50 folders are counted. The fixture has about 90, so
        // the stop falls in the middle. The check for a running scan keeps the hook quiet at other
        // times.
        form.setEventPumpHook([&] {
            if (form.run().running() && form.run().figures().FolderCount >= 50)
                form.btnAbortClick();
        });
        form.RunScan(tree.root());
        // Taken out before the move, so the hook plays no part in what is tested below.
        form.setEventPumpHook({});
        QVERIFY(!form.run().complete());
        // A reference to the live table: after the move it shows the shrunk rows, which is why the
        // old values are copied out first.
        const ResultTable& table = form.resultTable();
        const int gone = rowOf(table, tree.path("x/s3"));
        const int above = rowOf(table, tree.path("x"));
        const int top = rowOf(table, tree.root());
        // Which folders come before the stop depends on the order the directory is read in, so a
        // missing row is a reason to skip, not a failure.
        if (gone < 0)
            QSKIP("the walk stopped before that folder");
        // The row's own counts are what has to come off, not what the folder holds on disk, as the
        // walk may have been stopped before counting it in full. Counted in full, x/s3 holds (2 *
        // 3 + 1) * 5000 = 35000 bytes.
        const ResultRow held = table.row(static_cast<std::size_t>(gone));
        const ByteSum aboveBytes = table.row(static_cast<std::size_t>(above)).bytes;
        const ByteSum topBytes = table.row(static_cast<std::size_t>(top)).bytes;
        const RunFigures before = form.run().figures();

        QVERIFY(form.trashRow(static_cast<std::size_t>(gone)));
        QVERIFY(!fs::exists(tree.path("x/s3")));
        // A reference this time, read after the move, while before is a copy made ahead of it.
        const RunFigures& after = form.run().figures();
        QCOMPARE(after.FolderCount, before.FolderCount - static_cast<std::int32_t>(held.counts.folders));
        QCOMPARE(after.FileCount, before.FileCount - static_cast<std::int32_t>(held.counts.files));
        QCOMPARE(after.TotalBytes, before.TotalBytes - held.bytes.toDouble());
        QCOMPARE(after.TotalAlloc, before.TotalAlloc - held.allocBytes.toDouble());
        // The subtraction is done in ByteSum, the type of the rows; only the results are turned
        // into doubles for comparing.
        ByteSum shrunk = aboveBytes;
        shrunk -= held.bytes;
        // The rows are looked up again by path: with a row removed, the indexes found earlier may
        // point elsewhere.
        QCOMPARE(table.row(static_cast<std::size_t>(rowOf(table, tree.path("x")))).bytes.toDouble(), shrunk.toDouble());
        shrunk = topBytes;
        shrunk -= held.bytes;
        QCOMPARE(table.row(static_cast<std::size_t>(rowOf(table, tree.root()))).bytes.toDouble(), shrunk.toDouble());
        QVERIFY(form.lblInfo->text().contains(QString::number(after.FolderCount)));
    }

    // ---- refusals -------------------------------------------------------------

    // Swapped for a link to itself between the user's OK and the move: the
    // name no longer is the folder the walk saw. Neither the link nor the
    // folder moves, the error box says why, and the list stays as it was.
    void aFolderSwappedForALinkStays() {
        FixtureTree tree;
        buildTree(tree);
        const PrivateTrash trash;
        FakePrompts prompts;
        TquorlForm form;
        form.setPrompts(&prompts);
        form.RunScan(tree.root());
        const std::string path = tree.path("a/b");
        // Runs after the question is answered and before the move. The link's target is relative,
        // so a/b leads to a/moved beside it: the same folder with the same identity, reached
        // through a link.
        prompts.onTrashConfirmed = [&] {
            fs::rename(path, tree.path("a/moved"));
            fs::create_directory_symlink("moved", path);
        };
        const Rows before = rowsOf(form.resultTable());
        const QString info = FormDriver(form).infoLine();

        QVERIFY(!form.trashRow(static_cast<std::size_t>(rowOf(form.resultTable(), path))));
        QCOMPARE(prompts.errors.size(), 1);
        QVERIFY2(prompts.errors.front().contains(QString::fromStdString(path)), qPrintable(prompts.errors.front()));
        QVERIFY(fs::is_symlink(path));
        // Reached by its new name, which shows that the folder behind the link was left in place
        // with its content.
        QVERIFY(fs::exists(tree.path("a/moved/b1.bin")));
        QVERIFY(trash.names().isEmpty());
        QCOMPARE(rowsOf(form.resultTable()), before);
        QCOMPARE(FormDriver(form).infoLine(), info);
    }

    // A volume mounted read-only: the system's refusal in the error box,
    // nothing moved, nothing changed.
    void aReadOnlyVolumeRefusesWithTheSystemsReason() {
        FixtureTree tree;
        tree.folder("ro");
        // Declared after the tree, so it is destroyed before the tree is. The folder it is mounted
        // on has to exist first.
        const MountedFileSystem mount(QStringLiteral("tmpfs"), tree.path("ro"));
        // Mounting needs rights that a test run may lack; the test is then skipped with the reason
        // given.
        if (!mount.mounted)
            QSKIP(qPrintable(mount.reason));
        // Written while the volume still takes writes; after the remount below this would fail.
        tree.file("ro/kept/x.bin", 5000);
        // execute() returns the exit code, or a negative number if the command can't be started or
        // crashes, so anything but 0 leads to the skip.
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"),
                                                        QString::fromStdString(tree.path("ro"))}) != 0)
            QSKIP("the tmpfs could not be made read-only");
        const PrivateTrash trash;
        FakePrompts prompts;
        TquorlForm form;
        form.setPrompts(&prompts);
        form.RunScan(tree.root());
        const Rows before = rowsOf(form.resultTable());

        QVERIFY(!form.trashRow(static_cast<std::size_t>(rowOf(form.resultTable(), tree.path("ro/kept")))));
        QCOMPARE(prompts.errors.size(), 1);
        // The system's reason, in the locale's language.
        const QString readOnly =
            QString::fromLocal8Bit(std::generic_category().message(static_cast<int>(std::errc::read_only_file_system)));
        // The expected text comes from the same error number in the same locale, so the test does
        // not depend on the language it runs in.
        QVERIFY2(prompts.errors.front().contains(readOnly), qPrintable(prompts.errors.front()));
        QVERIFY(fs::exists(tree.path("ro/kept/x.bin")));
        QCOMPARE(rowsOf(form.resultTable()), before);
    }

    // No question is asked and nothing moves: during a run, for the scanned
    // folder itself, for a row of an export.
    void nothingHappens_data() {
        QTest::addColumn<QString>("when");
        QTest::newRow("during a run") << "run";
        QTest::newRow("the scanned folder") << "root";
        QTest::newRow("a row of an export") << "export";
    }
    void nothingHappens() {
        QFETCH(QString, when);
        FixtureTree tree;
        buildTree(tree);
        const PrivateTrash trash;
        FakePrompts prompts;
        TquorlForm form;
        form.setPrompts(&prompts);
        FormDriver driver(form);
        const std::string a = tree.path("a");
        // Starts as true, so the check at the end fails if canTrash() was never asked.
        bool offered = true;
        bool moved = false;
        if (when == QLatin1String("run")) {
            bool tried = false;
            // The hook is called again and again during the scan. It waits until a has a row in
            // the growing table, then makes its attempt once.
            form.setEventPumpHook([&] {
                const int row = rowOf(form.resultTable(), a);
                if (tried || row < 0 || !form.busy())
                    return;
                // Set before the calls below, so that events handled inside them can't start a
                // second attempt.
                tried = true;
                driver.selectRow(row);
                // Three ways in are tried: whether the entry is offered, choosing it all the same,
                // and calling the form directly.
                offered = driver.canTrash();
                driver.chooseTrash();
                moved = form.trashRow(static_cast<std::size_t>(row));
            });
            form.RunScan(tree.root());
            // Shows that the attempt really fell within the run and that the scan did not end
            // before a was listed.
            QVERIFY(tried);
        } else if (when == QLatin1String("root")) {
            form.RunScan(tree.root());
            const int row = rowOf(form.resultTable(), tree.root());
            driver.selectRow(row);
            offered = driver.canTrash();
            driver.chooseTrash();
            moved = form.trashRow(static_cast<std::size_t>(row));
        } else {
            const std::string file = tree.path("usage.json");
            // The export names the real root and in it a folder a, so its row has the path of a
            // folder that does exist on disk. The root goes into the JSON unescaped and must hold
            // no quotes or backslashes. The stream is a temporary, closed at the end of the
            // statement and so before the import reads the file.
            std::ofstream(file) << "[1,2,{\"progname\":\"t\",\"progver\":\"1\",\"timestamp\":0},\n[{\"name\":\""
                                << tree.root()
                                << "\"},\n[{\"name\":\"a\"},{\"name\":\"x\",\"asize\":5,\"dsize\":8}]]]\n";
            form.openImport(file);
            const int row = rowOf(form.resultTable(), a);
            QVERIFY(row >= 0);
            driver.selectRow(row);
            offered = driver.canTrash();
            driver.chooseTrash();
            moved = form.trashRow(static_cast<std::size_t>(row));
            // Even the file's path together with a true identity from the disk does not help: the
            // row comes from an export, and the call has to be refused.
            const EntryIdentity disk = identityOf(a);
            QVERIFY(!form.trashFileOfRow(static_cast<std::size_t>(row), tree.path("a/a1.bin"), disk, 5, 8));
        }
        // These checks serve all three cases; the tree is the same in each, so a/a1.bin must still
        // be there.
        QVERIFY(!offered);
        QVERIFY(!moved);
        QCOMPARE(prompts.trashQuestions, QStringList{});
        QCOMPARE(prompts.errors, QStringList{});
        QVERIFY(fs::exists(tree.path("a/a1.bin")));
        QVERIFY(trash.names().isEmpty());
    }
};

// Supplies main() with the application object the windows need and runs the slots. As the class is
// declared in a .cpp file, its moc output has to be included below.
QTEST_MAIN(TestTrash)
#include "TestTrash.moc"
