// The window's construction and wiring, and the small services its other
// files share: status panels, message boxes, the cursor, the selected row.

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

#include "app/LargestFilesWindow.h"
#include "app/MessageText.h"
#include "app/Prompts.h"
#include "app/ResultListView.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"

TquorlForm::TquorlForm(QWidget* parent) : QWidget(parent) {
    tableModel_ = new ResultTableModel(run_.rows(), this);
    ownPrompts_ = std::make_unique<QtPrompts>();
    prompts_ = ownPrompts_.get();
    buildLayout();
    largestFiles_ = new LargestFilesWindow(this);
    run_.keepLargestFiles(LargestFilesWindow::kKeptFiles);
    wireHandlers();
    bindKeys();
    setAcceptDrops(true);  // a folder dropped from a file manager is scanned
    lastFolder_ = edtFolder->text().toStdString();
    FormCreate();
}

TquorlForm::~TquorlForm() {
    // The rows (run_) go before the widgets do: the list must not read them
    // while it is being taken down.
    ListView1->setModel(nullptr);
}

void TquorlForm::setPrompts(Prompts* prompts) {
    prompts_ = prompts ? prompts : ownPrompts_.get();
}

void TquorlForm::wireHandlers() {
    connect(btnExit, &QToolButton::clicked, this, &TquorlForm::btnExitClick);
    connect(btnExecute, &QToolButton::clicked, this, &TquorlForm::btnExecuteClick);
    connect(btnAbort, &QToolButton::clicked, this, &TquorlForm::btnAbortClick);
    connect(btnReRun, &QToolButton::clicked, this, &TquorlForm::btnReRunClick);
    connect(btnOption, &QToolButton::clicked, this, &TquorlForm::btnOptionClick);
    connect(chkLimit, &QCheckBox::clicked, this, &TquorlForm::chkLimitClick);
    connect(chkLog, &QCheckBox::clicked, this, &TquorlForm::chkLogClick);
    connect(ListView1, &ResultListView::doubleClickedAnywhere, this, &TquorlForm::ListView1DblClick);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &TquorlForm::ListView1ColumnClick);
    // Rows added by a walk come in walk order: no column is sorted any more.
    connect(tableModel_, &QAbstractItemModel::rowsInserted, this, [this] {
        sortShown_ = false;
        showSortIndicator();
    });
    connect(ListView1, &QTreeView::customContextMenuRequested, this, [this](const QPoint& where) {
        PopupMenu1Popup();
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(where));
    });
    connect(popM1, &QAction::triggered, this, &TquorlForm::ListView1DblClick);
    connect(popM3, &QAction::triggered, this, &TquorlForm::popM3Click);
    connect(popLargestFiles, &QAction::triggered, this, &TquorlForm::showLargestFiles);
    connect(popTreemap, &QAction::triggered, this, &TquorlForm::showTreemap);
    connect(popTrash, &QAction::triggered, this, &TquorlForm::popTrashClick);
    wireLargeFileTrash();
}

QString TquorlForm::statusPanelText(int panel) const {
    return statusPanels_[panel]->text();
}

void TquorlForm::setStatusPanelText(int panel, const QString& text) {
    statusPanels_[panel]->setText(text);
}

// While the program is closing, a message box ends at once without the user:
// a confirmation and an error box alike.
void TquorlForm::showMessage(const QString& text) {
    if (!closing_)
        prompts_->showMessage(this, text);
}

void TquorlForm::showError(const QString& text) {
    if (!closing_)
        prompts_->showError(this, withFullStop(text));
}

void TquorlForm::restoreNormalCursor() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int TquorlForm::selectedRow() const {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}
