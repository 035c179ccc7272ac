// The walker's side of the window: its allocation probe, the walk itself, and
// the calls through which the walker reaches the window.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QThread>

#include "app/TquorlForm.h"
#include "platform/VolumeInfo.h"
#include "scan/CountLine.h"
#include "scan/FolderWalker.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"

std::int32_t TquorlForm::GetClusterSize(std::string_view path) {
    return platform::allocationUnit(path);
}

bool TquorlForm::ScanFolder(std::string_view path, std::int32_t depth, std::int32_t level, std::int32_t cluster,
                            double& bytes, double& alloc) {
    FolderWalker walker(*this, runState, *table_);
    return walker.scanFolder(path, depth, level, cluster, bytes, alloc);
}

bool TquorlForm::isRunning() {
    return runState.Running;
}

bool TquorlForm::depthLimitOn() {
    return chkLimit->isChecked();
}

void TquorlForm::showCountLine(std::int32_t folders, std::int32_t files) {
    pacing_.measure(pacing_.refreshSeconds, [&] { lblInfo->setText(countLineText(folders, files)); });
}

void TquorlForm::showProgress(std::int32_t stars) {
    pacing_.measure(pacing_.refreshSeconds, [&] { setStatusPanelText(1, progressText(stars)); });
}

void TquorlForm::letEventsRun() {
    pacing_.notePump();
    pacing_.measure(pacing_.pumpSeconds, [&] {
        publishRows(false);
        QApplication::processEvents();
    });
    if (eventPumpHook_)
        eventPumpHook_();
}

// The rows added or completed since the last time reach the list in one batch.
// During a walk that happens at most every kRowPublishInterval: each batch
// makes the list lay out and repaint, which would otherwise cost more than the
// walk itself.
void TquorlForm::publishRows(bool now) {
    constexpr auto kRowPublishInterval = std::chrono::milliseconds(250);
    const auto moment = std::chrono::steady_clock::now();
    if (!now && scanActive_ && moment - lastPublish_ < kRowPublishInterval)
        return;
    lastPublish_ = moment;
    table_->publish();
}

void TquorlForm::sleepMs(int milliseconds) {
    pacing_.measure(pacing_.sleepSeconds, [&] { QThread::msleep(static_cast<unsigned long>(milliseconds)); });
}
