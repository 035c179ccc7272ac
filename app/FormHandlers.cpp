// The window's handlers: program commands, option controls, the list's
// double-click and pop-up menu.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>

#include "app/LevelSpinBox.h"
#include "app/MessageText.h"
#include "app/Prompts.h"
#include "app/ResultListView.h"
#include "app/TquorlForm.h"
#include "platform/FileManager.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"

namespace {

constexpr int kOptionsOpenHeight = 60;
constexpr int kOptionsClosedHeight = 4;

}  // namespace

TquorlForm::TquorlForm(QWidget* parent) : QWidget(parent) {
    table_ = new ResultTable(this);
    ownPrompts_ = std::make_unique<QtPrompts>();
    prompts_ = ownPrompts_.get();
    buildLayout();
    wireHandlers();
    bindKeys();
    lastFolder_ = edtFolder->text().toStdString();
    FormCreate();
}

TquorlForm::~TquorlForm() = default;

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
    connect(table_, &QAbstractItemModel::rowsInserted, this, [this] {
        sortShown_ = false;
        showSortIndicator();
    });
    connect(ListView1, &QTreeView::customContextMenuRequested, this, [this](const QPoint& where) {
        PopupMenu1Popup();
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(where));
    });
    connect(popM1, &QAction::triggered, this, &TquorlForm::ListView1DblClick);
    connect(popM3, &QAction::triggered, this, &TquorlForm::popM3Click);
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

void TquorlForm::FormCreate() {
    runState.Running = false;
}

// The common start of a run from the tool bar.
void TquorlForm::beginToolbarRun() {
    btnExecute->setEnabled(false);
    btnAbort->setEnabled(true);
    btnReRun->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    letEventsRun();
}

// The common end of a run from the tool bar, whether or not a run took place.
void TquorlForm::endToolbarRun() {
    restoreNormalCursor();
    letEventsRun();
    btnExecute->setEnabled(true);
    btnAbort->setEnabled(false);
    btnReRun->setEnabled(true);
    runState.Running = false;
}

void TquorlForm::btnExecuteClick() {
    if (runState.Running || scanActive_)
        return;
    beginToolbarRun();
    if (const auto choice = prompts_->chooseFolder(this)) {
        if (choice->cursorChanged)
            restoreNormalCursor();
        RunScan(choice->path);
    }
    endToolbarRun();
}

void TquorlForm::executeFolder(const std::string& folder) {
    if (runState.Running || scanActive_)
        return;
    beginToolbarRun();
    RunScan(folder);
    endToolbarRun();
}

void TquorlForm::btnReRunClick() {
    if (runState.Running || scanActive_)
        return;
    beginToolbarRun();
    const std::string folder = lastFolder_;
    RunScan(folder);
    endToolbarRun();
}

void TquorlForm::btnAbortClick() {
    runState.Running = false;
}

void TquorlForm::btnExitClick() {
    runState.Running = false;
    close();
}

void TquorlForm::closeEvent(QCloseEvent* event) {
    // Closing does not stop a run: it goes on to its end (a save dialog still
    // waits for the user), and the program ends when the run returns.
    closing_ = true;
    QWidget::closeEvent(event);
    if (!scanActive_)
        QCoreApplication::quit();
}

void TquorlForm::btnOptionClick() {
    pnlOption->setFixedHeight(btnOption->isChecked() ? kOptionsOpenHeight : kOptionsClosedHeight);
}

void TquorlForm::chkLimitClick() {
    Label1->setEnabled(chkLimit->isChecked());
    spnLevel->setEnabled(chkLimit->isChecked());
}

void TquorlForm::chkLogClick() {
    Label2->setEnabled(chkLog->isChecked());
    cmbFile->setEnabled(chkLog->isChecked());
}

void TquorlForm::ListView1DblClick() {
    if (runState.Running || scanActive_)
        return;
    const int row = selectedRow();
    if (row < 0 || table_->size() == 0)
        return;
    const std::string folder = table_->caption(static_cast<std::size_t>(row));
    RunScan(folder);
}

void TquorlForm::PopupMenu1Popup() {
    if (runState.Running)
        return;
    const bool available = table_->size() > 0 && selectedRow() >= 0;
    popM1->setEnabled(available);
    popM3->setEnabled(available);
}

void TquorlForm::popM3Click() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The file manager's own result is not ours to report.
    platform::openInFileManager(table_->caption(static_cast<std::size_t>(row)));
}
