// Moving between folders without the folder dialog: the history's rule, the
// keys that go back, forward and up, a folder dropped on the window, and the
// window's size and place kept in a settings file of the test's own.

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "WindowChecks.h"
#include "app/FolderHistory.h"
#include "app/LevelSpinBox.h"
#include "app/SettingsText.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"

namespace {

void showActive(TquorlForm& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form))
        qFatal("the window did not become active");
}

// `path` below the tree's root as the tables write it: "." for the root.
QString relative(const FixtureTree& tree, const std::string& path) {
    if (path == tree.root())
        return QStringLiteral(".");
    if (path.rfind(tree.root() + "/", 0) == 0)
        return QString::fromStdString(path.substr(tree.root().size() + 1));
    return QString::fromStdString(path);
}

QStringList historyOf(const FixtureTree& tree, const TquorlForm& form) {
    QStringList folders;
    for (const std::string& folder : form.history().folders())
        folders << relative(tree, folder);
    return folders;
}

// The history after the steps: a name visits that folder, "<" steps back, ">"
// forward, "-" leaves the history (the window shows an export).
struct HistoryAfter {
    QStringList folders;
    int place = 0;
};

HistoryAfter followed(const QStringList& steps) {
    FolderHistory history;
    for (const QString& step : steps) {
        if (step == QStringLiteral("<"))
            history.move(FolderHistory::Step::Back);
        else if (step == QStringLiteral(">"))
            history.move(FolderHistory::Step::Forward);
        else if (step == QStringLiteral("-"))
            history.leave();
        else
            history.visit(step.toStdString());
    }
    HistoryAfter after;
    for (const std::string& folder : history.folders())
        after.folders << QString::fromStdString(folder);
    after.place = static_cast<int>(history.place());
    return after;
}

// A drop of `data` sent to the form as a file manager's would arrive:
// entering, then dropping. Whether the form took each.
struct DropTaken {
    bool entered = false;
    bool dropped = false;
};

DropTaken dropOn(TquorlForm& form, QMimeData& data, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
    const QPoint where = form.rect().center();
    QDragEnterEvent enter(where, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPointF(where), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    return {enter.isAccepted(), drop.isAccepted()};
}

QString describe(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QByteArray fileUrl(const std::string& path) {
    return QByteArray("file://") + QByteArray::fromStdString(path).toPercentEncoding("/");
}

}  // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }

    // The rule, without a window: a new folder drops the ones ahead of the
    // place, the folder at the place again changes nothing, the steps stop
    // at either end. Left for something outside it, the history stands just
    // after its place: back is the folder at the place, forward the next.
    void historyRule_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<int>("place");
        using L = QStringList;
        QTest::newRow("in order") << L{"a", "b", "c"} << L{"a", "b", "c"} << 2;
        QTest::newRow("back twice") << L{"a", "b", "c", "<", "<"} << L{"a", "b", "c"} << 0;
        QTest::newRow("back, forward") << L{"a", "b", "c", "<", "<", ">"} << L{"a", "b", "c"} << 1;
        QTest::newRow("back at the first") << L{"a", "<"} << L{"a"} << 0;
        QTest::newRow("forward at the last") << L{"a", "b", ">"} << L{"a", "b"} << 1;
        QTest::newRow("nothing yet") << L{"<", ">"} << L{} << 0;
        QTest::newRow("new folder after back drops those ahead") << L{"a", "b", "c", "<", "<", "d"} << L{"a", "d"} << 1;
        QTest::newRow("the shown folder again keeps those ahead")
            << L{"a", "b", "c", "<", "b"} << L{"a", "b", "c"} << 1;
        QTest::newRow("the folder before, anew") << L{"a", "b", "a"} << L{"a", "b", "a"} << 2;
        QTest::newRow("back from outside: the folder shown before") << L{"a", "b", "-", "<"} << L{"a", "b"} << 1;
        QTest::newRow("back twice from outside") << L{"a", "b", "-", "<", "<"} << L{"a", "b"} << 0;
        QTest::newRow("forward from outside") << L{"a", "b", "<", "-", ">"} << L{"a", "b"} << 1;
        QTest::newRow("forward from outside at the last") << L{"a", "b", "-", ">", "<"} << L{"a", "b"} << 1;
        QTest::newRow("outside with nothing yet") << L{"-", "<", "a", "<"} << L{"a"} << 0;
        QTest::newRow("outside, then a new folder") << L{"a", "b", "<", "-", "c", "<"} << L{"a", "c"} << 0;
        QTest::newRow("outside, then the folder at the place") << L{"a", "b", "-", "b", "<"} << L{"a", "b"} << 0;
    }
    void historyRule() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, folders);
        QFETCH(int, place);
        const HistoryAfter after = followed(steps);
        QCOMPARE(after.folders, folders);
        QCOMPARE(after.place, place);
    }

    // The keys in the window, after runs of the root, "a" and "a/b": each
    // step is a run as 再実行 starts one; from the list and from the level
    // box, where Backspace stays the box's own.
    void keysMoveThroughFolders_data() {
        using Keys = QList<QKeySequence>;
        using L = QStringList;
        const QKeySequence back(Qt::ALT | Qt::Key_Left);
        const QKeySequence forward(Qt::ALT | Qt::Key_Right);
        const QKeySequence up(Qt::ALT | Qt::Key_Up);
        const QKeySequence backspace(Qt::Key_Backspace);
        QTest::addColumn<bool>("inLevelBox");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<int>("place");
        const L three{".", "a", "a/b"};
        QTest::newRow("back") << false << Keys{back} << "a" << three << 1;
        QTest::newRow("back past the first") << false << Keys{back, back, back} << "." << three << 0;
        QTest::newRow("back, forward") << false << Keys{back, back, forward} << "a" << three << 1;
        QTest::newRow("forward at the last") << false << Keys{forward} << "a/b" << three << 2;
        QTest::newRow("up") << false << Keys{up} << "a" << L{".", "a", "a/b", "a"} << 3;
        QTest::newRow("back, up drops those ahead") << false << Keys{back, up} << "." << L{".", "a", "."} << 2;
        QTest::newRow("Backspace in the list") << false << Keys{backspace} << "a" << L{".", "a", "a/b", "a"} << 3;
        QTest::newRow("back, F5, forward")
            << false << Keys{back, QKeySequence(Qt::Key_F5), forward} << "a/b" << three << 2;
        QTest::newRow("back from the level box") << true << Keys{back} << "a" << three << 1;
        QTest::newRow("up from the level box") << true << Keys{up} << "a" << L{".", "a", "a/b", "a"} << 3;
        QTest::newRow("Backspace in the level box edits") << true << Keys{backspace} << "a/b" << three << 2;
    }
    void keysMoveThroughFolders() {
        QFETCH(bool, inLevelBox);
        QFETCH(QList<QKeySequence>, keys);
        QFETCH(QString, shown);
        QFETCH(QStringList, folders);
        QFETCH(int, place);
        FixtureTree tree;
        tree.file("a/b/x", 10);
        tree.file("a/y", 10);
        TquorlForm form;
        FormDriver ui(form);
        showActive(form);
        for (const char* folder : {"", "a", "a/b"})
            form.RunScan(*folder ? tree.path(folder) : tree.root());
        ui.setDepthLimit(true);  // the level box takes the focus only when enabled
        form.chkLimitClick();
        QWidget* target = inLevelBox ? static_cast<QWidget*>(&ui.levelBox()) : &ui.list();
        target->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return target->hasFocus(); }));
        auto* levelEdit = &ui.levelEdit();
        levelEdit->setText(QStringLiteral("12"));

        for (const QKeySequence& key : keys)
            QTest::keySequence(QApplication::focusWidget(), key);
        QCOMPARE(relative(tree, form.lastFolder()), shown);
        QCOMPARE(historyOf(tree, form), folders);
        QCOMPARE(static_cast<int>(form.history().place()), place);
        const bool edited = keys.contains(QKeySequence(Qt::Key_Backspace)) && inLevelBox;
        QCOMPARE(levelEdit->text(), edited ? QStringLiteral("1") : QStringLiteral("12"));
        verifyIdle(form);
    }

    // From an export's view, shown after runs of the root and "a", Alt+Left
    // goes back to the folder shown just before it, then on through the
    // folders scanned; Alt+Right goes to the folder after that one.
    void keysFromAnExport_data() {
        using Keys = QList<QKeySequence>;
        const QKeySequence back(Qt::ALT | Qt::Key_Left);
        const QKeySequence forward(Qt::ALT | Qt::Key_Right);
        QTest::addColumn<bool>("backBeforeTheExport");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("place");
        QTest::newRow("back") << false << Keys{back} << "a" << 1;
        QTest::newRow("back twice") << false << Keys{back, back} << "." << 0;
        QTest::newRow("forward at the last, then back") << false << Keys{forward, back} << "a" << 1;
        QTest::newRow("back to the root, export, back") << true << Keys{back} << "." << 0;
        QTest::newRow("back to the root, export, forward") << true << Keys{forward} << "a" << 1;
    }
    void keysFromAnExport() {
        QFETCH(bool, backBeforeTheExport);
        QFETCH(QList<QKeySequence>, keys);
        QFETCH(QString, shown);
        QFETCH(int, place);
        FixtureTree tree;
        tree.file("a/y", 10);
        const std::string exported = tree.path("usage.json");
        writeFile(exported, "[1,2,{},[{\"name\":\"/nowhere/r\"},{\"name\":\"f\",\"asize\":1}]]");
        TquorlForm form;
        FormDriver ui(form);
        showActive(form);
        form.RunScan(tree.root());
        form.RunScan(tree.path("a"));
        if (backBeforeTheExport)
            form.goBack();
        form.openImport(exported);
        QVERIFY(form.run().showsImport());
        ui.focusList();
        QVERIFY(QTest::qWaitFor([&] { return ui.listHasFocus(); }));

        for (const QKeySequence& key : keys)
            QTest::keySequence(QApplication::focusWidget(), key);
        QVERIFY(!form.run().showsImport());
        QCOMPARE(relative(tree, form.run().folder()), shown);
        QCOMPARE(historyOf(tree, form), QStringList({".", "a"}));
        QCOMPARE(static_cast<int>(form.history().place()), place);
        verifyIdle(form);
    }

    // A folder of the history that is gone: the step does nothing and the
    // place stays; the other steps still work.
    void aFolderGoneFromTheHistory() {
        FixtureTree tree;
        tree.folder("a/b");
        TquorlForm form;
        for (const char* folder : {"a", "a/b"})
            form.RunScan(tree.path(folder));
        form.goBack();
        tree.remove("a/b");
        form.goForward();
        QCOMPARE(relative(tree, form.lastFolder()), QStringLiteral("a"));
        QCOMPARE(form.history().place(), std::size_t(0));
        form.goUp();
        QCOMPARE(relative(tree, form.lastFolder()), QStringLiteral("."));
        QCOMPARE(historyOf(tree, form), QStringList({"a", "."}));
    }

    // Up has nowhere to go before any run and at the root; a run of the root
    // that was aborted still entered the history.
    void upAtTheTop() {
        TquorlForm form;
        FormDriver ui(form);
        form.goUp();
        QVERIFY(form.history().folders().empty());
        form.setEventPumpHook([&] { form.btnAbortClick(); });
        form.executeFolder("/");
        form.setEventPumpHook({});
        QVERIFY(ui.infoLine().endsWith(QStringLiteral("処理中断！！")));
        QCOMPARE(form.lastFolder(), std::string("/"));
        QCOMPARE(form.history().folders(), std::vector<std::string>{"/"});
        int pumps = 0;
        form.setEventPumpHook([&] { ++pumps; });
        form.goUp();
        QCOMPARE(pumps, 0);
        QCOMPARE(form.history().folders().size(), std::size_t(1));
    }

    // During a run the keys and a drop start nothing: the run goes on to
    // its end, and the history holds only what it held.
    void nothingStartsDuringARun_data() {
        QTest::addColumn<QKeySequence>("key");  // empty: a drop of "a"
        QTest::newRow("Alt+Left") << QKeySequence(Qt::ALT | Qt::Key_Left);
        QTest::newRow("Alt+Right") << QKeySequence(Qt::ALT | Qt::Key_Right);
        QTest::newRow("Alt+Up") << QKeySequence(Qt::ALT | Qt::Key_Up);
        QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace);
        QTest::newRow("drop") << QKeySequence();
    }
    void nothingStartsDuringARun() {
        QFETCH(QKeySequence, key);
        FixtureTree tree;
        for (int i = 0; i < 30; ++i)
            tree.folder("a/d" + std::to_string(i));
        TquorlForm form;
        FormDriver ui(form);
        showActive(form);
        form.RunScan(tree.path("a"));
        form.RunScan(tree.root());
        const std::int32_t wholeTree = form.run().figures().FolderCount;
        form.goBack();  // ahead: the root
        ui.focusList();
        QVERIFY(QTest::qWaitFor([&] { return ui.listHasFocus(); }));
        bool pressed = false;
        DropTaken taken;
        form.setEventPumpHook([&] {
            if (pressed || !form.run().running() || form.run().figures().FolderCount < 11)
                return;
            pressed = true;
            if (key.isEmpty()) {
                QMimeData data;
                data.setData(QStringLiteral("text/uri-list"), fileUrl(tree.path("a")) + "\r\n");
                taken = dropOn(form, data);
            } else {
                QTest::keySequence(QApplication::focusWidget(), key);
            }
        });
        form.goForward();
        QVERIFY(pressed);
        QVERIFY(!taken.entered && !taken.dropped);
        QCoreApplication::processEvents();
        QCOMPARE(form.lastFolder(), tree.root());
        QCOMPARE(form.run().figures().FolderCount, wholeTree);
        QCOMPARE(historyOf(tree, form), QStringList({"a", "."}));
        QCOMPARE(form.history().place(), std::size_t(1));
        verifyIdle(form, StartedFrom::ToolBar);
    }

    // A drop from a file manager: the first folder among its local paths
    // is scanned as one chosen with 実行; a path that is no folder goes to
    // dropFile, which shows it as an export when it is a regular file and
    // refuses anything else with a box, at once (a FIFO never gets a writer);
    // other addresses, and a path with a NUL in it, are refused.
    void dropScansTheFirstFolder_data() {
        using L = QList<QByteArray>;
        QTest::addColumn<L>("urls");  // "@name": the fixture's path of name
        QTest::addColumn<bool>("entered");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QByteArray>("shown");  // empty: no run
        QTest::addColumn<QString>("box");       // what the error box says; empty: no box
        const QString gone =
            QString::fromStdString(std::make_error_code(std::errc::no_such_file_or_directory).message());
        QTest::newRow("a folder") << L{"@a"} << true << true << QByteArray("a") << QString();
        QTest::newRow("a trailing slash") << L{"@a/"} << true << true << QByteArray("a") << QString();
        QTest::newRow("dots in the path") << L{"@a/../b/./"} << true << true << QByteArray("b") << QString();
        QTest::newRow("a file, then folders") << L{"@x", "@b", "@a"} << true << true << QByteArray("b") << QString();
        QTest::newRow("a name not UTF-8") << L{"@\xff"} << true << true << QByteArray("\xff") << QString();
        QTest::newRow("a name with a blank and %") << L{"@a b%"} << true << true << QByteArray("a b%") << QString();
        QTest::newRow("a file only: not an export")
            << L{"@x"} << true << true << QByteArray() << QStringLiteral("not an ncdu export");
        QTest::newRow("an export file") << L{"@e.json"} << true << true << QByteArray("/exported/root") << QString();
        QTest::newRow("a path that is gone") << L{"@gone"} << true << true << QByteArray() << gone;
        QTest::newRow("a FIFO") << L{"@fifo"} << true << true << QByteArray() << QStringLiteral("not a regular file");
        QTest::newRow("a device") << L{"file:///dev/null"} << true << true << QByteArray()
                                  << QStringLiteral("not a regular file");
        QTest::newRow("a NUL in the name") << L{QByteArray("@a\0x", 4)} << false << false << QByteArray() << QString();
        QTest::newRow("a NUL in the name, then a folder")
            << L{QByteArray("@a\0x", 4), "@b"} << true << true << QByteArray("b") << QString();
        QTest::newRow("a web address") << L{"https://example.org/a"} << false << false << QByteArray() << QString();
        QTest::newRow("another machine") << L{"file://elsewhere/tmp"} << false << false << QByteArray() << QString();
    }
    void dropScansTheFirstFolder() {
        QFETCH(QList<QByteArray>, urls);
        QFETCH(bool, entered);
        QFETCH(bool, dropped);
        QFETCH(QByteArray, shown);
        QFETCH(QString, box);
        FixtureTree tree;
        for (const char* folder : {"a", "b", "\xff", "a b%"})
            tree.folder(folder);
        tree.file("x", 10);
        writeFile(tree.path("e.json"), R"([1,2,{"progname":"t"},[{"name":"/exported/root"},{"name":"f","asize":5}]])");
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {QString::fromStdString(tree.path("fifo"))}), 0);
        QByteArray list;
        for (const QByteArray& url : urls)
            list += (url.startsWith('@') ? fileUrl(tree.root() + "/" + url.mid(1).toStdString()) : url) + "\r\n";
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), list);
        TquorlForm form;
        FormDriver ui(form);
        FakePrompts prompts;
        form.setPrompts(&prompts);
        const DropTaken taken = dropOn(form, data);
        QCOMPARE(taken.entered, entered);
        QCOMPARE(taken.dropped, dropped);
        QCoreApplication::processEvents();  // the run starts once the drop has returned
        QCOMPARE(prompts.errors.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QVERIFY2(prompts.errors.front().contains(box), qPrintable(prompts.errors.front()));
        if (shown.isEmpty()) {
            QVERIFY(form.history().folders().empty());
            QVERIFY(!ui.canReRun());
            QVERIFY(!form.run().showsImport());
            return;
        }
        // An export is shown from memory and enters no history of folders.
        if (shown.startsWith('/')) {
            QVERIFY(form.run().showsImport());
            QCOMPARE(ui.folderLine(), QString::fromUtf8(shown));
            QVERIFY(form.history().folders().empty());
            verifyIdle(form, StartedFrom::ToolBar);
            return;
        }
        QCOMPARE(form.lastFolder(), tree.path(shown.toStdString()));
        QCOMPARE(form.resultTable().caption(0), form.lastFolder());
        verifyIdle(form, StartedFrom::ToolBar);
    }

    // The size and place of the window closed last, in a settings file of
    // the test's own; a place off every screen comes back into sight, a
    // size larger than the screen fits it, and what cannot be read changes nothing.
    void geometryIsKept_data() {
        QTest::addColumn<QRect>("closedAt");
        QTest::addColumn<bool>("asClosed");
        QTest::newRow("in sight") << QRect(40, 50, 700, 420) << true;
        QTest::newRow("off every screen") << QRect(9000, -7000, 700, 420) << false;
        QTest::newRow("left of the screen") << QRect(-5000, 50, 700, 420) << false;
        QTest::newRow("larger than the screen") << QRect(0, 0, 5000, 4000) << false;
    }
    void geometryIsKept() {
        QFETCH(QRect, closedAt);
        QFETCH(bool, asClosed);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("pelnaro.conf"));
        {
            TquorlForm form;
            QVERIFY(!form.keepGeometryIn(file.toStdString()));
            QCOMPARE(form.size(), QSize(668, 317));  // nothing saved: the first start's size
            form.show();
            form.setGeometry(closedAt);
            QVERIFY(QTest::qWaitFor([&] { return form.geometry() == closedAt; }));
            form.btnExitClick();
        }
        TquorlForm form;
        QVERIFY(form.keepGeometryIn(file.toStdString()));
        form.show();
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        if (asClosed)
            QCOMPARE(form.geometry(), closedAt);
        else
            QVERIFY2(screen.contains(form.frameGeometry()),
                     qPrintable(describe(form.frameGeometry()) + " on " + describe(screen)));
    }

    // A saved geometry that is none, or one cut short (which Qt itself would
    // restore as a window of a few pixels), gives the first start's size.
    void unreadableGeometryChangesNothing_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("not a geometry") << QByteArray("[window]\ngeometry=@ByteArray(not a geometry)\n");
        QTest::newRow("cut after its version")
            << QByteArray("[window]\ngeometry=@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3\\0\\0)\n");
        QTest::newRow("a list, not one value") << QByteArray("[window]\ngeometry=@ByteArray(a), b\n");
    }
    void unreadableGeometryChangesNothing() {
        QFETCH(QByteArray, settings);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("pelnaro.conf"));
        writeFile(file.toStdString(), settings.toStdString());
        TquorlForm form;
        QVERIFY(!form.keepGeometryIn(file.toStdString()));
        QCOMPARE(form.size(), QSize(668, 317));
    }

    // The settings file's text is QSettings' own form: what earlier versions
    // wrote through QSettings is read, and what is written now QSettings
    // reads back, byte for byte, also where a byte looks like an escape or
    // a digit follows one.
    void settingsTextIsQSettingsForm_data() {
        QTest::addColumn<QByteArray>("value");
        QByteArray everyByte;
        for (int byte = 0; byte < 256; ++byte)
            everyByte += static_cast<char>(byte);
        QTest::newRow("every byte") << everyByte;
        QTest::newRow("digits after escapes") << QByteArray(
            "\x01"
            "1f\0"
            "07\n"
            "a\x7f"
            "Fe",
            12);
        QTest::newRow("escape marks") << QByteArray("\\x41 \"q\" ;c, k=v \\0 )(");
        QTest::newRow("spaces at the ends") << QByteArray("  inside  ");
        TquorlForm form;
        form.resize(700, 420);
        QTest::newRow("a window's geometry") << form.saveGeometry();
    }
    void settingsTextIsQSettingsForm() {
        QFETCH(QByteArray, value);
        QTemporaryDir dir;
        const QString written = dir.filePath(QStringLiteral("ours.conf"));
        writeFile(written.toStdString(), settingsTextWith("window", "geometry", value));
        QCOMPARE(QSettings(written, QSettings::IniFormat).value(QStringLiteral("window/geometry")).toByteArray(),
                 value);

        const QString theirs = dir.filePath(QStringLiteral("theirs.conf"));
        {
            QSettings settings(theirs, QSettings::IniFormat);
            settings.setValue(QStringLiteral("window/geometry"), value);
            settings.setValue(QStringLiteral("other/geometry"), QByteArray("not this one"));
        }
        const std::optional<QByteArray> read = settingsByteArray(readFile(theirs.toStdString()), "window", "geometry");
        QVERIFY(read);
        QCOMPARE(*read, value);
    }

    // Only a regular file is a settings file: a FIFO (which would keep the
    // window from ever opening), a link to one or a folder in its place is
    // neither read nor replaced when the window closes. A link to a regular
    // file (a settings file kept elsewhere) is followed both ways and stays.
    void settingsFileInItsPlace_data() {
        QTest::addColumn<QByteArray>("placed");
        QTest::addColumn<bool>("kept");  // the geometry is written, and read at the next start
        QTest::newRow("FIFO") << QByteArray("fifo") << false;
        QTest::newRow("link to a FIFO") << QByteArray("link to fifo") << false;
        QTest::newRow("folder") << QByteArray("folder") << false;
        QTest::newRow("link to a regular file") << QByteArray("link to file") << true;
    }
    void settingsFileInItsPlace() {
        QFETCH(QByteArray, placed);
        QFETCH(bool, kept);
        namespace fs = std::filesystem;
        QTemporaryDir dir;
        const fs::path settings = fs::path(dir.path().toStdString()) / "pelnaro.conf";
        const fs::path fifo = fs::path(dir.path().toStdString()) / "fifo";
        const fs::path file = fs::path(dir.path().toStdString()) / "kept.conf";
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {QString::fromStdString(fifo.string())}), 0);
        if (placed == "fifo")
            fs::rename(fifo, settings);
        else if (placed == "link to fifo")
            fs::create_symlink(fifo, settings);
        else if (placed == "folder")
            fs::create_directory(settings);
        else
            fs::create_symlink(file, settings);
        const fs::file_type type = fs::symlink_status(settings).type();
        const QRect closedAt(40, 50, 700, 420);
        {
            TquorlForm form;
            QVERIFY(!form.keepGeometryIn(settings.string()));
            QCOMPARE(form.size(), QSize(668, 317));
            form.show();
            form.setGeometry(closedAt);
            QVERIFY(QTest::qWaitFor([&] { return form.geometry() == closedAt; }));
            form.btnExitClick();
        }
        QCOMPARE(fs::symlink_status(settings).type(), type);
        if (placed != "fifo")
            QCOMPARE(fs::symlink_status(fifo).type(), fs::file_type::fifo);
        QCOMPARE(fs::exists(file), kept);
        TquorlForm form;
        QCOMPARE(form.keepGeometryIn(settings.string()), kept);
        if (kept) {
            form.show();
            QCOMPARE(form.geometry(), closedAt);
        }
    }

    // The report reads and writes no settings: its home and configuration
    // folders stay empty.
    void reportTouchesNoSettings() {
        FixtureTree tree;
        tree.file("a/x", 10);
        QTemporaryDir home;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PELNARO_BINARY),
                      {QStringLiteral("--report"), QString::fromStdString(tree.root())});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(std::filesystem::is_empty(home.path().toStdString()));
    }
};

QTEST_MAIN(TestNavigation)
#include "TestNavigation.moc"
