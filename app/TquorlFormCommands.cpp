// The window's commands: the tool bar, the option controls, the list's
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

#include "app/LargestFilesWindow.h"
#include "app/LevelSpinBox.h"
#include "app/MessageText.h"
#include "app/Prompts.h"
#include "app/ResultListView.h"
#include "app/TquorlForm.h"
#include "app/WindowGeometry.h"
#include "platform/FileManager.h"
#include "scan/ResultTable.h"

namespace {

constexpr int kOptionsOpenHeight = 60;
constexpr int kOptionsClosedHeight = 4;

}  // namespace

void TquorlForm::FormCreate() {
    run_.requestStop();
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
    run_.requestStop();
}

void TquorlForm::btnExecuteClick() {
    if (busy())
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
    if (busy())
        return;
    beginToolbarRun();
    RunScan(folder);
    endToolbarRun();
}

void TquorlForm::btnReRunClick() {
    if (busy())
        return;
    beginToolbarRun();
    const std::string folder = lastFolder_;
    if (run_.showsImport())  // the export's folder again, from memory
        RunImport(run_.importTree(), run_.importFolder(), std::string(run_.importFile()));
    else
        RunScan(folder);
    endToolbarRun();
}

void TquorlForm::btnAbortClick() {
    run_.requestStop();
}

void TquorlForm::btnExitClick() {
    run_.requestStop();
    close();
}

void TquorlForm::closeEvent(QCloseEvent* event) {
    // Closing does not stop a run: it goes on to its end (a save dialog still
    // waits for the user), and the program ends when the run returns.
    closing_ = true;
    // Now, not when the program ends: a run may go on long after the close.
    saveWindowGeometry(*this, geometryFile_);
    QWidget::closeEvent(event);
    if (!busy())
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
    if (busy())
        return;
    const int row = selectedRow();
    if (row < 0 || run_.rows().size() == 0)
        return;
    if (run_.showsImport()) {  // narrowed within the export: no disk is read
        const ImportTree::Folder folder = run_.importFolderOfRow(static_cast<std::size_t>(row));
        if (folder != ImportTree::kNoFolder)
            RunImport(run_.importTree(), folder, std::string(run_.importFile()));
        return;
    }
    const std::string folder = run_.rows().caption(static_cast<std::size_t>(row));
    RunScan(folder);
}

void TquorlForm::PopupMenu1Popup() {
    // Never offered during a run, unlike the entries that only wait for it.
    popTrash->setEnabled(selectedRow() >= 0 && canTrashRow(static_cast<std::size_t>(selectedRow())));
    if (busy())
        return;
    const bool available = run_.rows().size() > 0 && selectedRow() >= 0;
    popM1->setEnabled(available);
    popM3->setEnabled(available);
}

void TquorlForm::popM3Click() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The file manager's own result is not ours to report.
    platform::openInFileManager(run_.rows().caption(static_cast<std::size_t>(row)));
}

// During a run too: it shows the last run's files, or none while one goes.
void TquorlForm::showLargestFiles() {
    largestFiles_->showInFront();
}
