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
#include "platform/Trash.h"
#include "scan/NumberText.h"

bool TquorlForm::canTrashRow(std::size_t row) const {
    if (busy() || run_.showsImport() || row >= run_.rows().size())
        return false;
    const ResultRow& shown = run_.rows().row(row);
    // The scanned folder itself has no parent path: it is never trashed.
    return shown.phase != RowPhase::Entered && run_.rows().paths().parent(shown.path) != PathStore::kNoNode;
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
    if (platform::isOnKernelFileSystem(path))
        return false;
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
    if (busy() || run_.showsImport() || row >= run_.rows().size() || run_.rows().row(row).phase == RowPhase::Entered)
        return false;
    // Only a file the row counted: one below its folder.
    const std::string folder = run_.rows().caption(row);
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
        return false;
    if (platform::isOnKernelFileSystem(path))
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
    const ResultTable& rows = run_.rows();
    std::size_t holder = rows.size();
    std::size_t holderLength = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string folder = rows.caption(row);
        if (folder.size() >= holderLength && file.path.size() > folder.size() &&
            file.path.compare(0, folder.size(), folder) == 0 && file.path[folder.size()] == '/') {
            holder = row;
            holderLength = folder.size();
        }
    }
    if (holder < rows.size())
        trashFileOfRow(holder, file.path, file.identity, file.bytes, file.alloc);
}

// The rows changed by a removal, the summary lines of the figures left, and
// the other windows' views of the run.
void TquorlForm::showShrunkFigures() {
    tableModel_->publish();
    largestFiles_->setFiles(run_.largestFiles(), run_.rowsFigure(), !run_.showsImport());
    rebuildTreemap();
    const RunFigures& figures = run_.figures();
    if (run_.complete()) {
        lblInfo->setText(shownInformationLine(figures.FolderCount, figures.FileCount, figures.TotalBytes));
        lblFol->setText(shownDiskSizeLine(figures.TotalAlloc));
    } else {
        lblInfo->setText(shownAbortedLine(figures.FolderCount, figures.FileCount));
    }
}
