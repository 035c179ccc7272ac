// One run from a folder path to the finished list and its summary lines.

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>

#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"
#include "platform/FolderListing.h"
#include "run/FinishRows.h"
#include "run/SummaryText.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"

namespace {

constexpr int kSettleSleepMs = 10;

}  // namespace

void TquorlForm::showFolderPath(std::string_view path) {
    lastFolder_.assign(path);
    edtFolder->setText(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
}

void TquorlForm::RunScan(std::string_view path) {
    // A walk still unwinding after an abort holds rows of the table: no second
    // run may start inside it.
    if (runState.Running || scanActive_)
        return;
    if (!platform::folderExists(path))
        return;
    const std::string folder(path);  // `path` may point into the table cleared below
    showFolderPath(folder);
    runState.FileCount = 0;
    runState.FolderCount = 0;
    runState.TotalBytes = 0.0;
    table_->clear();
    runState.SortSign.fill(1);
    lblFol->clear();
    runState.Running = true;
    scanActive_ = true;
    pacing_.reset();

    const std::int32_t cluster = GetClusterSize(folder);
    lastCluster_ = cluster;
    setStatusPanelText(0, allocationLine(cluster));
    const int level = spnLevel->levelValue();
    ScanFolder(folder, 0, level, cluster, runState.TotalBytes, runState.TotalAlloc);
    publishRows(true);
    letEventsRun();
    sleepMs(kSettleSleepMs);

    if (runState.Running) {
        lblInfo->setText(informationLine(runState.FolderCount, runState.FileCount, runState.TotalBytes));
        lblFol->setText(diskSizeLine(runState.TotalAlloc));
        finishRows(*table_, runState.TotalBytes);
        publishRows(true);
        setStatusPanelText(1, QString());
        if (chkLog->isChecked())
            writeChosenOutput(folder);
    } else {
        lblInfo->setText(abortedLine(runState.FolderCount, runState.FileCount));
        setStatusPanelText(1, abortedStatusText());
    }

    restoreNormalCursor();
    letEventsRun();
    btnExecute->setEnabled(true);
    btnAbort->setEnabled(false);
    runState.Running = false;
    scanActive_ = false;
    if (closing_)  // the window was closed during the run: end once it returns
        QCoreApplication::quit();
}
