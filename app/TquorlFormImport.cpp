// An ncdu export shown as a finished run: read from a file (the command
// line, a dropped file), walked from memory as RunScan walks a folder, and
// narrowed by a double-click to one of its folders, never reading the disk.
// The folder line shows the export's root, status panel 0 the file.

#include <QApplication>
#include <QLabel>
#include <new>

#include "app/MessageText.h"
#include "app/PathDisplay.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "run/NcduImport.h"

void TquorlForm::openImport(const std::string& file) {
    if (busy())
        return;
    // A file that is no export changes nothing in the window: only its box.
    // An export too large for the memory there is (millions of folders) is
    // one that cannot be shown, with its box; what it took is free again.
    // The user did not name it to this program (a drop): a regular file only,
    // so that a FIFO or a device can never keep the window waiting.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    NcduImport read;
    bool memoryRanOut = false;
    try {
        read = readNcduExport(file, platform::InputOrigin::Outside);
    } catch (const std::bad_alloc&) {
        memoryRanOut = true;
    }
    restoreNormalCursor();
    if (read.tree)
        showImport(read.tree, file);
    else if (memoryRanOut)
        showError(exportOutOfMemoryText(file));
    else
        showError(cannotReadExportText(file, read.reason));
}

void TquorlForm::showImport(std::shared_ptr<const ImportTree> tree, const std::string& file) {
    if (busy() || !tree)
        return;
    beginToolbarRun();
    RunImport(std::move(tree), ImportTree::kRoot, file);
    endToolbarRun();
}

void TquorlForm::RunImport(std::shared_ptr<const ImportTree> tree, ImportTree::Folder folder, const std::string& file) {
    if (busy())
        return;
    const std::string path = tree->path(folder);
    showFolderPath(path);
    history_.leave();  // an export's view is no folder of the history
    startAndWalk(
        path, [&] { run_.startImport(tree, folder, file); }, escapedText(file));
}
