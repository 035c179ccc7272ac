// The folder dialog of 実行: where it opens, typed and browsed paths, creating
// a missing folder, the empty name, and the current folder it leaves behind.

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>
#include <filesystem>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "app/FolderDialog.h"

class TestFolderDialog : public QObject {
    Q_OBJECT
private:
    QString startFolder_;

private slots:
    void init() { startFolder_ = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(startFolder_); }

    void opensAtTheCurrentFolderWithFocusInThePathBox() {
        FixtureTree tree;
        tree.folder("a");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.chosenPath(), QString::fromStdString(tree.root()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.pathBox()));
    }

    void typedPathIsKeptAsTypedAndEnterConfirms() {
        FixtureTree tree;
        tree.folder("a/b");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        dialog.show();
        dialog.pathBox()->setText("a/b/");
        QTest::keyClick(dialog.pathBox(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenPath(), QStringLiteral("a/b/"));
        QVERIFY(prompts.questions.isEmpty());
        QVERIFY(!dialog.cursorChanged());
    }

    void missingFolderIsCreatedWithItsParentsOnYes() {
        FixtureTree tree;
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        dialog.pathBox()->setText("new/deeper/folder");
        dialog.confirm();
        QCOMPARE(prompts.questions,
                 QStringList{QStringLiteral("指定されたﾃﾞｨﾚｸﾄﾘが存在しません。作成しますか？")});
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
        QCOMPARE(prompts.errors, QStringList{QStringLiteral("ﾃﾞｨﾚｸﾄﾘを作成することができません.")});
    }

    void movingToAFolderMakesItTheCurrentFolder() {
        FixtureTree tree;
        tree.folder("inner");
        QDir::setCurrent(QString::fromStdString(tree.root()));
        FakePrompts prompts;
        FolderDialog dialog(prompts);
        dialog.enterFolder(QString::fromStdString(tree.path("inner")));
        QCOMPARE(QDir::currentPath(), QString::fromStdString(tree.path("inner")));
        QCOMPARE(dialog.chosenPath(), QString::fromStdString(tree.path("inner")));
        QVERIFY(dialog.cursorChanged());
        // The list offers the way back up.
        auto* list = dialog.findChild<QListWidget*>();
        QVERIFY(list && list->count() >= 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral(".."));
    }
};

QTEST_MAIN(TestFolderDialog)
#include "TestFolderDialog.moc"
