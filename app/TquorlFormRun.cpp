// The window's run: RunScan from a folder path to the finished list and its
// summary lines, and the calls through which the walker reaches the window.
// The walk itself, the figures and the rows belong to run_ (run/ScanRun.h).

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>

#include "app/LevelSpinBox.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "platform/FolderListing.h"
#include "run/SummaryText.h"
#include "scan/CountLine.h"
#include "scan/PathEscape.h"

namespace {

constexpr int kSettleSleepMs = 10;

}  // namespace

void TquorlForm::showFolderPath(std::string_view path) {
    lastFolder_.assign(path);
    // Shown as the list shows paths: a control character in a name cannot cut the line.
    const std::string shown = escapedPath(path);
    edtFolder->setText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
}

void TquorlForm::RunScan(std::string_view path) {
    // A walk still unwinding after an abort holds rows of the table: no second
    // run may start inside it.
    if (run_.running() || scanActive_)
        return;
    if (!platform::folderExists(path))
        return;
    const std::string folder(path);  // `path` may point into the table cleared below
    showFolderPath(folder);
    tableModel_->resetAround([&] { run_.start(folder); });
    SortSign.fill(1);
    lblFol->clear();
    scanActive_ = true;
    pacing_.start();
    pacingRule_.start();
    drawRation_.start();
    rowsRation_.start();
    pendingCounts_.reset();
    pendingStars_.reset();

    setStatusPanelText(0, allocationLine(run_.cluster()));
    const std::int32_t level = spnLevel->levelValue();
    pacing_.measureWalk([&] { run_.walk(*this, level); });
    drawLiveTexts(true);
    publishRows(true);
    letEventsRun();
    settle();

    const RunFigures& figures = run_.figures();
    if (run_.finish()) {
        lblInfo->setText(informationLine(figures.FolderCount, figures.FileCount, figures.TotalBytes));
        lblFol->setText(diskSizeLine(figures.TotalAlloc));
        publishRows(true);
        setStatusPanelText(1, QString());
        if (chkLog->isChecked())
            writeChosenOutput(folder);
    } else {
        lblInfo->setText(abortedLine(figures.FolderCount, figures.FileCount));
        setStatusPanelText(1, abortedStatusText());
    }

    restoreNormalCursor();
    letEventsRun();
    btnExecute->setEnabled(true);
    btnAbort->setEnabled(false);
    run_.end();
    scanActive_ = false;
    if (closing_)  // the window was closed during the run: end once it returns
        QCoreApplication::quit();
}

std::int32_t TquorlForm::GetClusterSize(std::string_view path) {
    return ScanRun::clusterSize(path);
}

bool TquorlForm::ScanFolder(std::string_view path, std::int32_t depth, std::int32_t level, std::int32_t cluster,
                            double& bytes, double& alloc) {
    return run_.scanFolder(*this, path, depth, level, cluster, bytes, alloc);
}

bool TquorlForm::isRunning() {
    return run_.running();
}

bool TquorlForm::depthLimitOn() {
    return chkLimit->isChecked();
}

void TquorlForm::showCountLine(std::int32_t folders, std::int32_t files) {
    pendingCounts_ = {folders, files};
}

void TquorlForm::showProgress(std::int32_t stars) {
    pendingStars_ = stars;
}

// The count line and stars handed over since the last drawing reach their
// labels when the ration allows (scan/Ration.h), or `now`.
void TquorlForm::drawLiveTexts(bool now) {
    if (!pendingCounts_ && !pendingStars_)
        return;
    if (now)
        drawRation_.noteTaken();
    else if (!drawRation_.takeIfDue())
        return;
    pacing_.measure(pacing_.refreshSeconds, [&] {
        if (pendingStars_)
            setStatusPanelText(1, progressText(*pendingStars_));
        if (pendingCounts_)
            lblInfo->setText(countLineText((*pendingCounts_)[0], (*pendingCounts_)[1]));
    });
    pendingCounts_.reset();
    pendingStars_.reset();
}

void TquorlForm::letEventsRun() {
    drawLiveTexts(false);
    publishRows(false);
    pacing_.notePumpStart();
    pacing_.measure(pacing_.pumpSeconds, [] { QApplication::processEvents(); });
    pacing_.notePumpEnd();
    if (eventPumpHook_)
        eventPumpHook_();
}

// The rows added or completed since the last time reach the list in one
// batch: during a walk when the ration allows (scan/Ration.h), or `now`.
void TquorlForm::publishRows(bool now) {
    if (now || !scanActive_)
        rowsRation_.noteTaken();
    else if (!rowsRation_.takeIfDue())
        return;
    ++pacing_.publishes;
    pacing_.measure(pacing_.publishSeconds, [&] { tableModel_->publish(); }, &pacing_.longestPublishSeconds);
}

// The walker's sleep at its refresh points, taken only when the rule says the
// walk has run long enough since the last one (scan/PacingRule.h).
void TquorlForm::sleepMs(int milliseconds) {
    pacing_.measure(pacing_.sleepSeconds, [&] {
        if (pacingRule_.sleepIfDue(milliseconds))
            ++pacing_.sleeps;
    });
}

// The sleep after the walk, taken every time.
void TquorlForm::settle() {
    pacing_.measure(pacing_.sleepSeconds, [&] { pacingRule_.clock().sleepMs(kSettleSleepMs); });
    ++pacing_.sleeps;
}

void TquorlForm::setPacingClock(PacingClock& clock) {
    pacingRule_.setClock(clock);
    drawRation_.setClock(clock);
    rowsRation_.setClock(clock);
}
