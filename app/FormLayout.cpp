// Building the window's controls: four bands top to bottom (tool bar, options
// panel, result area, status bar); the result area takes all extra space.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/ButtonPictures.h"
#include "app/LevelSpinBox.h"
#include "app/MessageText.h"
#include "app/ResultListView.h"
#include "app/TquorlForm.h"
#include "scan/ResultTable.h"

namespace {

constexpr int kClientWidth = 668;
// With the options open, the fixed bands take 29 + 60 + 19 = 108 of these 317 pixels, which leaves
// 209 for the result area; its three labels take 48 of them and the list gets 161.
constexpr int kClientHeight = 317;
constexpr int kToolBarHeight = 29;
// The same height as kOptionsOpenHeight in FormHandlers.cpp. If the two differ, closing and
// reopening the panel gives it another height than it had at the start.
constexpr int kOptionsHeight = 60;
constexpr int kLabelHeight = 16;
constexpr int kStatusBarHeight = 19;
// One width for each column, in model order, 610 in total. If ColumnCount grows without a new
// width here, the added column gets 0 and cannot be seen.
constexpr int kColumnWidths[ColumnCount] = {300, 80, 180, 50};

// The form's face first, then the Japanese faces a Linux desktop has.
QFont formFont(int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Noto Sans JP"), QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")});
    font.setPixelSize(pixels);
    return font;
}

// A height of 0 leaves the panel free to grow, as the result area needs; a positive one fixes it.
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
    // A click leaves the keyboard focus where it was. So a level still being typed is not
    // confirmed by pressing a tool button, because LevelSpinBox brings it into range only on
    // losing the focus to another control.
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

QLabel* summaryLabel(QWidget* parent, const QString& text, Qt::Alignment alignment, const QFont& font) {
    QLabel* shown = label(parent, text, alignment | Qt::AlignVCenter);
    shown->setFixedHeight(kLabelHeight);
    shown->setFont(font);
    // A long text must not make the window wider.
    shown->setMinimumWidth(1);
    // Ignored makes the layout disregard the width of the text, and the minimum of 1 lets the
    // label shrink below it.
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return shown;
}

}  // namespace

// Runs once from the constructor, after table_ is created, since the list takes it as its model
// here, and before wireHandlers(), which connects the controls made here. Every control has a
// parent inside the window, so Qt deletes them with it and the member pointers own nothing.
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
    btnExit = toolButton(Panel1, {8, 2, 33, 25}, {}, QStringLiteral("アプリケーションの終了"), exitPicture());
    btnExecute = toolButton(Panel1, {48, 2, 65, 25}, QStringLiteral("実行"), QStringLiteral("quorlコマンドの実行"),
                            runPicture(QColor(20, 170, 40)));
    btnAbort = toolButton(Panel1, {114, 2, 25, 25}, {}, QStringLiteral("処理を強制中断"), abortPicture());
    btnAbort->setEnabled(false);
    btnReRun = toolButton(Panel1, {148, 2, 69, 25}, QStringLiteral("再実行"), QStringLiteral("現在のフォルダを再実行"),
                          runPicture(QColor(235, 200, 0)));
    // Stays disabled until endToolbarRun() enables it, which happens even when the first folder
    // dialog is cancelled.
    btnReRun->setEnabled(false);
    btnOption = toolButton(Panel1, {264, 2, 89, 25}, QStringLiteral("追加設定"), QStringLiteral("追加設定欄を表示"),
                           optionPicture());
    btnOption->setCheckable(true);
    // Checked means open, matching the panel's starting height; btnOptionClick() derives the
    // height from this state alone.
    btnOption->setChecked(true);
    bands->addWidget(Panel1);

    // 2. Options panel.
    pnlOption = panel(this, kOptionsHeight);
    // The controls are placed by fixed coordinates, not by a layout. The lowest ends at 32 + 21 =
    // 53, within the open height of 60, and the highest begin at 8, so the closed height of 4
    // clips them all out of sight.
    chkLimit = new QCheckBox(QStringLiteral("表示する階層を限定"), pnlOption);
    chkLimit->setGeometry(16, 8, 129, 17);
    Label1 = label(pnlOption, QStringLiteral("表示階層"), Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setGeometry(16, 35, 48, 12);
    // Matches the unticked box; from then on chkLimitClick() keeps the label and the spin box in
    // step with it.
    Label1->setEnabled(false);
    spnLevel = new LevelSpinBox(pnlOption);
    spnLevel->setGeometry(67, 32, 49, 21);
    spnLevel->setEnabled(false);
    chkLog = new QCheckBox(QStringLiteral("結果を出力"), pnlOption);
    chkLog->setGeometry(184, 8, 97, 17);
    Label2 = label(pnlOption, QStringLiteral("出力方法"), Qt::AlignLeft | Qt::AlignVCenter);
    Label2->setGeometry(184, 35, 48, 12);
    Label2->setEnabled(false);
    cmbFile = new QComboBox(pnlOption);
    cmbFile->setGeometry(235, 32, 238, 20);
    cmbFile->setEditable(false);
    cmbFile->addItems({QStringLiteral("実行後ファイル名を指定"),
                       QStringLiteral("検索対象フォルダに「quorl_result.txt」を作成"),
                       QStringLiteral("クリップボードにコピー")});
    // Adding items to an empty combo box selects the first one, so the selection is cleared after
    // addItems(). Until the user picks an entry the current index is -1.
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
    // The constructor copies this starting text into lastFolder_, so changing it also changes what
    // lastFolder_ holds at first.
    edtFolder = summaryLabel(Panel3, QStringLiteral("　"), Qt::AlignLeft, font());
    lblInfo = summaryLabel(Panel3, QStringLiteral(" フォルダ情報"), Qt::AlignRight, summaryFont);
    lblFol = summaryLabel(Panel3, QStringLiteral("　　選択フォルダ"), Qt::AlignRight, summaryFont);
    area->addWidget(edtFolder);
    area->addWidget(lblInfo);
    area->addWidget(lblFol);

    ListView1 = new ResultListView(Panel3);
    // The model comes before the column widths below, because the header has no sections to resize
    // until it knows the columns.
    ListView1->setModel(table_);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setSortingEnabled(false);
    // Turning sorting off in a QTreeView also turns header clicks off, so they are enabled again
    // after it. ListView1ColumnClick() receives them; the view does not sort by itself.
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsMovable(false);
    for (int column = 0; column < ColumnCount; ++column)
        ListView1->header()->resizeSection(column, kColumnWidths[column]);
    // The selection shows only while the list has the keyboard focus.
    QPalette colours = ListView1->palette();
    // Only the colours change: the row stays selected, and selectedRow() still finds it while it
    // looks like any other.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Inactive, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Inactive, QPalette::Text));
    ListView1->setPalette(colours);
    area->addWidget(ListView1, 1);
    bands->addWidget(Panel3, 1);

    // 4. Status bar.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusBar1->setSizeGripEnabled(true);
    const int panelWidths[2] = {200, 150};
    // Panels 0 and 1 have fixed widths of 200 and 150. Panel 2 takes the rest, and its minimum of
    // 1 keeps a long text from widening the window.
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(StatusBar1);
        statusPanels_[i]->setTextFormat(Qt::PlainText);
        statusPanels_[i]->setFrameShape(QFrame::Panel);
        statusPanels_[i]->setFrameShadow(QFrame::Sunken);
        if (i < 2) {
            statusPanels_[i]->setFixedWidth(panelWidths[i]);
            statusPanels_[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            StatusBar1->addWidget(statusPanels_[i]);
        } else {
            statusPanels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            statusPanels_[i]->setMinimumWidth(1);
            StatusBar1->addWidget(statusPanels_[i], 1);
        }
    }
    statusPanels_[1]->setText(QStringLiteral("　"));
    statusPanels_[2]->setText(QStringLiteral("Pelnaro　V1.2　　"));
    bands->addWidget(StatusBar1);

    // Not on screen.
    PopupMenu1 = new QMenu(this);
    popM1 = PopupMenu1->addAction(QStringLiteral("このフォルダを再実行"));
    popM2 = PopupMenu1->addSeparator();
    popM3 = PopupMenu1->addAction(QStringLiteral("このフォルダを開く"));

    digFileSave = new QFileDialog(this, QStringLiteral("保存ファイル名の指定"));
    digFileSave->setAcceptMode(QFileDialog::AcceptSave);
    digFileSave->setFileMode(QFileDialog::AnyFile);
    // The name of an existing file is accepted without a question, so a caller cannot take the
    // user's choice as consent to overwrite.
    digFileSave->setOption(QFileDialog::DontConfirmOverwrite, true);
    digFileSave->setOption(QFileDialog::DontUseNativeDialog, true);
    digFileSave->setDefaultSuffix(QString());
}
