// The window's run: RunScan from a folder path to the finished list and its
// summary lines, the root visit and the allocation unit it asks for, and what
// the walk's host draws in the window. The walk itself, the figures and the
// rows belong to run_ (run/ScanRun.h); its pacing to scanHost_
// (app/WindowScanHost.h).

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <new>
#include <utility>

#include "app/LargestFilesWindow.h"
#include "app/LevelSpinBox.h"
#include "app/MessageText.h"
#include "app/ResultTableModel.h"
#include "app/ShownSummary.h"
#include "app/TquorlForm.h"
#include "platform/FolderListing.h"
#include "platform/WalkThreads.h"
#include "scan/PathEscape.h"

void TquorlForm::showFolderPath(std::string_view path) {
    lastFolder_.assign(path);
    // Shown as the list shows paths: a control character in a name cannot cut the line.
    const std::string shown = escapedPath(path);
    edtFolder->setText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
}

void TquorlForm::RunScan(std::string_view path) {
    // A walk still unwinding after an abort holds rows of the table: no second
    // run may start inside it.
    if (busy())
        return;
    const auto historyStep = std::exchange(historyStep_, std::nullopt);
    if (!platform::folderExists(path))
        return;
    const std::string folder(path);  // `path` may point into the table cleared below
    showFolderPath(folder);
    // A run that starts enters the history, an aborted one too: its folder
    // is the one shown and the one 再実行 repeats.
    if (historyStep && historyStep->first == folder)
        history_.move(historyStep->second);
    else
        history_.visit(folder);
    // The events' descriptors first: the folder the run opens must not take them.
    scanHost_.holdDescriptorsForEvents();
    startAndWalk(
        folder, [&] { run_.start(folder); }, QString());
}

// RunScan and RunImport from the run's start on: `start` gives the run its
// source. The first status panel tells where the figures come from (the
// allocation unit, or the export's file), with `sourceTip` as its tip.
void TquorlForm::startAndWalk(const std::string& path, const std::function<void()>& start, const QString& sourceTip) {
    clearTreemap();  // its tree points into the rows cleared here
    tableModel_->resetAround(start);
    largestFiles_->clear();
    const std::int32_t cluster = GetClusterSize(path);
    SortSign.fill(1);
    lblFol->clear();
    scanHost_.beginRun();

    setStatusPanelText(
        0, run_.showsImport() ? shownImportSourceLine(run_.importFile()) : shownAllocationLine(run_.cluster()));
    statusPanels_[0]->setToolTip(sourceTip);
    walkAndFinish(path, cluster);
}

namespace {

// Runs `work`; false when memory ran out in it (std::bad_alloc), which then
// ends there, unwound. No exception may pass into the event loop.
template <class Work>
bool withinMemory(Work work) {
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

// RunScan from the walk on; a run over an export (RunImport) takes it too.
// Memory that runs out on the way ends the run as an abort would, or leaves
// the report unwritten, with the error box; the window stays usable.
void TquorlForm::walkAndFinish(const std::string& folder, std::int32_t cluster) {
    double bytes = 0.0;
    double alloc = 0.0;
    bool memoryRanOut = !withinMemory([&] {
        if (ScanFolder(folder, 0, spnLevel->levelValue(), cluster, bytes, alloc))
            run_.setTotals(bytes, alloc);
    });
    if (memoryRanOut)
        run_.requestStop();  // what was walked shows as an aborted run's
    bool complete = false;
    memoryRanOut = !withinMemory([&] { scanHost_.endWalk(); }) || memoryRanOut;
    memoryRanOut = !withinMemory([&] { complete = run_.finish(); }) || memoryRanOut;
    // An aborted run's too: what it counted.
    memoryRanOut = !withinMemory([&] { showLargestFilesOfRun(); }) || memoryRanOut;

    showSummaryLines();
    if (complete) {
        scanHost_.publishRowsNow();
        setStatusPanelText(1, QString());
        if (chkLog->isChecked() && !withinMemory([&] { writeChosenOutput(folder); }))
            memoryRanOut = true;  // a new report file is gone with the unwinding
    } else {
        setStatusPanelText(1,
                           run_.ranOutOfDescriptors() ? shownDescriptorsShortStatusText() : shownAbortedStatusText());
    }
    if (memoryRanOut)
        showError(outOfMemoryText());

    restoreNormalCursor();
    letEventsRun();
    btnExecute->setEnabled(true);
    btnAbort->setEnabled(false);
    run_.end();
    scanHost_.endRun();
    rebuildTreemap();  // complete or aborted: what was counted
    if (closing_)      // the window was closed during the run: end once it returns
        QCoreApplication::quit();
}

// The two summary lines of the run's figures: a complete run's, or the
// count line of a stopped one.
void TquorlForm::showSummaryLines() {
    const RunFigures& figures = run_.figures();
    if (run_.complete()) {
        lblInfo->setText(shownInformationLine(figures.FolderCount, figures.FileCount, figures.TotalBytes));
        lblFol->setText(shownDiskSizeLine(figures.TotalAlloc));
    } else {
        lblInfo->setText(shownAbortedLine(figures.FolderCount, figures.FileCount));
    }
}

// What the run kept of its largest files, by the figure its rows show.
void TquorlForm::showLargestFilesOfRun() {
    largestFiles_->setFiles(run_.largestFiles(), run_.rowsFigure(), !run_.showsImport());
}

// The run's own folder answers from the descriptor its walk starts from, so
// the unit shown and used is that folder's, whatever the path leads to now.
std::int32_t TquorlForm::GetClusterSize(std::string_view path) {
    return path == run_.folder() ? run_.cluster() : ScanRun::clusterSize(path);
}

namespace {

// The window leaves half the processors to the rest of the desktop: its
// readers only need to keep ahead of the window's own thread.
std::int32_t readersBesideTheDesktop() {
    constexpr int kMostReaders = 8;
    return std::clamp(platform::processorsAvailable() / 2, 2, kMostReaders);
}

}  // namespace

// `level` is read once per run; the depth limit's box as each folder is entered.
bool TquorlForm::ScanFolder(std::string_view path, std::int32_t depth, std::int32_t level, std::int32_t cluster,
                            double& bytes, double& alloc) {
    const WalkRequest request{.options = walkOptions_,
                              .level = level,
                              .depthLimitOn = [this] { return chkLimit->isChecked(); },
                              .mostThreads = readersBesideTheDesktop()};
    return scanHost_.scanFolder(path, depth, request, cluster, bytes, alloc);
}

void TquorlForm::drawCountLine(std::int32_t folders, std::int32_t files) {
    lblInfo->setText(shownCountLine(folders, files));
}

void TquorlForm::drawProgress(std::int32_t stars) {
    setStatusPanelText(1, shownProgressText(stars));
}

void TquorlForm::publishRows() {
    tableModel_->publish();
}

void TquorlForm::runPendingEvents() {
    QApplication::processEvents();
    if (eventPumpHook_)
        eventPumpHook_();
}
