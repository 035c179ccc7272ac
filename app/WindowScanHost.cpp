#include "app/WindowScanHost.h"

#include "app/EventDescriptors.h"
#include "run/ScanRun.h"

namespace {

constexpr int kSettleSleepMs = 10;

}  // namespace

WindowScanHost::WindowScanHost(ScanRun& run, Window& window) : run_(run), window_(window) {
    eventDescriptors_.setSize(descriptorsForEvents());
}

void WindowScanHost::setClock(PacingClock& clock) {
    pacingRule_.setClock(clock);
    drawRation_.setClock(clock);
    rowsRation_.setClock(clock);
    pumpRation_.setClock(clock);
}

void WindowScanHost::beginRun() {
    inRun_ = true;
    meter_.start();
    pacingRule_.start();
    drawRation_.start();
    rowsRation_.start();
    pumpRation_.start();
    pendingCounts_.reset();
    pendingStars_.reset();
}

bool WindowScanHost::scanFolder(std::string_view path, std::int32_t depth, const WalkRequest& request,
                                std::int32_t cluster, double& bytes, double& alloc) {
    bool visited = false;
    meter_.measureWalk([&] { visited = run_.scanFolder(*this, path, depth, request, cluster, bytes, alloc); });
    return visited;
}

void WindowScanHost::endWalk() {
    drawLiveTexts(true);
    publishRows(true);
    runEventsNow();
    // The sleep after the walk, taken every time.
    meter_.measure(meter_.sleepSeconds, [&] { pacingRule_.clock().sleepMs(kSettleSleepMs); });
    ++meter_.sleeps;
}

bool WindowScanHost::isRunning() {
    return run_.running();
}

void WindowScanHost::showCountLine(std::int32_t folders, std::int32_t files) {
    pendingCounts_ = {folders, files};
}

void WindowScanHost::showProgress(std::int32_t stars) {
    pendingStars_ = stars;
}

// The walker's refresh points: the events run when the ration allows.
void WindowScanHost::letEventsRun() {
    if (pumpRation_.takeIfDue())
        runEventsNow();
}

bool WindowScanHost::eventsOverdue() {
    return pumpRation_.overdue(kLongestWithoutEvents);
}

// The ration counts from the pump's end: a pump that took long (a handler,
// a busy processor) leaves the walk its own stretch before the next one.
void WindowScanHost::runEventsNow() {
    eventDescriptors_.release();
    drawLiveTexts(false);
    publishRows(false);
    meter_.notePumpStart();
    meter_.measure(meter_.pumpSeconds, [&] { window_.runPendingEvents(); });
    meter_.notePumpEnd();
    pumpRation_.noteTaken();
}

// The walker's sleep at its refresh points, taken only when the rule says the
// walk has run long enough since the last one.
void WindowScanHost::sleepMs(int milliseconds) {
    meter_.measure(meter_.sleepSeconds, [&] {
        if (pacingRule_.sleepIfDue(milliseconds))
            ++meter_.sleeps;
    });
}

// The count line and stars handed over since the last drawing reach the
// window when the ration allows, or `now`.
void WindowScanHost::drawLiveTexts(bool now) {
    if (!pendingCounts_ && !pendingStars_)
        return;
    if (now)
        drawRation_.noteTaken();
    else if (!drawRation_.takeIfDue())
        return;
    meter_.measure(meter_.refreshSeconds, [&] {
        if (pendingStars_)
            window_.drawProgress(*pendingStars_);
        if (pendingCounts_)
            window_.drawCountLine((*pendingCounts_)[0], (*pendingCounts_)[1]);
    });
    pendingCounts_.reset();
    pendingStars_.reset();
}

// The rows added or completed since the last time reach the list in one
// batch: during a run when the ration allows, or `now`.
void WindowScanHost::publishRows(bool now) {
    if (now || !inRun_)
        rowsRation_.noteTaken();
    else if (!rowsRation_.takeIfDue())
        return;
    ++meter_.publishes;
    meter_.measure(
        meter_.publishSeconds, [&] { window_.publishRows(); }, &meter_.longestPublishSeconds);
}
