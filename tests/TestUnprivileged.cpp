// Permission bits, which only bind a user without root rights (the suite is
// started as such a user): folders that cannot be listed or whose entries
// cannot be looked up inside a scanned tree, a report that cannot be created
// in a read-only folder or over a read-only file, and links and files that
// another user put in a shared folder (sticky and writable by all, as /tmp).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CurrentFolderGuard.h"
#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "WindowChecks.h"
#include "app/TquorlForm.h"
#include "cli/ReportHost.h"
#include "platform/VolumeInfo.h"
#include "run/ScanRun.h"
#include "run/SummaryText.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace fs = std::filesystem;

namespace {

const QString kSavedToFile = QStringLiteral("結果を保存しました！\n\r");

constexpr fs::perms kNoRights = fs::perms::none;
constexpr fs::perms kListOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;    // 0444
constexpr fs::perms kSearchOnly = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;  // 0111
constexpr fs::perms kReadWrite = fs::perms::owner_write | kListOnly;                                       // 0644
constexpr fs::perms kReadOnlyFolder = kListOnly | kSearchOnly;                                             // 0555
constexpr fs::perms kOpenFolder = kReadOnlyFolder | fs::perms::owner_write;                                // 0755

// Gives the owner every right again on the paths changed by a test, before
// the fixture that holds them is removed (declare it after the fixture).
struct RestorePermissions {
    std::vector<fs::path> paths;
    void set(const std::string& path, fs::perms rights) {
        paths.emplace_back(path);
        fs::permissions(fs::path(path), rights);
    }
    ~RestorePermissions() {
        for (const fs::path& path : paths) {
            std::error_code failed;
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, failed);
        }
    }
};

// The tree below every case of unreadable folders; "locked" loses rights.
//   own 1000, open/a 3000, open/deeper/b 2000: 6000 bytes outside "locked";
//   locked/x 5000, locked/y 700, locked/sub/z 4000, locked/sub/inner/w 100.
void buildTree(FixtureTree& tree) {
    tree.file("own", 1000);
    tree.file("open/a", 3000);
    tree.file("open/deeper/b", 2000);
    tree.file("locked/x", 5000);
    tree.file("locked/y", 700);
    tree.file("locked/sub/z", 4000);
    tree.file("locked/sub/inner/w", 100);
}

}  // namespace

class TestUnprivileged : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        setNumberSeparators({U',', U'.'});
        FixtureTree probe;
        probe.folder("closed");
        bool listed = false;
        {
            RestorePermissions restore;
            restore.set(probe.path("closed"), kNoRights);
            std::error_code failed;
            fs::directory_iterator entries(fs::path(probe.path("closed")), failed);
            listed = !failed;
        }
        if (listed)
            QSKIP(
                "a folder without rights can still be listed: this process has root rights (or the like), "
                "so permission bits take no effect; run it as an ordinary user (tests/as_unprivileged.sh)");
    }

    // A folder that cannot be listed counts as a folder with nothing in it
    // (row "0 KB"); everything else is counted; no message. A folder that can
    // be listed but not searched (read without execute) gives its entries'
    // names but not their sizes: its files count with 0 bytes, its subfolders
    // are entered and count as empty folders. The run completes either way.
    void unreadableFolders_data() {
        QTest::addColumn<QByteArray>("scanned");  // relative to the tree; "" for its root
        QTest::addColumn<int>("rights");          // of "locked"
        QTest::addColumn<QStringList>("rows");    // "relative folder = size text", "." for the tree's root
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("bytes");
        const QStringList outside{". = 6 KB", "open = 5 KB", "open/deeper = 2 KB"};
        QTest::newRow("no rights (000) below the root")
            << QByteArray() << int(kNoRights) << outside + QStringList{"locked = 0 KB"} << 4 << 3 << "6,000";
        QTest::newRow("search only (111) below the root")
            << QByteArray() << int(kSearchOnly) << outside + QStringList{"locked = 0 KB"} << 4 << 3 << "6,000";
        QTest::newRow("read, no search (444) below the root")
            << QByteArray() << int(kListOnly) << outside + QStringList{"locked = 0 KB", "locked/sub = 0 KB"} << 5 << 5
            << "6,000";
        QTest::newRow("read and write, no search (644) below the root")
            << QByteArray() << int(kReadWrite) << outside + QStringList{"locked = 0 KB", "locked/sub = 0 KB"} << 5 << 5
            << "6,000";
        QTest::newRow("no rights (000) on the scanned folder")
            << QByteArray("locked") << int(kNoRights) << QStringList{". = 0 KB"} << 1 << 0 << "0";
        QTest::newRow("read and write, no search (644) on the scanned folder")
            << QByteArray("locked") << int(kReadWrite) << QStringList{". = 0 KB", "sub = 0 KB"} << 2 << 2 << "0";
        QTest::newRow("write and search, no read (311) on the scanned folder")
            << QByteArray("locked") << int(kSearchOnly | fs::perms::owner_write) << QStringList{". = 0 KB"} << 1 << 0
            << "0";
    }
    void unreadableFolders() {
        QFETCH(QByteArray, scanned);
        QFETCH(int, rights);
        QFETCH(QStringList, rows);
        QFETCH(int, folders);
        QFETCH(int, files);
        QFETCH(QString, bytes);
        FixtureTree tree;
        buildTree(tree);
        RestorePermissions restore;
        restore.set(tree.path("locked"), fs::perms(rights));
        const std::string root = scanned.isEmpty() ? tree.root() : tree.path(scanned.toStdString());
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(root), false};
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        ui.clickExecute();

        QCOMPARE(prompts.errors, QStringList());
        QCOMPARE(prompts.messages, QStringList());
        verifyIdle(form, StartedFrom::ToolBar);
        QCOMPARE(form.lastFolder(), root);
        QCOMPARE(form.statusPanelText(1), QString());  // complete, not aborted
        // The volume tells its allocation unit whatever the folder's rights.
        QCOMPARE(form.statusPanelText(0), allocationLine(platform::allocationUnit(tree.root())));
        QCOMPARE(form.run().figures().FolderCount, folders);
        QCOMPARE(form.run().figures().FileCount, files);
        QVERIFY2(ui.infoLine().startsWith(
                     QStringLiteral("　%1 フォルダ   %2 ファイル   %3 バイト ( ").arg(folders).arg(files).arg(bytes)),
                 qPrintable(ui.infoLine()));
        QVERIFY(ui.diskLine().startsWith(QStringLiteral("　ディスク上のサイズ　")));
        const ResultTable& table = form.resultTable();
        QCOMPARE(table.subItem(0, 2), QStringLiteral("100.00%"));
        QStringList seen;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::string caption = table.caption(i);
            const std::string relative = caption == root ? "." : caption.substr(root.size() + 1);
            seen << QString::fromStdString(relative) + " = " + table.subItem(i, 0);
        }
        seen.sort();
        rows.sort();
        QCOMPARE(seen, rows);
    }

    // Counting blocks, a folder that cannot be read still counts its own
    // blocks where its status can be had (as du counts them), and so does
    // the scanned folder itself: the total is du's.
    void unreadableFoldersCountTheirBlocksAsDuDoes_data() {
        QTest::addColumn<QByteArray>("scanned");  // relative to the tree; "" for its root
        QTest::addColumn<int>("rights");          // of "locked"
        QTest::newRow("no rights (000) below the root") << QByteArray() << int(kNoRights);
        QTest::newRow("read, no search (444) below the root") << QByteArray() << int(kListOnly);
        QTest::newRow("no rights (000) on the scanned folder") << QByteArray("locked") << int(kNoRights);
        QTest::newRow("write and search, no read (311) on the scanned folder")
            << QByteArray("locked") << int(kSearchOnly | fs::perms::owner_write);
    }
    void unreadableFoldersCountTheirBlocksAsDuDoes() {
        QFETCH(QByteArray, scanned);
        QFETCH(int, rights);
        if (QStandardPaths::findExecutable(QStringLiteral("du")).isEmpty())
            QSKIP("du is not installed");
        FixtureTree tree;
        buildTree(tree);
        RestorePermissions restore;
        restore.set(tree.path("locked"), fs::perms(rights));
        const std::string root = scanned.isEmpty() ? tree.root() : tree.path(scanned.toStdString());

        ScanRun run;
        ReportHost host(run, false, [] { return false; });
        run.start(root);
        WalkRequest request;
        request.options.allocationFigure = AllocationFigure::Blocks;
        run.walk(host, request);
        run.finish();
        run.end();

        QProcess du;  // it says it cannot read the folder, and counts all the same
        du.start(QStringLiteral("du"), {QStringLiteral("-sB1"), QString::fromStdString(root)});
        QVERIFY(du.waitForFinished(60000));
        const double duTotal = du.readAllStandardOutput().split('\t').value(0).toDouble();
        QVERIFY(duTotal > 0);
        QCOMPARE(run.figures().TotalAlloc, duTotal);
    }

    // The report cannot be created in a read-only folder (0555), nor over a
    // read-only file (0444): the error box naming the file, no confirmation,
    // nothing else lost, the window idle, an old file untouched; once the
    // rights are back, the same report is written. A writable file in a
    // read-only folder is not written either: the report goes to a new file
    // beside it first, which that folder does not allow.
    void reportWithoutWriteRights_data() {
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("folderRights");
        QTest::addColumn<QByteArray>("existing");  // what the report file holds before; empty: no file
        QTest::addColumn<int>("fileRights");
        QTest::addColumn<bool>("fails");
        QTest::newRow("read-only folder, result in the scanned folder")
            << 1 << int(kReadOnlyFolder) << QByteArray() << 0 << true;
        QTest::newRow("read-only folder, file chosen in the save dialog")
            << 0 << int(kReadOnlyFolder) << QByteArray() << 0 << true;
        QTest::newRow("read-only result file in a writable folder")
            << 1 << int(kOpenFolder) << QByteArray("old report") << int(kListOnly) << true;
        QTest::newRow("writable result file in a read-only folder")
            << 1 << int(kReadOnlyFolder) << QByteArray("old report") << int(kReadWrite) << true;
    }
    void reportWithoutWriteRights() {
        QFETCH(int, output);
        QFETCH(int, folderRights);
        QFETCH(QByteArray, existing);
        QFETCH(int, fileRights);
        QFETCH(bool, fails);
        FixtureTree tree;
        tree.file("own", 3000);
        tree.file("sub/f", 5000);
        const std::string target = tree.path(output == 1 ? "quorl_result.txt" : "chosen.txt");
        if (!existing.isEmpty())
            writeFile(target, existing.toStdString());
        RestorePermissions restore;
        if (!existing.isEmpty())
            restore.set(target, fs::perms(fileRights));
        restore.set(tree.root(), fs::perms(folderRights));
        const CurrentFolderGuard restoreCurrentFolder;
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(tree.root()), false};
        prompts.saveFileName = QString::fromStdString(target);
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        ui.clickExecute();
        const QStringList shown = display(form);

        chooseOutput(form, output);
        ui.clickReRun();
        QCOMPARE(prompts.saveDialogs, output == 0 ? 1 : 0);
        QCOMPARE(display(form), shown);
        verifyIdle(form, StartedFrom::ToolBar);
        if (fails) {
            QCOMPARE(prompts.errors, QStringList{cannotCreateText(target)});
            QCOMPARE(prompts.messages, QStringList());
            QCOMPARE(fs::exists(fs::path(target)), !existing.isEmpty());
            if (!existing.isEmpty())
                QCOMPARE(readFile(target), existing.toStdString());

            // With the rights back, the next run writes its report.
            fs::permissions(fs::path(tree.root()), kOpenFolder);
            if (!existing.isEmpty())
                fs::permissions(fs::path(target), kReadWrite);
            ui.clickReRun();
            QCOMPARE(prompts.errors.size(), 1);
            verifyIdle(form, StartedFrom::ToolBar);
        }
        QCOMPARE(prompts.messages, QStringList{kSavedToFile + QString::fromStdString(target)});
        const std::string report = readFile(target);
        QVERIFY2(report.ends_with("tevlani v1.2\r\n"), report.c_str());
        QVERIFY(report.find("\r\n" + tree.root() + "\r\n") != std::string::npos);
    }

    // A report is never written through a link that another user planted in
    // a shared folder, nor over another user's file there (the kernel's own
    // rule for such folders, which it leaves to us here since the writer
    // follows links itself): the error box naming the file, the file the link
    // leads to untouched, a dangling link's name not made. A link of ours or
    // of the folder's owner, or one in a folder that is not sticky, leads the
    // report to its target as before. The other users' names come from
    // tests/as_unprivileged.sh, which only root can make.
    void reportInSharedFolder_data() {
        QTest::addColumn<int>("output");
        QTest::addColumn<QByteArray>("named");  // the file chosen; for output 1 the folder scanned
        QTest::addColumn<bool>("ownLink");      // the test puts its own link at `named` first
        QTest::addColumn<QByteArray>("lands");  // the file that gets the report, or stays as it was
        QTest::addColumn<bool>("refused");
        QTest::newRow("another user's link in root's sticky folder (as /tmp)")
            << 0 << QByteArray("tmp/planted") << false << QByteArray("victim/file") << true;
        QTest::newRow("another user's dangling link there")
            << 0 << QByteArray("tmp/dangling") << false << QByteArray("victim/new") << true;
        QTest::newRow("another user's link in our own sticky folder")
            << 0 << QByteArray("mine/planted") << false << QByteArray("victim/file") << true;
        QTest::newRow("another user's file in our own sticky folder")
            << 0 << QByteArray("mine/foreign.txt") << false << QByteArray("mine/foreign.txt") << true;
        QTest::newRow("another user's quorl_result.txt in the scanned sticky folder")
            << 1 << QByteArray("mine") << false << QByteArray("mine/quorl_result.txt") << true;
        QTest::newRow("our own link in root's sticky folder")
            << 0 << QByteArray("tmp/own-link") << true << QByteArray("victim/file") << false;
        QTest::newRow("the folder owner's link in its sticky folder")
            << 0 << QByteArray("tmp/by-owner") << false << QByteArray("victim/file") << false;
        QTest::newRow("another user's link in a folder writable by all, not sticky")
            << 0 << QByteArray("open/planted") << false << QByteArray("victim/file") << false;
    }
    void reportInSharedFolder() {
        QFETCH(int, output);
        QFETCH(QByteArray, named);
        QFETCH(bool, ownLink);
        QFETCH(QByteArray, lands);
        QFETCH(bool, refused);
        const QByteArray shared = qgetenv("PELNARO_SHARED_FOLDERS");
        if (shared.isEmpty())
            QSKIP("other users' links and files are made by root: run this through tests/as_unprivileged.sh as root");
        const fs::path folders(shared.toStdString());
        const fs::path victim = folders / "victim/file";
        writeFile(victim.string(), "the victim's own\n");
        std::error_code failed;
        fs::remove(folders / "victim/new", failed);
        const fs::path namedPath = folders / named.toStdString();
        if (ownLink)
            fs::create_symlink("../victim/file", namedPath);
        const bool link = fs::is_symlink(fs::symlink_status(namedPath));
        const fs::path landsAt = folders / lands.toStdString();
        const bool landedBefore = fs::exists(landsAt);
        const std::string before = landedBefore ? readFile(landsAt.string()) : std::string();

        FixtureTree tree;
        tree.file("a/f", 4000);
        const std::string scanned = output == 1 ? namedPath.string() : tree.root();
        const std::string target = output == 1 ? (namedPath / "quorl_result.txt").string() : namedPath.string();
        const CurrentFolderGuard restoreCurrentFolder;
        FakePrompts prompts;
        prompts.folderChoice = Prompts::FolderChoice{QString::fromStdString(scanned), false};
        prompts.saveFileName = QString::fromStdString(target);
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&prompts);
        chooseOutput(form, output);
        ui.clickExecute();
        const bool stillLink = fs::is_symlink(fs::symlink_status(namedPath));
        if (ownLink)
            fs::remove(namedPath);

        verifyIdle(form, StartedFrom::ToolBar);
        QCOMPARE(stillLink, link);  // a link is never replaced itself
        if (refused) {
            QCOMPARE(prompts.errors, QStringList{cannotCreateText(target)});
            QCOMPARE(prompts.messages, QStringList());
            QCOMPARE(fs::exists(landsAt), landedBefore);
            if (landedBefore)
                QCOMPARE(readFile(landsAt.string()), before);
        } else {
            QCOMPARE(prompts.errors, QStringList());
            QCOMPARE(prompts.messages, QStringList{kSavedToFile + QString::fromStdString(target)});
            const std::string report = readFile(landsAt.string());
            QVERIFY2(report.ends_with("tevlani v1.2\r\n"), report.c_str());
        }
    }
};

QTEST_MAIN(TestUnprivileged)
#include "TestUnprivileged.moc"
