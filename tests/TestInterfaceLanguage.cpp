// The window in English on request, Japanese otherwise: no Japanese text
// left anywhere in the English window (captions, tips, headings, summary
// and status texts, the folder dialog, the message boxes), the Japanese
// texts back once Japanese is installed again, the report's fixed texts in
// both, and the language kept in the settings file beside the geometry.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "FakePrompts.h"
#include "FixtureTree.h"
#include "FormDriver.h"
#include "WindowChecks.h"
#include "app/FolderDialog.h"
#include "app/InterfaceLanguage.h"
#include "app/LargestFilesWindow.h"
#include "app/MessageText.h"
#include "app/QtTranslations.h"
#include "app/ResultTableModel.h"
#include "app/SettingsText.h"
#include "app/ShownSummary.h"
#include "app/TquorlForm.h"
#include "app/TreemapWindow.h"
#include "app/WindowGeometry.h"
#include "scan/NumberText.h"

namespace {

// Kana, kanji, their punctuation and the full- and half-width forms: what a
// reader of English only would not read.
bool isJapanese(char32_t character) {
    return (character >= 0x3000 && character <= 0x30FF) || (character >= 0x3400 && character <= 0x9FFF) ||
           (character >= 0xF900 && character <= 0xFAFF) || (character >= 0xFF00 && character <= 0xFFEF);
}

// The texts of `texts` that hold a Japanese character.
QStringList japaneseAmong(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts) {
        const QList<uint> characters = text.toUcs4();
        if (std::any_of(characters.begin(), characters.end(), [](uint c) { return isJapanese(c); }))
            found << text;
    }
    return found;
}

// Every text `window` and the widgets in it show or tell: titles, tips,
// captions, labels, the drop-down's items, the menus' entries and the
// headings of item views.
QStringList textsOf(QWidget& window) {
    QStringList texts;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        texts << widget->windowTitle() << widget->toolTip() << widget->statusTip() << widget->whatsThis();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        if (auto* box = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int section = 0; section < header->count(); ++section)
                for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                    texts << header->model()->headerData(section, header->orientation(), role).toString();
        for (const QAction* action : widget->actions())
            texts << action->text() << action->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// The list's row of the folder at `path`, in whatever order the rows are.
std::size_t rowOf(const TquorlForm& form, const std::string& path) {
    for (std::size_t row = 0; row < form.run().rows().size(); ++row)
        if (form.run().rows().caption(row) == path)
            return row;
    qFatal("no row for the folder");
}

void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("the window did not become active");
}

}  // namespace

class TestInterfaceLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }
    // Each case says its language; the next starts in Japanese again.
    void cleanup() { installTranslations(*qApp, InterfaceLanguage::Japanese); }

    // The window before a run, after a finished one with its report
    // confirmed, after an aborted one, with an error box, and the folder
    // dialog with its help, its question and its error: English throughout.
    void englishWindowShowsNoJapanese() {
        QVERIFY(installTranslations(*qApp, InterfaceLanguage::English));
        FixtureTree tree;
        tree.file("a/x", 1500);
        tree.file("b/y", 20);
        for (int i = 0; i < 30; ++i)
            tree.folder("c/d" + std::to_string(i));
        FakePrompts fake;
        TquorlForm form;
        FormDriver ui(form);
        form.setPrompts(&fake);
        showActive(form);
        QStringList texts = textsOf(form);
        QCOMPARE(ui.executeButton().text(), QStringLiteral("Scan"));

        chooseOutput(form, 2);  // the clipboard: a confirmation
        form.RunScan(tree.root());
        QCOMPARE(fake.messages.size(), 1);
        texts << textsOf(form) << form.statusPanelText(0);
        QVERIFY2(ui.infoLine().startsWith(QStringLiteral(" 34 folders   2 files   1,520 bytes ( ")),
                 qPrintable(ui.infoLine()));
        QVERIFY(ui.diskLine().startsWith(QStringLiteral(" Size on disk: ")));

        // The other windows, and the trash: its question, and its error for
        // a folder changed since the scan.
        form.showTreemap();
        form.showLargestFiles();
        texts << textsOf(*ui.treemapWindow()) << textsOf(form.largestFilesWindow());
        fake.confirmsTrash = false;
        QVERIFY(!form.trashRow(rowOf(form, tree.path("a"))));
        fake.confirmsTrash = true;
        fake.onTrashConfirmed = [&] {
            std::filesystem::rename(tree.path("b"), tree.path("b2"));
            std::filesystem::create_directory(tree.path("b"));
        };
        QVERIFY(!form.trashRow(rowOf(form, tree.path("b"))));
        fake.onTrashConfirmed = {};
        QCOMPARE(fake.trashQuestions.size(), 2);
        QCOMPARE(fake.errors.size(), 1);
        texts << fake.trashQuestions;
        ui.treemapWindow()->close();
        form.largestFilesWindow().close();

        // A file that cannot be made: an error box.
        chooseOutput(form, 0);
        fake.saveFileName = QString::fromStdString(tree.path("missing/report.txt"));
        form.btnReRunClick();
        QCOMPARE(fake.errors.size(), 2);

        // Stopped during the walk: the count line and status of an aborted run.
        bool stopped = false;
        form.setEventPumpHook([&] {
            if (form.run().running() && !stopped && form.run().figures().FolderCount >= 5) {
                stopped = true;
                texts << form.statusPanelText(1) << ui.infoLine();
                form.btnAbortClick();
            }
        });
        form.RunScan(tree.root());
        form.setEventPumpHook({});
        QVERIFY(stopped);
        QVERIFY(ui.infoLine().endsWith(QStringLiteral("    Stopped!")));
        texts << textsOf(form) << form.statusPanelText(1);

        // The folder dialog: its help, a folder to be made, a file in the way.
        FolderDialog dialog(fake, &form);
        texts << textsOf(dialog);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
        auto* pathBox = dialog.findChild<QLineEdit*>();
        fake.answerYes = false;
        pathBox->setText(QString::fromStdString(tree.path("new")));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        pathBox->setText(QString::fromStdString(tree.path("a/x")));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(fake.messages.size(), 2);
        QCOMPARE(fake.questions.size(), 1);
        QCOMPARE(fake.errors.size(), 3);

        // Every box text there is, including those no run here shows.
        texts << fake.messages << fake.errors << fake.questions << cannotCreateFileText("f") << streamWriteErrorText()
              << cannotCreateFolderText() << createFolderQuestionText() << savedToFileText("f")
              << savedToClipboardText() << clipboardTooLargeText(128) << outOfMemoryText()
              << cannotReadExportText("f", "why") << exportOutOfMemoryText("f") << shownProgressText(3)
              << shownImportSourceLine("/a/usage.json") << shownDescriptorsShortStatusText()
              << shownAllocationLine(4096);
        QCOMPARE(japaneseAmong(texts).join(QStringLiteral(" / ")), QString());
    }

    // The count lines pick the singular where English says one.
    void englishCountsAgreeWithTheirNumbers_data() {
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one each") << 1 << 1 << "1 folder   1 file   ";
        QTest::newRow("none") << 1 << 0 << "1 folder   0 files   ";
        QTest::newRow("many, never grouped") << 12345 << 2 << "12345 folders   2 files   ";
    }
    void englishCountsAgreeWithTheirNumbers() {
        QFETCH(int, folders);
        QFETCH(int, files);
        QFETCH(QString, shown);
        QVERIFY(installTranslations(*qApp, InterfaceLanguage::English));
        QCOMPARE(shownCountLine(folders, files), shown);
        QCOMPARE(shownAbortedLine(folders, files), shown + QStringLiteral("    Stopped!"));
    }

    // Numbers keep the locale's separators in English too.
    void englishKeepsTheLocalesSeparators() {
        QVERIFY(installTranslations(*qApp, InterfaceLanguage::English));
        setNumberSeparators({U'.', U','});
        QCOMPARE(shownInformationLine(1234, 5678, 1234567890.0),
                 QStringLiteral(" 1.234 folders   5.678 files   1.234.567.890 bytes ( 1.205.633 KB / 1.177,38 MB / "
                                "1,1 GB ) "));
        setNumberSeparators({U',', U'.'});
    }

    // Japanese again after English: a window made then shows the source texts.
    void japaneseComesBack() {
        QVERIFY(installTranslations(*qApp, InterfaceLanguage::English));
        QVERIFY(installTranslations(*qApp, InterfaceLanguage::Japanese));
        TquorlForm form;
        FormDriver ui(form);
        QCOMPARE(ui.executeButton().text(), QStringLiteral("実行"));
        QCOMPARE(ui.optionsButton().toolTip(), QStringLiteral("追加設定欄を表示 (Ctrl+T)"));
        QCOMPARE(form.tableModel().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("名前"));
        QCOMPARE(shownCountLine(1, 0), QStringLiteral("1 フォルダ   0 ファイル   "));
    }

    // The report the window writes keeps its fixed Japanese texts in English.
    void windowsReportIsTheSameInEnglish() {
        FixtureTree tree;
        tree.file("a/x", 1500);
        tree.file("b/y", 20);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const auto reportIn = [&](InterfaceLanguage language) {
            installTranslations(*qApp, language);
            FakePrompts fake;
            TquorlForm form;
            form.setPrompts(&fake);
            form.RunScan(tree.root());
            const std::string target =
                out.filePath(language == InterfaceLanguage::English ? "en.txt" : "ja.txt").toStdString();
            if (!form.WriteReport(target, true))
                return std::string();
            return readFile(target);
        };
        const std::string japanese = reportIn(InterfaceLanguage::Japanese);
        const std::string english = reportIn(InterfaceLanguage::English);
        QVERIFY(!japanese.empty());
        QVERIFY(QByteArray::fromStdString(japanese).contains("フォルダ"));
        QCOMPARE(english, japanese);
    }

    // The language is kept beside the window's geometry, each saved without
    // losing the other; a file without one, or with one not known, opens
    // in Japanese.
    void languageIsKeptBesideTheGeometry() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::string settings = folder.filePath(QStringLiteral("pelnaro/pelnaro.conf")).toStdString();
        QCOMPARE(savedLanguage(settings), InterfaceLanguage::Japanese);  // no file yet

        TquorlForm form;
        form.resize(500, 300);
        saveWindowGeometry(form, settings);
        QCOMPARE(savedLanguage(settings), InterfaceLanguage::Japanese);  // a file of an earlier version
        saveLanguage(settings, InterfaceLanguage::English);
        QCOMPARE(savedLanguage(settings), InterfaceLanguage::English);
        TquorlForm restored;
        QVERIFY(restoreWindowGeometry(restored, settings));
        QCOMPARE(restored.size(), QSize(500, 300));

        form.resize(520, 310);
        saveWindowGeometry(form, settings);
        QCOMPARE(savedLanguage(settings), InterfaceLanguage::English);
        saveLanguage(settings, InterfaceLanguage::Japanese);
        QCOMPARE(savedLanguage(settings), InterfaceLanguage::Japanese);
        QVERIFY(restoreWindowGeometry(restored, settings));
        QCOMPARE(restored.size(), QSize(520, 310));

        writeFile(settings, "[window]\nlanguage=fr\n");
        QCOMPARE(savedLanguage(settings), InterfaceLanguage::Japanese);
    }

    // One value set in a settings text, every other line as it was.
    void settingsTextSetsOneValue_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty") << ""
                               << "[window]\nlanguage=en\n";
        QTest::newRow("replaced") << "[window]\nlanguage=ja\ngeometry=x\n"
                                  << "[window]\nlanguage=en\ngeometry=x\n";
        QTest::newRow("added to the group") << "[window]\ngeometry=x\n\n[other]\nlanguage=ja\n"
                                            << "[window]\ngeometry=x\nlanguage=en\n\n[other]\nlanguage=ja\n";
        QTest::newRow("group added") << "[other]\nkey=1"
                                     << "[other]\nkey=1\n[window]\nlanguage=en\n";
        QTest::newRow("a second line of the key dropped") << "[window]\nlanguage=ja\nlanguage=fr\n"
                                                          << "[window]\nlanguage=en\n";
        QTest::newRow("carriage returns and comments") << "; kept\r\n[window]\r\ngeometry=x\r\n"
                                                       << "; kept\n[window]\ngeometry=x\nlanguage=en\n";
    }
    void settingsTextSetsOneValue() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const std::string written = settingsTextSetting(before.toStdString(), "window", "language", "en");
        QCOMPARE(QString::fromStdString(written), after);
        QCOMPARE(settingsString(written, "window", "language"), std::optional<QString>(QStringLiteral("en")));
    }
};

QTEST_MAIN(TestInterfaceLanguage)
#include "TestInterfaceLanguage.moc"
