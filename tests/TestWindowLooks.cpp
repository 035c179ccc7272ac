// What the window shows beyond its layout: long paths cut in the middle with
// the whole path as a tool tip, control characters in names escaped, the
// name column taking a wider window's width, the sort direction in the heading with the selection kept, Qt's own
// texts in Japanese, the normal cursor over questions during a run, and the
// rows in view redrawn when a run's end changes them all.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include "FixtureTree.h"
#include "FormDriver.h"
#include "WindowChecks.h"
#include "app/ElidedLabel.h"
#include "app/QtTranslations.h"
#include "app/ResultListView.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace {

constexpr std::uint64_t KB = 1024;
const QChar kEllipsis(0x2026);

// Shows the tool tip of `widget` at `where` the way the mouse would; lines
// joined.
QString toolTipAt(QWidget* widget, QPoint where) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(the last tool tip stayed)");
    QHelpEvent help(QEvent::ToolTip, where, widget->mapToGlobal(where));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text().remove(QLatin1Char('\n')) : QString();
}

int rowOf(const ResultTable& table, const std::string& caption) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table.caption(i) == caption)
            return static_cast<int>(i);
    return -1;
}

// Runs `action` once the next modal window is open, then closes it.
void whenModalOpens(const std::function<void(QWidget*)>& action) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    timer->start(10);
}

}  // namespace

class TestWindowLooks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setNumberSeparators({U',', U'.'}); }

    // Sibling folders whose long paths differ only at their ends.
    void longPathsAreCutInTheMiddleWithTheirWholeTextAsTip() {
        FixtureTree tree;
        const std::string deep = "cache/mozilla/firefox/profiles/x7k2.default-release/a-rather-long-folder-name";
        tree.file(deep + "/entries/f", 10);
        tree.file(deep + "/thumbnails/f", 10);
        tree.folder("short");
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.RunScan(tree.root());
        QTreeView* view = &ui.list();
        QCOMPARE(view->textElideMode(), Qt::ElideMiddle);
        const int entries = rowOf(form.resultTable(), tree.path(deep + "/entries"));
        QVERIFY(entries >= 0);
        const QModelIndex cut = view->model()->index(entries, NameColumn);
        view->scrollTo(cut);
        QVERIFY(ui.list().isCut(cut));
        // The drawn text keeps the path's end, which tells it from its sibling.
        const QString shown =
            view->fontMetrics().elidedText(cut.data().toString(), Qt::ElideMiddle, view->visualRect(cut).width() - 6);
        QVERIFY(shown.contains(kEllipsis));
        QVERIFY(shown.endsWith(QStringLiteral("/entries")));
        QCOMPARE(toolTipAt(view->viewport(), view->visualRect(cut).center()),
                 QString::fromStdString(tree.path(deep + "/entries")));
        // A path that fits has no tool tip, nor has a figure that fits.
        const QModelIndex whole = view->model()->index(rowOf(form.resultTable(), tree.path("short")), NameColumn);
        QVERIFY(!ui.list().isCut(whole));
        QCOMPARE(toolTipAt(view->viewport(), view->visualRect(whole).center()), QString());
        QCOMPARE(toolTipAt(view->viewport(), view->visualRect(whole.siblingAtColumn(SizeColumn)).center()), QString());
    }

    // A name with control characters shows them as the report writes them,
    // on the row's one line and in its tip; the row keeps the raw bytes, so
    // a double-click scans the real folder.
    void controlCharactersShowEscaped_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("newline") << QByteArray("ctl\nname") << QStringLiteral("ctl\\nname");
        QTest::newRow("tab") << QByteArray("a\tb") << QStringLiteral("a\\tb");
        QTest::newRow("terminal sequence") << QByteArray("e\x1B[31mred") << QStringLiteral("e\\x1B[31mred");
        QTest::newRow("return, delete") << QByteArray("r\rd\x7F") << QStringLiteral("r\\rd\\x7F");
        QTest::newRow("a backslash stays") << QByteArray("back\\n") << QStringLiteral("back\\n");
    }
    void controlCharactersShowEscaped() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        FixtureTree tree;
        tree.folder(name.toStdString() + "/sub");
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.RunScan(tree.root());
        QTreeView* view = &ui.list();
        const int row = rowOf(form.resultTable(), tree.path(name.toStdString()));
        QVERIFY(row >= 0);
        const QString root = QString::fromStdString(tree.root());
        const QModelIndex cell = view->model()->index(row, NameColumn);
        QCOMPARE(cell.data().toString(), root + QLatin1Char('/') + shown);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), root + QLatin1Char('/') + shown);
        const QModelIndex below =
            view->model()->index(rowOf(form.resultTable(), tree.path(name.toStdString() + "/sub")), NameColumn);
        QCOMPARE(below.data().toString(), root + QLatin1Char('/') + shown + QStringLiteral("/sub"));
        for (QChar c : cell.data().toString())
            QVERIFY(c.unicode() >= 0x20 && c.unicode() != 0x7F);
        // One line, as tall as any other row.
        QCOMPARE(view->sizeHintForIndex(cell).height(), view->sizeHintForIndex(view->model()->index(0, 0)).height());

        QCOMPARE(form.resultTable().caption(static_cast<std::size_t>(row)), tree.path(name.toStdString()));
        view->setCurrentIndex(cell);
        view->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        form.ListView1DblClick();
        QCOMPARE(form.lastFolder(), tree.path(name.toStdString()));
        QCOMPARE(form.resultTable().size(), std::size_t{2});
    }

    void folderLineIsCutInTheMiddleWithTheWholePathAsTip() {
        FixtureTree tree;
        const std::string deep = tree.chain("", 12, "a-folder-with-a-long-name") + "/the-end";
        tree.folder(deep);
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.RunScan(tree.path(deep));
        auto* line = qobject_cast<ElidedLabel*>(&ui.folderLabel());
        QVERIFY(line);
        QCOMPARE(line->text(), QString::fromStdString(tree.path(deep)));
        const QString shown = line->shownText();
        QVERIFY(shown.contains(kEllipsis));
        QVERIFY(shown.startsWith(QString::fromStdString(tree.root()).left(4)));
        QVERIFY(shown.endsWith(QStringLiteral("/the-end")));
        QVERIFY(line->fontMetrics().horizontalAdvance(shown) <= line->contentsRect().width());
        QCOMPARE(toolTipAt(line, line->rect().center()), line->text());
        form.RunScan(tree.root());
        QVERIFY(!line->isCut());
        QCOMPARE(toolTipAt(line, line->rect().center()), QString());
    }

    void aWiderWindowWidensTheNameColumn() {
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QHeaderView* header = ui.list().header();
        const int others[] = {header->sectionSize(1), header->sectionSize(2), header->sectionSize(3)};
        QCOMPARE(header->sectionSize(NameColumn), 300);
        form.resize(968, 417);
        QTRY_COMPARE(header->sectionSize(NameColumn), 600);
        for (int column = 1; column < ColumnCount; ++column)
            QCOMPARE(header->sectionSize(column), others[column - 1]);
        // A width the user gives the column is kept as the window changes.
        header->resizeSection(NameColumn, 400);
        form.resize(1068, 417);
        QTRY_COMPARE(header->sectionSize(NameColumn), 500);
        form.resize(668, 317);
        QTRY_COMPARE(header->sectionSize(NameColumn), 100);
    }

    void theHeadingShowsTheSortAndTheSelectionStays() {
        FixtureTree tree;
        for (int i = 0; i < 40; ++i)
            tree.file("d" + std::to_string(i) + "/f", (static_cast<std::uint64_t>(i) * 7 % 40 + 1) * KB);
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.RunScan(tree.root());
        QHeaderView* header = ui.list().header();
        QCOMPARE(header->sortIndicatorSection(), -1);
        const std::string chosen = tree.path("d17");
        const int before = rowOf(form.resultTable(), chosen);
        ui.list().setCurrentIndex(ui.list().model()->index(before, 0));

        const Qt::SortOrder expected[] = {Qt::DescendingOrder, Qt::AscendingOrder};
        for (Qt::SortOrder order : expected) {
            const QPoint middle(header->sectionViewportPosition(SizeColumn) + header->sectionSize(SizeColumn) / 2,
                                header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
            QVERIFY(header->isSortIndicatorShown());
            QCOMPARE(header->sortIndicatorSection(), static_cast<int>(SizeColumn));
            QCOMPARE(header->sortIndicatorOrder(), order);
            const QModelIndexList selected = ui.list().selectionModel()->selectedRows();
            QCOMPARE(selected.size(), 1);
            QCOMPARE(form.resultTable().caption(static_cast<std::size_t>(selected.front().row())), chosen);
            QVERIFY(ui.list().viewport()->rect().contains(ui.list().visualRect(selected.front())));
        }
        // A new run lists in walk order: no heading shows a sort.
        form.RunScan(tree.root());
        QCOMPARE(header->sortIndicatorSection(), -1);
    }

    // A run's end changes every row at once: the rows in view show their
    // final texts wherever the list is scrolled. What the screen holds is
    // compared with the list drawn anew.
    void rowsInViewShowTheirFinalTexts() {
        ResultTable table;
        constexpr std::size_t kRows = 3000;
        for (std::size_t i = 0; i < kRows; ++i) {
            table.appendRow("/t/d" + std::to_string(i), 1);
            table.completeRow(i, static_cast<double>(i));
        }
        ResultTableModel model(table);
        model.publish();
        ResultListView view;
        view.setModel(&model);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.scrollTo(model.index(1500, 0), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        const auto onScreen = [&] { return view.screen()->grabWindow(view.winId()).toImage(); };
        const QImage before = onScreen();

        for (std::size_t i = 0; i < kRows; ++i)
            table.finishRow(i, 50.0);
        model.publish();
        QApplication::processEvents();
        const QImage shown = onScreen();
        QVERIFY(shown != before);
        view.viewport()->update();
        QApplication::processEvents();
        QVERIFY(shown == onScreen());
    }

    // Last, since translations stay installed.
    void standardButtonsSpeakJapanese() {
        QVERIFY(!installTranslations(*qApp, InterfaceLanguage::Japanese,
                                     QDir::tempPath() + QStringLiteral("/no-such-translations")));
        QVERIFY(installTranslations(*qApp, InterfaceLanguage::Japanese));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Pelnaro"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Qt's translations keep the mnemonic: "はい(&Y)".
        QVERIFY(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")));
        QVERIFY(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ")));
        QVERIFY(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("キャンセル")));
    }

    void questionsDuringARunShowTheNormalCursor_data() {
        QTest::addColumn<int>("method");
        QTest::newRow("save dialog") << 0;
        QTest::newRow("confirmation") << 2;
    }
    void questionsDuringARunShowTheNormalCursor() {
        QFETCH(int, method);
        FixtureTree tree;
        tree.file("a/f", 10);
        TquorlForm form;  // with the real modal windows
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.RunScan(tree.root());  // 再実行 runs this folder
        chooseOutput(form, method);
        Qt::CursorShape shape = Qt::BusyCursor;
        bool opened = false;
        whenModalOpens([&](QWidget*) {
            opened = true;
            shape = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BlankCursor;
        });
        form.btnReRunClick();  // shows the busy cursor for the run
        QVERIFY(opened);
        QCOMPARE(shape, Qt::ArrowCursor);
        verifyIdle(form, StartedFrom::ToolBar);
    }
};

QTEST_MAIN(TestWindowLooks)
#include "TestWindowLooks.moc"
