#include "cli/ReportHost.h"

#include <string>
#include <utility>

#include "platform/StandardStreams.h"
#include "run/ScanRun.h"

using platform::StandardStream;

ReportHost::ReportHost(ScanRun& run, bool showProgress, std::function<bool()> stopRequested)
    : run_(run), progressShown_(showProgress), stopRequested_(std::move(stopRequested)) {}

bool ReportHost::isRunning() {
    if (run_.running() && stopRequested_())
        run_.requestStop();
    return run_.running();
}

// Folders and files counted so far, on one line of the terminal that is
// rewritten at most a few times a second.
void ReportHost::showCountLine(std::int32_t folders, std::int32_t files) {
    const auto now = std::chrono::steady_clock::now();
    if (!progressShown_ || (progressWritten_ && now - lastProgress_ < std::chrono::milliseconds(250)))
        return;
    lastProgress_ = now;
    progressWritten_ = true;
    platform::writeAll(StandardStream::Error,
                       "\rpelnaro: " + std::to_string(folders) + " folders, " + std::to_string(files) + " files\x1b[K");
}

void ReportHost::clearProgress() {
    if (progressWritten_)
        platform::writeAll(StandardStream::Error, "\r\x1b[K");
    progressWritten_ = false;
}
