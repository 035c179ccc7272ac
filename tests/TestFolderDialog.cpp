// The folder dialog of 実行: where it opens, its folder list, typed and browsed
// paths, creating a missing folder, what cannot be created, and the current
// folder it leaves behind.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FolderDialogDriver.h"
#include "FormDriver.h"
#include "app/FolderDialog.h"
#include "app/TquorlForm.h"
#include "scan/ResultTable.h"

namespace {

const QString kCannotCreate = QStringLiteral("ﾃﾞｨﾚｸﾄﾘを作成することができません.");

std::string currentFolderBytes() {
    return std::filesystem::current_path().native();
}

QStringList listedNames(FolderDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Double-clicks the entry `text` of the folder list with the mouse.
bool doubleClickEntry(FolderDialog& dialog, const QString& text) {
    auto* list = dialog.findChild<QListWidget*>();
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    const QPoint at = list->visualItemRect(found.front()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

// Replaces the path box's text by typing, as a user does.
void typePath(FolderDialog& dialog, const QString& text) {
    dialog.pathBox()->selectAll();
    QTest::keyClicks(dialog.pathBox(), text);
}

}  // namespace

class TestFolderDialog : public QObject {
    Q_OBJECT
private:
    QString startFolder_;

    // Shows `dialog` as the active window, as exec() would.
    static bool showActive(FolderDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }

private slots:
    void init() { startFolder_ = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(startFolder_); }

    void opensAtTheCurrentFolderWithFocusInThePathBox() {
        FixtureTree tree;
        tree.folder("a");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        QVERIFY(showActive(dialog));
        QCOMPARE(dialog.chosenPath(), tree.root());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.pathBox()));
        // Typing replaces the path shown.
        QTest::keyClicks(dialog.pathBox(), "a");
        QCOMPARE(dialog.pathBox()->text(), QStringLiteral("a"));
    }

    // A typed relative path is tied to the folder it was typed in, so that
    // later moves of the current folder do not change it, and written one
    // way, as a folder given on the command line.
    void typedPathIsMadeAbsoluteAndEnterConfirms_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::string>("chosen");  // below the tree's root
        QTest::newRow("relative, trailing separator") << "a/b/" << std::string("/a/b");
        QTest::newRow("dot parts dropped") << "./a/../a" << std::string("/a");
        QTest::newRow("doubled separators") << "a//b" << std::string("/a/b");
        QTest::newRow("absolute") << "" << std::string("/a");
    }
    void typedPathIsMadeAbsoluteAndEnterConfirms() {
        QFETCH(QString, typed);
        QFETCH(std::string, chosen);
        FixtureTree tree;
        tree.folder("a/b");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        if (typed.isEmpty())
            typed = QString::fromStdString(tree.path("a"));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        QVERIFY(showActive(dialog));
        typePath(dialog, typed);
        QTest::keyClick(dialog.pathBox(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPath(), tree.root() + chosen);
        QVERIFY(prompts.questions.isEmpty());
        QVERIFY(!dialog.cursorChanged());
    }

    // A run from a typed relative path can be repeated after the dialog moved
    // the current folder elsewhere (here by browsing and cancelling).
    void runFromARelativePathOutlivesALaterMove() {
        FixtureTree tree;
        tree.folder("a/b");
        tree.folder("elsewhere");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        TquorlForm form;  // the real prompts
        FormDriver ui(form);
        {
            FolderDialogDriver typeRelative([](FolderDialog& dialog) {
                typePath(dialog, QStringLiteral("a"));
                QTest::keyClick(dialog.pathBox(), Qt::Key_Return);
            });
            ui.clickExecute();
            QVERIFY(typeRelative.answered());
        }
        QCOMPARE(form.resultTable().size(), std::size_t{2});
        QCOMPARE(ui.folderLine(), QString::fromStdString(tree.path("a")));
        {
            FolderDialogDriver browseAndCancel([&](FolderDialog& dialog) {
                QVERIFY(doubleClickEntry(dialog, QStringLiteral("elsewhere")));
                dialog.reject();
            });
            ui.clickExecute();
            QVERIFY(browseAndCancel.answered());
        }
        QCOMPARE(currentFolderBytes(), tree.path("elsewhere"));
        tree.folder("a/c");
        ui.clickReRun();
        QCOMPARE(form.resultTable().size(), std::size_t{3});
    }

    // Enter reaches both the path box and the dialog; it must confirm once.
    void enterAsksOneQuestionPerConfirmation_data() {
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void enterAsksOneQuestionPerConfirmation() {
        QFETCH(bool, answerYes);
        FixtureTree tree;
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        prompts.answerYes = answerYes;
        FolderDialog dialog(prompts);
        QVERIFY(showActive(dialog));
        typePath(dialog, QStringLiteral("new/deeper"));
        QTest::keyClick(dialog.pathBox(), Qt::Key_Return);
        QCOMPARE(prompts.questions, QStringList{QStringLiteral("指定されたﾃﾞｨﾚｸﾄﾘが存在しません。作成しますか？")});
        QCOMPARE(dialog.isVisible(), !answerYes);
        QCOMPARE(std::filesystem::is_directory(tree.path("new/deeper")), answerYes);
        QVERIFY(dialog.cursorChanged());
        if (answerYes)
            QCOMPARE(dialog.chosenPath(), tree.path("new/deeper"));
    }

    // A name held by something that is no folder cannot become one: the error
    // box, no question, and the dialog stays open for another choice.
    void nameHeldByAFileGivesTheErrorAndStaysOpen_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("file") << "f";
        QTest::newRow("file, trailing separator") << "f/";
        QTest::newRow("link to nothing") << "gone";
    }
    void nameHeldByAFileGivesTheErrorAndStaysOpen() {
        QFETCH(QString, typed);
        FixtureTree tree;
        tree.file("f", 10);
        tree.symlink("gone", "nowhere");
        tree.folder("ok");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        QVERIFY(showActive(dialog));
        typePath(dialog, typed);
        QTest::keyClick(dialog.pathBox(), Qt::Key_Return);
        QCOMPARE(prompts.errors, QStringList{kCannotCreate});
        QVERIFY(prompts.questions.isEmpty());
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.failed());
        QVERIFY(std::filesystem::is_regular_file(tree.path("f")));

        typePath(dialog, QStringLiteral("ok"));
        QTest::keyClick(dialog.pathBox(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPath(), tree.path("ok"));
    }

    void missingFolderIsCreatedWithItsParentsOnYes() {
        FixtureTree tree;
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        dialog.pathBox()->setText("new/deeper/folder");
        dialog.confirm();
        QCOMPARE(prompts.questions, QStringList{QStringLiteral("指定されたﾃﾞｨﾚｸﾄﾘが存在しません。作成しますか？")});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(std::filesystem::is_directory(tree.path("new/deeper/folder")));
        QVERIFY(dialog.cursorChanged());
    }

    void answeringNoKeepsTheDialogOpen() {
        FixtureTree tree;
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        prompts.answerYes = false;
        FolderDialog dialog(prompts);
        dialog.show();
        dialog.pathBox()->setText("missing");
        dialog.confirm();
        QVERIFY(dialog.isVisible());
        QVERIFY(!std::filesystem::exists(tree.path("missing")));
    }

    void emptyNameFailsWithTheErrorBox() {
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        dialog.pathBox()->clear();
        dialog.confirm();
        QVERIFY(dialog.failed());
        QCOMPARE(prompts.errors, QStringList{kCannotCreate});
    }

    // Every folder is listed, a name that is not UTF-8 too (with replacement
    // marks), and a double-click enters it by its real bytes.
    void everyFolderIsListedAndEnteredByItsBytes() {
        FixtureTree tree;
        const std::string odd =
            "b\xff\xfe"
            "d";
        tree.folder(odd);
        tree.folder("Alpha");
        tree.folder(".hidden");
        tree.folder("target");
        tree.symlink("linked", "target");
        tree.file("file", 1);
        tree.symlink("to-file", "file");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        QVERIFY(showActive(dialog));
        const QString oddText = QString::fromUtf8(odd.data(), qsizetype(odd.size()));
        QCOMPARE(listedNames(dialog), (QStringList{"..", ".hidden", "Alpha", oddText, "linked", "target"}));

        QVERIFY(doubleClickEntry(dialog, oddText));
        QCOMPARE(currentFolderBytes(), tree.path(odd));
        QCOMPARE(dialog.chosenPath(), tree.path(odd));
        QTest::keyClick(dialog.pathBox(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPath(), tree.path(odd));
        QVERIFY(prompts.questions.isEmpty());
    }

    // After entering a folder the keyboard is back in the path box, its text
    // selected, so typing replaces the path as when the dialog opened.
    void enteringAFolderGivesTheKeyboardBackToThePathBox() {
        FixtureTree tree;
        tree.folder("inner/deeper");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        QVERIFY(showActive(dialog));
        QVERIFY(doubleClickEntry(dialog, QStringLiteral("inner")));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.pathBox()));
        QTest::keyClicks(QApplication::focusWidget(), "deeper");
        QCOMPARE(dialog.pathBox()->text(), QStringLiteral("deeper"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPath(), tree.path("inner/deeper"));
    }

    // Enter in the list enters the folder and confirms nothing.
    void enterInTheListOnlyEntersTheFolder() {
        FixtureTree tree;
        tree.folder("inner");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        QVERIFY(showActive(dialog));
        auto* list = dialog.findChild<QListWidget*>();
        list->setFocus();
        list->setCurrentItem(list->findItems(QStringLiteral("inner"), Qt::MatchExactly).front());
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(currentFolderBytes(), tree.path("inner"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.pathBox()));
    }

    void movingToAFolderMakesItTheCurrentFolder() {
        FixtureTree tree;
        tree.folder("inner");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        dialog.enterFolder(tree.path("inner"));
        QCOMPARE(currentFolderBytes(), tree.path("inner"));
        QCOMPARE(dialog.chosenPath(), tree.path("inner"));
        QCOMPARE(dialog.findChild<QLabel*>()->text(), QString::fromStdString(tree.path("inner")));
        QVERIFY(dialog.cursorChanged());
        // The list offers the way back up, and it leads there.
        QCOMPARE(listedNames(dialog), QStringList{QStringLiteral("..")});
        auto* list = dialog.findChild<QListWidget*>();
        emit list->itemActivated(list->item(0));
        QCOMPARE(currentFolderBytes(), tree.root());
        QCOMPARE(listedNames(dialog), (QStringList{"..", "inner"}));
    }
};

QTEST_MAIN(TestFolderDialog)
#include "TestFolderDialog.moc"
