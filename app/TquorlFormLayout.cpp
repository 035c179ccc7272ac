// Building the window's controls: four bands top to bottom (tool bar, options
// panel, result area, status bar); the result area takes all extra space.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/ButtonPictures.h"
#include "app/ElidedLabel.h"
#include "app/LevelSpinBox.h"
#include "app/MessageText.h"
#include "app/ResultListView.h"
#include "app/ResultTableModel.h"
#include "app/StatusPanelBar.h"
#include "app/TquorlForm.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"
#include "scan/RowText.h"

namespace {

constexpr int kClientWidth = 668;
constexpr int kClientHeight = 317;
constexpr int kToolBarHeight = 29;
constexpr int kOptionsHeight = 60;
constexpr int kLabelHeight = 16;
constexpr int kStatusBarHeight = 19;
constexpr int kColumnWidths[ColumnCount] = {300, 80, 180, 50};
// Room the right-aligned summary lines keep at their right edge, so a last
// glyph that reaches past its advance is not cut by the window's edge.
constexpr int kRightMargin = 3;

// The form's face first, then the Japanese proportional gothics a Linux
// desktop has (scripts/install-deps installs both).
QFont formFont(int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(pixels);
    return font;
}

// The widest text a column starts with; the size column widens for larger
// figures as they come (ResultListView::setFigureColumn).
QString widestSizeText() {
    return formatNumber(9999999999.0, 0) + QStringLiteral(" KB");
}

QString widestBarText() {
    return subItemText({PathStore::kNoNode, 1, 0, 100.0, RowPhase::Finished}, 1);
}

// The root row's fixed "100.00%", or a share of 100 in the locale's format.
QString widestShareText(const QFontMetricsF& metrics) {
    const QString root = subItemText({PathStore::kNoNode, 0, 0, 100.0, RowPhase::Finished}, 2);
    const QString other = subItemText({PathStore::kNoNode, 1, 0, 100.0, RowPhase::Finished}, 2);
    return metrics.horizontalAdvance(other) > metrics.horizontalAdvance(root) ? other : root;
}

// A column keeps its given width unless its widest text or its heading (with
// the sort indicator) needs more; then it gets just what they need.
int fittedColumnWidth(ResultListView* view, int column, const QString& widest) {
    return std::max({kColumnWidths[column], view->cellWidthFor(widest), view->header()->sectionSizeHint(column)});
}

// A control's width grows to what its text needs, never shrinks.
int fittedWidth(const QWidget* control, int width) {
    return std::max(width, control->sizeHint().width());
}

// A label's width grows to its text's advance.
int labelWidth(const QLabel* shown, int width) {
    return std::max(width, static_cast<int>(std::ceil(QFontMetricsF(shown->font()).horizontalAdvance(shown->text()))));
}

QFrame* panel(QWidget* parent, int height) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    if (height > 0)
        frame->setFixedHeight(height);
    return frame;
}

QToolButton* toolButton(QWidget* parent, QRect geometry, const QString& caption, const QString& tip,
                        const QIcon& picture) {
    auto* button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setIcon(picture);
    button->setIconSize(QSize(16, 16));
    if (caption.isEmpty()) {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

QLabel* label(QWidget* parent, const QString& text, Qt::Alignment alignment) {
    auto* shown = new QLabel(text, parent);
    shown->setAlignment(alignment);
    shown->setTextFormat(Qt::PlainText);
    return shown;
}

QLabel* summaryLabel(QLabel* shown, const QString& text, Qt::Alignment alignment, const QFont& font) {
    shown->setText(text);
    shown->setAlignment(alignment | Qt::AlignVCenter);
    shown->setTextFormat(Qt::PlainText);
    shown->setFixedHeight(kLabelHeight);
    shown->setFont(font);
    // A long text must not make the window wider.
    shown->setMinimumWidth(1);
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return shown;
}

}  // namespace

void TquorlForm::buildLayout() {
    setWindowTitle(applicationTitle());
    setWindowIcon(programIcon());
    setFont(formFont(12));
    resize(kClientWidth, kClientHeight);

    auto* bands = new QVBoxLayout(this);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);

    // 1. Tool bar.
    Panel1 = panel(this, kToolBarHeight);
    btnExit = toolButton(Panel1, {8, 2, 33, 25}, {}, tr("アプリケーションの終了"), exitPicture());
    btnExecute =
        toolButton(Panel1, {48, 2, 65, 25}, tr("実行"), tr("quorlコマンドの実行"), runPicture(QColor(20, 170, 40)));
    btnAbort = toolButton(Panel1, {114, 2, 25, 25}, {}, tr("処理を強制中断"), abortPicture());
    btnAbort->setEnabled(false);
    btnReRun = toolButton(Panel1, {148, 2, 69, 25}, tr("再実行"), tr("現在のフォルダを再実行"),
                          runPicture(QColor(235, 200, 0)));
    btnReRun->setEnabled(false);
    btnOption = toolButton(Panel1, {264, 2, 89, 25}, tr("追加設定"), tr("追加設定欄を表示"), optionPicture());
    btnOption->setCheckable(true);
    btnOption->setChecked(true);
    bands->addWidget(Panel1);

    // 2. Options panel.
    pnlOption = panel(this, kOptionsHeight);
    chkLimit = new QCheckBox(tr("表示する階層を限定"), pnlOption);
    chkLimit->setGeometry(16, 8, fittedWidth(chkLimit, 129), 17);
    Label1 = label(pnlOption, tr("表示階層"), Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setGeometry(16, 35, labelWidth(Label1, 48), 12);
    Label1->setEnabled(false);
    spnLevel = new LevelSpinBox(pnlOption);
    spnLevel->setGeometry(67, 32, 49, 21);
    spnLevel->setEnabled(false);
    chkLog = new QCheckBox(tr("結果を出力"), pnlOption);
    chkLog->setGeometry(184, 8, fittedWidth(chkLog, 97), 17);
    Label2 = label(pnlOption, tr("出力方法"), Qt::AlignLeft | Qt::AlignVCenter);
    Label2->setGeometry(184, 35, labelWidth(Label2, 48), 12);
    Label2->setEnabled(false);
    cmbFile = new QComboBox(pnlOption);
    cmbFile->setEditable(false);
    // Plain list items, as tall as their text and no taller.
    cmbFile->setItemDelegate(new QStyledItemDelegate(cmbFile));
    cmbFile->addItems({tr("実行後ファイル名を指定"), tr("検索対象フォルダに「quorl_result.txt」を作成"),
                       tr("クリップボードにコピー")});
    const int itemHeight = std::max(12, QFontMetrics(cmbFile->font()).height());
    for (int i = 0; i < cmbFile->count(); ++i)
        cmbFile->setItemData(i, QSize(0, itemHeight), Qt::SizeHintRole);
    cmbFile->setGeometry(235, 32, fittedWidth(cmbFile, 238), 20);
    cmbFile->setCurrentIndex(-1);
    cmbFile->setEnabled(false);
    setTabOrder(chkLimit, spnLevel);
    setTabOrder(spnLevel, chkLog);
    setTabOrder(chkLog, cmbFile);
    bands->addWidget(pnlOption);

    // 3. Result area.
    Panel3 = panel(this, 0);
    Panel3->setFrameShape(QFrame::NoFrame);
    auto* area = new QVBoxLayout(Panel3);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    const QFont summaryFont = formFont(13);
    //: The folder line before the first run: one blank as wide as a character.
    edtFolder = summaryLabel(new ElidedLabel(Panel3), tr("　"), Qt::AlignLeft, font());
    lblInfo = summaryLabel(new QLabel(Panel3), tr(" フォルダ情報"), Qt::AlignRight, summaryFont);
    lblFol = summaryLabel(new QLabel(Panel3), tr("　　選択フォルダ"), Qt::AlignRight, summaryFont);
    lblInfo->setContentsMargins(0, 0, kRightMargin, 0);
    lblFol->setContentsMargins(0, 0, kRightMargin, 0);
    area->addWidget(edtFolder);
    area->addWidget(lblInfo);
    area->addWidget(lblFol);

    ListView1 = new ResultListView(Panel3);
    ListView1->setModel(tableModel_);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setSortingEnabled(false);
    // The end of a path tells it from its siblings: cut long ones in the
    // middle. Figures are never cut (their column widens), the share column
    // fits its widest text, and a long bar ends at its column's edge.
    ListView1->setTextElideMode(Qt::ElideMiddle);
    ListView1->setElidingColumn(NameColumn);
    ListView1->setCutColumn(BarColumn);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsMovable(false);
    // The indicator shows once a column is sorted; its room counts from the start.
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setSortIndicator(-1, Qt::DescendingOrder);
    const QString widest[ColumnCount] = {QString(), widestSizeText(), widestBarText(),
                                         widestShareText(QFontMetricsF(ListView1->font()))};
    for (int column = 0; column < ColumnCount; ++column)
        ListView1->header()->resizeSection(column, fittedColumnWidth(ListView1, column, widest[column]));
    ListView1->setGrowingColumn(NameColumn, kColumnWidths[NameColumn], kClientWidth);
    ListView1->setFigureColumn(SizeColumn, ListView1->header()->sectionSize(SizeColumn), &run_.rows());
    // The selection shows only while the list has the keyboard focus.
    QPalette colours = ListView1->palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Inactive, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Inactive, QPalette::Text));
    ListView1->setPalette(colours);
    area->addWidget(ListView1, 1);
    bands->addWidget(Panel3, 1);

    // 4. Status bar.
    auto* statusBar = new StatusPanelBar(this);
    StatusBar1 = statusBar;
    StatusBar1->setFixedHeight(kStatusBarHeight);
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(StatusBar1);
        statusPanels_[i]->setTextFormat(Qt::PlainText);
        statusPanels_[i]->setFrameShape(QFrame::Panel);
        statusPanels_[i]->setFrameShadow(QFrame::Sunken);
        statusPanels_[i]->setAlignment((i < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    statusBar->setPanels({statusPanels_[0], statusPanels_[1], statusPanels_[2]}, {200, 150});
    statusPanels_[1]->setText(tr("　"));
    //: The last status panel: the program's name and version, with room at its right end.
    statusPanels_[2]->setText(tr("Pelnaro　V%1　　").arg(QStringLiteral(PELNARO_VERSION)));
    bands->addWidget(StatusBar1);

    // Not on screen.
    PopupMenu1 = new QMenu(this);
    popM1 = PopupMenu1->addAction(tr("このフォルダを再実行"));
    popM2 = PopupMenu1->addSeparator();
    popM3 = PopupMenu1->addAction(tr("このフォルダを開く"));
    PopupMenu1->addSeparator();
    popLargestFiles = PopupMenu1->addAction(tr("大きいファイルの一覧") + QStringLiteral("\tF8"));
    popTreemap = PopupMenu1->addAction(tr("ツリーマップを表示") + QStringLiteral("\tF9"));
    PopupMenu1->addSeparator();
    popTrash = PopupMenu1->addAction(tr("ゴミ箱へ移動") + QStringLiteral("\tDel"));
}

// Made when first wanted: the dialog starts a thread of its own that reads
// folders (and holds descriptors) for as long as it exists.
QFileDialog& TquorlForm::saveDialog() {
    if (digFileSave)
        return *digFileSave;
    digFileSave = new QFileDialog(this, tr("保存ファイル名の指定"));
    digFileSave->setAcceptMode(QFileDialog::AcceptSave);
    digFileSave->setFileMode(QFileDialog::AnyFile);
    digFileSave->setOption(QFileDialog::DontConfirmOverwrite, true);
    digFileSave->setOption(QFileDialog::DontUseNativeDialog, true);
    digFileSave->setDefaultSuffix(QString());
    return *digFileSave;
}
