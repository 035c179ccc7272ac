/*
 * Runs one walk to its end within the call and passes the completed rows on through a callback. A
 * small host ties the walker to the caller's options: a stop request clears Running, which the
 * walker polls, and the pacing calls do nothing. The order is walk, check for a stop, complete the
 * rows, build the trailer. Table and state are locals, so the callback must not keep references to
 * them.
 */
#include "run/HeadlessRun.h"

#include "platform/VolumeInfo.h"
#include "report/ReportText.h"
#include "run/FinishRows.h"
#include "run/RunTrailer.h"
#include "scan/FolderWalker.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"
#include "scan/ScanHost.h"

namespace {

class HeadlessHost : public ScanHost {
public:
    HeadlessHost(RunState& state, const HeadlessRunOptions& options) : state_(state), options_(options) {}

    // A stop is final: Running is tested first, so once it is false stopRequested is not asked
    // again.
    bool isRunning() override {
        if (state_.Running && options_.stopRequested && options_.stopRequested())
            state_.Running = false;
        return state_.Running;
    }
    bool depthLimitOn() override { return options_.depthLimit; }
    void showCountLine(std::int32_t folders, std::int32_t files) override {
        if (options_.progress)
            options_.progress(folders, files);
    }
    void showProgress(std::int32_t) override {}
    void letEventsRun() override {}
    void sleepMs(int) override {}

private:
    RunState& state_;
    const HeadlessRunOptions& options_;
};

}  // namespace

bool headlessRun(const std::string& folder, const HeadlessRunOptions& options, const FinishedRun& finished) {
    RunState state;
    state.Running = true;
    HeadlessHost host(state, options);
    ResultTable table;
    const std::int32_t cluster = platform::allocationUnit(folder);
    FolderWalker walker(host, state, table);
    walker.scanFolder(folder, 0, options.level, cluster, state.TotalBytes, state.TotalAlloc);
    // Asks the host once more, so a stop requested after the last folder was visited still
    // discards the result.
    if (!host.isRunning())
        return false;  // an aborted run is never written
    finishRows(table, state.TotalBytes);
    finished(table, completeRunTrailer(folder, state, cluster));
    return true;
}

std::optional<std::string> headlessReport(const std::string& folder, const HeadlessRunOptions& options) {
    std::optional<std::string> text;
    // The return value can be ignored: `text` is filled only by the callback, which runs only for
    // a complete run.
    headlessRun(folder, options,
                [&](const ResultTable& table, const ReportTrailer& trailer) { text = reportText(table, trailer); });
    return text;
}
