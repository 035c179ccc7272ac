// Every text of the window fits its control at the initial window size,
// measured with the fonts in use: the widest figures of the list, the option
// controls, the summary lines and the status bar panels. Run on the offscreen
// platform, under a scale factor of 2 and under a virtual X server.

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FixtureTree.h"
#include "FormDriver.h"
#include "app/QtTranslations.h"
#include "app/ResultListView.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"

namespace {

// The faces the window may use: its own, then what install-deps installs.
const QStringList kGothics = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                              QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};

int advance(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// The ink of `text` drawn vertically centred in a box `height` high lies
// inside the box.
bool inkFitsHeight(const QFont& font, const QString& text, int height) {
    const QFontMetricsF metrics(font);
    const qreal baseline = (height - metrics.height()) / 2 + metrics.ascent();
    const QRectF ink = metrics.tightBoundingRect(text);
    return baseline + ink.top() >= -0.5 && baseline + ink.bottom() <= height + 0.5;
}

// The table after a finished run whose root holds 9,999,999,999 KB.
void fillWidestRows(TquorlForm& form) {
    ResultTable& table = form.resultTable();
    table.finishRow(table.appendRow("/root", 0), 100.0);
    table.completeRow(0, 9999999999);
    table.finishRow(0, 100.0);
    const std::size_t child = table.appendRow("/root/child", 1);
    table.completeRow(child, 9999999999);
    table.finishRow(child, 100.0);
    form.tableModel().publish();
}

// The room a cell's text leaves: a margin at each side, as the style draws it.
int cellMargins(const QTreeView* view) {
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

// Kilobytes past 2^64 bytes, as sparse files of several exbibytes give them.
constexpr double kHugeKilobytes = 18014398509481984000.0;
constexpr std::uint64_t kTiB = std::uint64_t{1} << 40;

}  // namespace

class TestLayoutFit : public QObject {
    Q_OBJECT
private slots:
    // The window's texts in the language the suite is run in: English, the
    // language with the longer words, too.
    void initTestCase() {
        if (qEnvironmentVariable("PELNARO_TEST_LANGUAGE") == QLatin1String("en"))
            QVERIFY(installTranslations(*qApp, InterfaceLanguage::English));
    }

    void formUsesAJapaneseGothicAtItsPixelSizes() {
        TquorlForm form;
        FormDriver ui(form);
        QVERIFY2(kGothics.contains(QFontInfo(form.font()).family()), qPrintable(QFontInfo(form.font()).family()));
        QCOMPARE(form.font().pixelSize(), 12);
        QCOMPARE(ui.infoLabel().font().pixelSize(), 13);
        QCOMPARE(ui.diskLabel().font().pixelSize(), 13);
        QVERIFY(kGothics.contains(QFontInfo(ui.infoLabel().font()).family()));
        QCOMPARE(ui.list().font(), form.font());
    }

    // Both separators of a comma-decimal locale, too.
    void widestFiguresShowWhole_data() {
        QTest::addColumn<QChar>("group");
        QTest::addColumn<QChar>("decimal");
        QTest::newRow("1,234.56") << QChar(',') << QChar('.');
        QTest::newRow("1.234,56") << QChar('.') << QChar(',');
    }
    void widestFiguresShowWhole() {
        QFETCH(QChar, group);
        QFETCH(QChar, decimal);
        setNumberSeparators({group.unicode(), decimal.unicode()});
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fillWidestRows(form);
        QCOMPARE(form.resultTable().subItem(0, 0),
                 QStringList({"9", "999", "999", "999"}).join(group) + QStringLiteral(" KB"));
        QCOMPARE(form.resultTable().subItem(0, 2), QStringLiteral("100.00%"));
        QTreeView* view = &ui.list();
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int column = SizeColumn; column < ColumnCount; ++column) {
            const int width = view->columnWidth(column);
            // As the view's delegate measures the cells...
            QVERIFY2(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column) <= width,
                     qPrintable(QStringLiteral("column %1: %2 > %3")
                                    .arg(column)
                                    .arg(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column))
                                    .arg(width)));
            // ...and as the font measures the text.
            for (int row = 0; row < 2; ++row) {
                const QString text = form.resultTable().subItem(static_cast<std::size_t>(row), column - 1);
                QCOMPARE(view->fontMetrics().elidedText(text, Qt::ElideRight, width - margin), text);
            }
            QVERIFY(view->header()->sectionSizeHint(column) <= width);
        }
        // A wider column than the figures need is no wider than its given width.
        const int given[ColumnCount] = {300, 80, 180, 50};
        const int needed[ColumnCount] = {0, advance(view->font(), form.resultTable().subItem(0, 0)) + margin,
                                         advance(view->font(), form.resultTable().subItem(0, 1)) + margin,
                                         advance(view->font(), form.resultTable().subItem(0, 2)) + margin};
        for (int column = SizeColumn; column < ColumnCount; ++column)
            QVERIFY(view->columnWidth(column) <=
                    std::max({given[column], needed[column], view->header()->sectionSizeHint(column)}));
        QCOMPARE(view->columnWidth(NameColumn), 300);
        QCOMPARE(view->columnWidth(BarColumn), 180);
        setNumberSeparators({U',', U'.'});
    }

    // Figures longer than the size column's first width: a real run over two
    // sparse files of 9 TiB (19,327,352,832 KB at the root), the whole
    // kilobytes an aborted run leaves, and a finished figure past 2^64 bytes.
    // The column widens to the widest, the name column gives up as much, and
    // a new run with small figures brings both back.
    void sizeColumnWidensToTheWidestFigure_data() {
        QTest::addColumn<QChar>("group");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QString>("rows");
        QTest::newRow("two 9 TiB files, 1,234.56") << QChar(',') << QChar('.') << "run";
        QTest::newRow("two 9 TiB files, 1.234,56") << QChar('.') << QChar(',') << "run";
        QTest::newRow("aborted run, whole kilobytes") << QChar(',') << QChar('.') << "aborted";
        QTest::newRow("finished past 2^64 bytes, 1.234,56") << QChar('.') << QChar(',') << "finished";
    }
    void sizeColumnWidensToTheWidestFigure() {
        QFETCH(QChar, group);
        QFETCH(QChar, decimal);
        QFETCH(QString, rows);
        setNumberSeparators({group.unicode(), decimal.unicode()});
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ResultListView* view = &ui.list();
        QHeaderView* header = view->header();
        const int firstWidth = view->columnWidth(SizeColumn);
        const int length = header->length();

        FixtureTree tree;
        ResultTable& table = form.resultTable();
        if (rows == "run") {
            tree.file("a/disk.img", 9 * kTiB);
            tree.file("b/disk.img", 9 * kTiB);
            form.RunScan(tree.root());
            QCOMPARE(table.subItem(0, 0), QStringList({"19", "327", "352", "832"}).join(group) + QStringLiteral(" KB"));
        } else {
            form.tableModel().resetAround([&] {
                table.clear();
                table.appendRow("/root", 0);
                table.completeRow(table.appendRow("/root/big", 1), kHugeKilobytes);
                table.completeRow(table.appendRow("/root/small", 1), 12);
                if (rows == "finished") {
                    table.completeRow(0, kHugeKilobytes + 12);
                    for (std::size_t i = 0; i < table.size(); ++i)
                        table.finishRow(i, i == 2 ? 0.0 : 100.0);
                }
            });
            QCOMPARE(table.subItem(1, 0),
                     rows == "aborted" ? QStringLiteral("18014398509481984000")
                                       : QStringList({"18", "014", "398", "509", "481", "984", "000"}).join(group) +
                                             QStringLiteral(" KB"));
        }
        const int width = view->columnWidth(SizeColumn);
        QVERIFY2(width > firstWidth, qPrintable(QStringLiteral("%1 <= %2").arg(width).arg(firstWidth)));
        for (std::size_t row = 0; row < table.size(); ++row) {
            const QString text = table.subItem(row, 0);
            QVERIFY2(advance(view->font(), text) + cellMargins(view) <= width,
                     qPrintable(QStringLiteral("%1: %2 + %3 > %4")
                                    .arg(text)
                                    .arg(advance(view->font(), text))
                                    .arg(cellMargins(view))
                                    .arg(width)));
            QVERIFY(!view->isCut(view->model()->index(static_cast<int>(row), SizeColumn)));
        }
        QVERIFY(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(SizeColumn) <= width);
        QCOMPARE(header->length(), length);  // the name column made the room

        FixtureTree small;
        small.file("x/f", 10);
        form.RunScan(small.root());
        QCOMPARE(view->columnWidth(SizeColumn), firstWidth);
        QCOMPARE(view->columnWidth(NameColumn), 300);
        setNumberSeparators({U',', U'.'});
    }

    // A bar longer than its column ends at the column's edge: strokes fill
    // the cell's text room from one side to the other, none is cut short
    // into an ellipsis's dots, and the cut bar has no tool tip.
    void aLongBarEndsAtItsColumnsEdge() {
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fillWidestRows(form);
        ResultListView* view = &ui.list();
        view->header()->resizeSection(BarColumn, 61);
        view->setCurrentIndex(QModelIndex());
        view->clearSelection();
        const QModelIndex bar = view->model()->index(0, BarColumn);
        QVERIFY(view->isCut(bar));
        QCOMPARE(bar.data().toString(), QString(50, QLatin1Char('|')));
        QApplication::processEvents();

        const QImage image = view->viewport()->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QRect cell = view->visualRect(bar);
        const QRect pixels(QPoint(qRound(cell.left() * ratio), qRound(cell.top() * ratio)),
                           QPoint(qRound((cell.right() + 1) * ratio) - 1, qRound((cell.bottom() + 1) * ratio) - 1));
        const QColor background = image.pixelColor(pixels.topLeft());
        const auto isInk = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                       std::abs(c.blue() - background.blue()) >
                   120;
        };
        const QFontMetricsF metrics(view->font());
        int first = -1;
        int last = -1;
        int strokes = 0;
        bool inStroke = false;
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            int tall = 0;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                tall += isInk(x, y) ? 1 : 0;
            if (tall > 0) {
                // A stroke of "|" is about as tall as the text; an ellipsis's dot is not.
                QVERIFY2(tall >= metrics.ascent() * ratio * 0.6,
                         qPrintable(QStringLiteral("ink %1 pixels tall at x %2").arg(tall).arg(x)));
                if (first < 0)
                    first = x;
                last = x;
                strokes += inStroke ? 0 : 1;
            }
            inStroke = tall > 0;
        }
        const qreal stroke = metrics.horizontalAdvance(QLatin1Char('|'));
        const qreal room = cell.width() - cellMargins(view);
        QVERIFY2(strokes >= static_cast<int>(room / stroke) - 1 && strokes <= static_cast<int>(room / stroke),
                 qPrintable(QStringLiteral("%1 strokes in %2 pixels").arg(strokes).arg(room)));
        QVERIFY((first - pixels.left()) / ratio <= cellMargins(view) / 2 + stroke + 1);
        QVERIFY((pixels.right() - last) / ratio <= cellMargins(view) / 2 + stroke + 1);

        QHelpEvent help(QEvent::ToolTip, view->visualRect(bar).center(),
                        view->viewport()->mapToGlobal(view->visualRect(bar).center()));
        QToolTip::hideText();
        QApplication::sendEvent(view->viewport(), &help);
        QVERIFY(!QToolTip::isVisible());
    }

    void optionControlsShowTheirWholeTexts() {
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QCheckBox* box : {&ui.depthLimitBox(), &ui.outputBox()}) {
            QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
            QVERIFY(inkFitsHeight(box->font(), box->text(), box->height()));
        }
        for (QLabel* shown : {&ui.levelCaption(), &ui.outputCaption()}) {
            QVERIFY2(advance(shown->font(), shown->text()) <= shown->contentsRect().width(), qPrintable(shown->text()));
            QVERIFY(inkFitsHeight(shown->font(), shown->text(), shown->height()));
        }
        // Neighbours do not overlap after widening.
        QVERIFY(ui.depthLimitBox().geometry().right() < ui.outputBox().x());
        QVERIFY(ui.outputCaption().geometry().right() < ui.outputMethodBox().x());
        QVERIFY(ui.outputMethodBox().geometry().right() < ui.optionPanel().width());
    }

    // The tool buttons' captions show whole, and no button reaches the next.
    void toolButtonsShowTheirWholeCaptions() {
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QList<QToolButton*> buttons = {&ui.exitButton(), &ui.executeButton(), &ui.abortButton(),
                                             &ui.reRunButton(), &ui.optionsButton()};
        // A caption is drawn beside its picture (and 4 pixels apart) within
        // the button's frame, as the style draws a tool button's label.
        for (QToolButton* button : buttons) {
            const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            const int needed = button->text().isEmpty()
                                   ? button->iconSize().width()
                                   : button->iconSize().width() + 4 + advance(button->font(), button->text());
            QVERIFY2(needed + 2 * frame <= button->width(), qPrintable(QStringLiteral("%1: %2 + %3 > %4")
                                                                           .arg(button->text())
                                                                           .arg(needed)
                                                                           .arg(2 * frame)
                                                                           .arg(button->width())));
        }
        for (qsizetype i = 1; i < buttons.size(); ++i)
            QVERIFY(buttons[i - 1]->geometry().right() < buttons[i]->x());
        // The headings too, with room for the sort indicator.
        const QHeaderView* header = ui.list().header();
        for (int column = 0; column < ColumnCount; ++column)
            QVERIFY2(header->sectionSizeHint(column) <= header->sectionSize(column),
                     qPrintable(form.tableModel().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
    }

    void everyOutputMethodIsReadable() {
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QComboBox* box = &ui.outputMethodBox();
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.frame = true;
        const QRect field =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        const QFontMetricsF metrics(box->font());
        for (int i = 0; i < box->count(); ++i) {
            // Chosen: the text fits the box's text field.
            QVERIFY2(advance(box->font(), box->itemText(i)) <= field.width(), qPrintable(box->itemText(i)));
            // In the list: as tall as the text, no taller, and wide enough.
            const int itemHeight = box->view()->sizeHintForRow(i);
            QVERIFY2(itemHeight >= std::ceil(metrics.height()) - 1 &&
                         itemHeight <= std::max(12.0, std::ceil(metrics.height())),
                     qPrintable(QString::number(itemHeight)));
        }
        QVERIFY(metrics.height() <= field.height() + 1);
    }

    void summaryLinesKeepAMarginAtTheRightEdge() {
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (QLabel* line : {&ui.infoLabel(), &ui.diskLabel()}) {
            QVERIFY(line->alignment() & Qt::AlignRight);
            QVERIFY(line->width() - 1 - line->contentsRect().right() >= 2);
            QVERIFY(inkFitsHeight(line->font(), line->text(), line->height()));
        }
    }

    void statusPanelsStartAt0And200And350() {
        TquorlForm form;
        FormDriver ui(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QList<QLabel*> panels = ui.statusBar().findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(panels.size(), 3);
        std::sort(panels.begin(), panels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        QCOMPARE(panels[0]->x(), 0);
        QCOMPARE(panels[0]->width(), 200);
        QCOMPARE(panels[1]->x(), 200);
        QCOMPARE(panels[1]->width(), 150);
        QCOMPARE(panels[2]->x(), 350);
        const QSizeGrip* grip = ui.statusBar().findChild<QSizeGrip*>();
        QVERIFY(grip && grip->isVisible());
        QCOMPARE(panels[2]->geometry().right() + 1, ui.statusBar().width() - grip->sizeHint().width());
        QVERIFY(panels[2]->geometry().right() < grip->geometry().right());
        QVERIFY(advance(panels[2]->font(), panels[2]->text()) <= panels[2]->contentsRect().width());
        // Wider window: the last panel still reaches the grip.
        form.resize(900, 317);
        QTRY_COMPARE(panels[2]->geometry().right() + 1, ui.statusBar().width() - grip->sizeHint().width());
        QCOMPARE(panels[1]->x(), 200);
    }
};

QTEST_MAIN(TestLayoutFit)
#include "TestLayoutFit.moc"
