// Moving a listed folder, or a file of one, to the desktop's trash: asked
// first, checked against what the walk saw just before it moves, and taken
// out of the list with its figures at once, no new scan.

#include <QAction>
#include <QShortcut>
#include <QTreeView>

#include "app/LargestFilesWindow.h"
#include "app/PathDisplay.h"
#include "app/Prompts.h"
#include "app/ResultTableModel.h"
#include "app/ShownSummary.h"
#include "app/TquorlForm.h"
#include "platform/PathJoin.h"
#include "platform/Trash.h"
#include "scan/NumberText.h"

// What is moved must be this disk's, its figures known, and the list still.
bool TquorlForm::rowFiguresCanShrink(std::size_t row) const {
    return !busy() && !run_.showsImport() && row < run_.rows().size() &&
           run_.rows().row(row).phase != RowPhase::Entered;
}

// The scanned folder itself (no parent path) and a folder of the kernel's
// pseudo file systems are never trashed.
bool TquorlForm::canTrashRow(std::size_t row) const {
    return rowFiguresCanShrink(row) && run_.rows().paths().parent(run_.rows().row(row).path) != PathStore::kNoNode &&
           !platform::isOnKernelFileSystem(run_.rows().caption(row));
}

void TquorlForm::popTrashClick() {
    const int row = selectedRow();
    if (row >= 0)
        trashRow(static_cast<std::size_t>(row));
}

bool TquorlForm::trashRow(std::size_t row) {
    if (!canTrashRow(row))
        return false;
    const std::string path = run_.rows().caption(row);
    const QString question = tr("次のフォルダをゴミ箱へ移動します。\n\n%1\n\nサイズ　%2 KB")
                                 .arg(shownPath(path), formatNumber(run_.rows().row(row).kilobytes, 0));
    if (!prompts_->confirmTrash(this, question))
        return false;
    const EntryIdentity seen = run_.rows().identity(row);
    if (!moveToTrash(path, platform::TrashedKind::Folder, seen))
        return false;
    clearTreemap();  // its tree points into the rows
    run_.removeFolderRow(row, *tableModel_);
    showShrunkFigures();
    return true;
}

bool TquorlForm::trashFileOfRow(std::size_t row, const std::string& path, const EntryIdentity& identity,
                                std::uint64_t bytes, std::uint64_t alloc) {
    // Only a file the row counted: one below its folder.
    if (!rowFiguresCanShrink(row) || !platform::isBelow(run_.rows().caption(row), path))
        return false;
    const double shownBytes = static_cast<double>(rowsFigureOf(run_.rowsFigure(), bytes, alloc));
    const QString question = tr("次のファイルをゴミ箱へ移動します。\n\n%1\n\nサイズ　%2 バイト")
                                 .arg(shownPath(path), formatNumber(shownBytes, 0));
    if (!prompts_->confirmTrash(this, question))
        return false;
    if (!moveToTrash(path, platform::TrashedKind::File, identity))
        return false;
    clearTreemap();
    run_.removeFileOfRow(row, path, bytes, alloc);
    showShrunkFigures();
    return true;
}

// False, after the error box, when nothing moved.
bool TquorlForm::moveToTrash(const std::string& path, platform::TrashedKind kind, const EntryIdentity& seen) {
    const platform::TrashResult result = platform::moveToTrash(path, kind, seen.device, seen.inode);
    QString reason;
    switch (result.outcome) {
        case platform::TrashOutcome::Moved:
            return true;
        case platform::TrashOutcome::SystemError:
            reason = escapedText(result.reason);
            break;
        case platform::TrashOutcome::NoTrashOnVolume:
            reason = tr("このボリュームにはゴミ箱を作れません（%1）").arg(escapedText(result.reason));
            break;
        case platform::TrashOutcome::NotWhatWasSeen:
            reason = tr("走査の後に別のものに変わっています");
            break;
        case platform::TrashOutcome::KernelFileSystem:
            reason = tr("カーネルの仮想ファイルシステム上にあります");
            break;
    }
    showError(tr("%1 をゴミ箱へ移動できません\n%2").arg(shownPath(path), reason));
    return false;
}

// The largest files' window moves its selected file to the trash by its
// pop-up entry and the Delete key, as the list does a folder.
void TquorlForm::wireLargeFileTrash() {
    largestFiles_->addFileAction(
        tr("ゴミ箱へ移動") + QStringLiteral("\tDel"), [this](const LargeFile& file) { trashLargeFile(file); }, true);
    auto* key =
        new QShortcut(QKeySequence(Qt::Key_Delete), largestFiles_->list(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(key, &QShortcut::activated, this, [this] {
        if (const std::optional<LargeFile> file = largestFiles_->selectedFile())
            trashLargeFile(*file);
    });
}

// A file of the largest files' window: counted in the row of the deepest
// listed folder that holds it.
void TquorlForm::trashLargeFile(const LargeFile& file) {
    const std::size_t holder = run_.rowHoldingFile(file.path);
    if (holder < run_.rows().size())
        trashFileOfRow(holder, file.path, file.identity, file.bytes, file.alloc);
}

// The rows changed by a removal, the summary lines of the figures left, and
// the other windows' views of the run.
void TquorlForm::showShrunkFigures() {
    tableModel_->publish();
    showLargestFilesOfRun();
    rebuildTreemap();
    showSummaryLines();
}
